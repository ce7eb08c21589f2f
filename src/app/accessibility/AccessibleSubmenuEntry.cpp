/*
 * Describes a menu entry that opens a submenu as an item with the submenu as its one child. The
 * entry is an action, not a widget, so its place, visibility and focus are worked out from the
 * menu or menu bar that lists it, searched for anew at each call. Where the entry, its submenu or
 * that list is gone, the calls answer with null, empty or invalid values.
 */
#include "app/accessibility/AccessibleSubmenuEntry.h"

#include "core/text/Strings.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace quillet {

AccessibleSubmenuEntry::AccessibleSubmenuEntry(QAction* entry) : entry_(entry) {}

QWidget* AccessibleSubmenuEntry::owner() const {
    if (!entry_) {
        return nullptr;
    }
    // An action can be shown in several places, toolbars included; the first menu or menu bar that
    // still lists it wins, and the others are passed over.
    for (QObject* listing : entry_->associatedObjects()) {
        auto* widget = qobject_cast<QWidget*>(listing);
        if ((qobject_cast<QMenu*>(widget) != nullptr ||
             qobject_cast<QMenuBar*>(widget) != nullptr) &&
            widget->actions().contains(entry_)) {
            return widget;
        }
    }
    return nullptr;
}

bool AccessibleSubmenuEntry::isValid() const {
    // All three are needed: without a list there is no parent or place, and without a submenu this
    // would be an ordinary entry.
    return entry_ && entry_->menu() != nullptr && owner() != nullptr;
}

QObject* AccessibleSubmenuEntry::object() const {
    return entry_;
}

QAccessibleInterface* AccessibleSubmenuEntry::parent() const {
    // A null owner gives a null interface.
    return QAccessible::queryAccessibleInterface(owner());
}

QAccessibleInterface* AccessibleSubmenuEntry::child(int index) const {
    return index == 0 && entry_ ? QAccessible::queryAccessibleInterface(entry_->menu()) : nullptr;
}

int AccessibleSubmenuEntry::childCount() const {
    return entry_ && entry_->menu() != nullptr ? 1 : 0;
}

int AccessibleSubmenuEntry::indexOfChild(const QAccessibleInterface* child) const {
    // Must mirror child(): the submenu is at 0 and anything else is unknown.
    return child != nullptr && entry_ && child->object() == entry_->menu() ? 0 : -1;
}

QAccessibleInterface* AccessibleSubmenuEntry::childAt(int x, int y) const {
    QAccessibleInterface* submenu = child(0);
    // Tests the submenu's own area, so a point on the entry itself finds no child.
    return submenu != nullptr && submenu->rect().contains(x, y) ? submenu : nullptr;
}

QString AccessibleSubmenuEntry::text(QAccessible::Text t) const {
    if (!entry_) {
        return {};
    }
    switch (t) {
    case QAccessible::Name:
        // The mnemonic's ampersand is no part of what is said.
        return QString::fromStdString(
            Strings::submenuEntry(QString(entry_->text()).remove(QLatin1Char('&')).toStdString()));
    case QAccessible::Accelerator:
        // Empty for an entry without a shortcut.
        return entry_->shortcut().toString();
    default:
        return {};
    }
}

// The text belongs to the action and cannot be changed from here.
void AccessibleSubmenuEntry::setText(QAccessible::Text, const QString&) {}

QRect AccessibleSubmenuEntry::rect() const {
    QWidget* listing = owner();
    QRect area;
    if (auto* menu = qobject_cast<QMenu*>(listing)) {
        area = menu->actionGeometry(entry_);
    } else if (auto* bar = qobject_cast<QMenuBar*>(listing)) {
        area = bar->actionGeometry(entry_);
    } else {
        return {};
    }
    // actionGeometry is relative to the list, while a screen reader expects screen coordinates. An
    // entry at (4, 30) in a menu whose corner is at (100, 200) is reported at (104, 230).
    return area.translated(listing->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role AccessibleSubmenuEntry::role() const {
    return QAccessible::MenuItem;
}

QAccessible::State AccessibleSubmenuEntry::state() const {
    QAccessible::State state;
    QWidget* listing = owner();
    if (!entry_ || listing == nullptr) {
        // Returns at once, since the lines below use both the entry and its list.
        state.invalid = true;
        return state;
    }
    // The entry may be visible in itself while its menu is closed, so both have to be.
    state.invisible = !listing->isVisible() || !entry_->isVisible();
    state.disabled = !entry_->isEnabled();
    state.hasPopup = true;
    if (auto* menu = qobject_cast<QMenu*>(listing)) {
        // Entries never hold the keyboard focus as widgets do; the active one of its list counts
        // as focused.
        state.focused = menu->activeAction() == entry_;
    } else if (auto* bar = qobject_cast<QMenuBar*>(listing)) {
        state.focused = bar->activeAction() == entry_;
    }
    return state;
}

void* AccessibleSubmenuEntry::interface_cast(QAccessible::InterfaceType t) {
    // The cast picks the action base, whose address a void* could not recover. Other interfaces
    // are refused.
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                             : nullptr;
}

QStringList AccessibleSubmenuEntry::actionNames() const {
    return {showMenuAction()};
}

void AccessibleSubmenuEntry::doAction(const QString& actionName) {
    // A disabled entry does not open, just as it would not for the mouse.
    if (actionName != showMenuAction() || !entry_ || !entry_->isEnabled()) {
        return;
    }
    if (auto* menu = qobject_cast<QMenu*>(owner())) {
        // The entry is made the active one of its menu or bar, as if the user had moved to it.
        // With no list both casts fail and nothing happens.
        menu->setActiveAction(entry_);
    } else if (auto* bar = qobject_cast<QMenuBar*>(owner())) {
        bar->setActiveAction(entry_);
    }
}

QStringList AccessibleSubmenuEntry::keyBindingsForAction(const QString&) const {
    return {};
}

} // namespace quillet
