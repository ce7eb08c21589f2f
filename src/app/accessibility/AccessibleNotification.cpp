/*
 * Stands for an object that is no widget, so role, state, place and parent are all given here by
 * hand. Its name is taken from the bar at each request, so it follows the latest announcement
 * without being told of it.
 */
#include "app/accessibility/AccessibleNotification.h"

#include "app/accessibility/AnnouncementBar.h"

namespace quillet {

AccessibleNotification::AccessibleNotification(AnnouncementBar* bar)
    : QAccessibleObject(&bar->notification()), bar_(bar) {}

QAccessibleInterface* AccessibleNotification::parent() const {
    // The tree leads back to the bar, matching the bar's own child(0).
    return QAccessible::queryAccessibleInterface(bar_);
}

int AccessibleNotification::childCount() const {
    return 0;
}

QAccessibleInterface* AccessibleNotification::child(int) const {
    return nullptr;
}

int AccessibleNotification::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}

QString AccessibleNotification::text(QAccessible::Text t) const {
    // Every text but the name is empty, which keeps a description from being read along.
    return t == QAccessible::Name ? bar_->text() : QString();
}

QAccessible::Role AccessibleNotification::role() const {
    return QAccessible::Notification;
}

QAccessible::State AccessibleNotification::state() const {
    QAccessible::State state;
    state.readOnly = true;
    return state;
}

QRect AccessibleNotification::rect() const {
    // An object that is not drawn has no area.
    return {};
}

} // namespace quillet
