// The window's own close and minimise buttons as a screen reader sees them: push buttons named
// in the language of the interface, pressed by their press action.
#pragma once

#include <QAccessibleWidget>

namespace quillet {

class WindowButton;

class AccessibleWindowButton : public QAccessibleWidget {
public:
    explicit AccessibleWindowButton(WindowButton* button);

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
};

} // namespace quillet
