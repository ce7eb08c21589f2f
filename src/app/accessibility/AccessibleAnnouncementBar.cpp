/*
 * Presents the bar as a parent with exactly one child, the notification object, whose interface Qt
 * gets from the installed factory on request. The child count, the lookup by index and the reverse
 * lookup have to agree on that single index 0.
 */
#include "app/accessibility/AccessibleAnnouncementBar.h"

#include "app/accessibility/AnnouncementBar.h"

namespace quillet {

AccessibleAnnouncementBar::AccessibleAnnouncementBar(AnnouncementBar* bar)
    : QAccessibleWidget(bar, QAccessible::StatusBar) {}

AnnouncementBar* AccessibleAnnouncementBar::bar() const {
    return static_cast<AnnouncementBar*>(widget());
}

int AccessibleAnnouncementBar::childCount() const {
    return 1;
}

QAccessibleInterface* AccessibleAnnouncementBar::child(int index) const {
    return index == 0 ? QAccessible::queryAccessibleInterface(&bar()->notification()) : nullptr;
}

int AccessibleAnnouncementBar::indexOfChild(const QAccessibleInterface* child) const {
    // Compared by object, not by interface address.
    return child != nullptr && child->object() == &bar()->notification() ? 0 : -1;
}

} // namespace quillet
