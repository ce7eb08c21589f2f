/*
 * Registers one function with Qt, which calls it with an object and a class name whenever an
 * interface is wanted. The function tells the calculator's own types apart by that name and
 * returns a new interface, or nullptr to let Qt go on to its next class name or factory. Objects
 * that are not widgets are dealt with first, since the casts further down are for widgets.
 */
#include "app/accessibility/AccessibleFactory.h"

#include "app/accessibility/AccessibleAnnouncementBar.h"
#include "app/accessibility/AccessibleCalculatorWindow.h"
#include "app/accessibility/AccessibleDisplay.h"
#include "app/accessibility/AccessibleKey.h"
#include "app/accessibility/AccessibleNotification.h"
#include "app/accessibility/AccessibleSubmenuEntry.h"
#include "app/accessibility/AccessibleWindowButton.h"
#include "app/accessibility/AnnouncementBar.h"
#include "app/view/PhotoKey.h"
#include "app/window/CalculatorWindow.h"
#include "app/window/WindowButton.h"
#include "display/LCDView.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>

namespace quillet {

namespace {

template <typename Widget>
bool names(const QString& className) {
    // className() includes the namespace, as does the name Qt passes. The widget type needs its
    // own Q_OBJECT, or this would be its base's name.
    return className == QLatin1String(Widget::staticMetaObject.className());
}

} // namespace

void AccessibleFactory::install() {
    // The initialiser of a local static runs once, so the factory is not installed a second time.
    static const bool installed = [] {
        QAccessible::installFactory(&AccessibleFactory::interfaceFor);
        return true;
    }();
    (void)installed;
}

QAccessibleInterface* AccessibleFactory::interfaceFor(const QString& className, QObject* object) {
    if (object == nullptr) {
        return nullptr;
    }
    // A QAction is no widget, so this has to come before the widget test, which would turn it
    // away. An action without a submenu is left to fall through to nullptr.
    if (auto* entry = qobject_cast<QAction*>(object);
        entry != nullptr && entry->menu() != nullptr &&
        className == QLatin1String(QAction::staticMetaObject.className())) {
        return new AccessibleSubmenuEntry(entry);
    }
    if (!object->isWidgetType()) {
        // The one object of ours that is no widget: the notification of an announcement bar.
        auto* bar = qobject_cast<AnnouncementBar*>(object->parent());
        // Every QObject reaches the plain QObject name at the end of its chain, so the name alone
        // proves nothing; the object must be the very one its parent bar holds.
        if (bar != nullptr && object == &bar->notification() &&
            className == QLatin1String(QObject::staticMetaObject.className())) {
            return new AccessibleNotification(bar);
        }
        return nullptr;
    }
    // Qt asks for each class from the object's own up to QObject: only exact names match.
    if (names<PhotoKey>(className)) {
        // The name comes from the object's own chain of classes, so a match makes the static_cast
        // valid, for a subclass as well: its own name finds nothing, then PhotoKey matches.
        return new AccessibleKey(static_cast<PhotoKey*>(object));
    }
    if (names<LCDView>(className)) {
        return new AccessibleDisplay(static_cast<LCDView*>(object));
    }
    if (names<WindowButton>(className)) {
        return new AccessibleWindowButton(static_cast<WindowButton*>(object));
    }
    if (names<AnnouncementBar>(className)) {
        return new AccessibleAnnouncementBar(static_cast<AnnouncementBar*>(object));
    }
    if (names<CalculatorWindow>(className)) {
        return new AccessibleCalculatorWindow(static_cast<CalculatorWindow*>(object));
    }
    return nullptr;
}

} // namespace quillet
