// The notification inside the announcement bar: named by the last announcement, with no
// description, so that a screen reader says the announcement and nothing else.
#pragma once

#include <QAccessibleObject>

namespace quillet {

class AnnouncementBar;

class AccessibleNotification : public QAccessibleObject {
public:
    explicit AccessibleNotification(AnnouncementBar* bar);

    QAccessibleInterface* parent() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QRect rect() const override;

private:
    AnnouncementBar* bar_;
};

} // namespace quillet
