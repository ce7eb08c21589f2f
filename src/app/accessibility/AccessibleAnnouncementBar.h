// The announcement bar as a screen reader sees it: a status bar whose one child is the
// notification that carries the last announcement (AccessibleNotification).
#pragma once

#include <QAccessibleWidget>

namespace quillet {

class AnnouncementBar;

class AccessibleAnnouncementBar : public QAccessibleWidget {
public:
    explicit AccessibleAnnouncementBar(AnnouncementBar* bar);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    AnnouncementBar* bar() const;
};

} // namespace quillet
