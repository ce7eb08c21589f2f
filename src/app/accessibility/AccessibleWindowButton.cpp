/*
 * Answers a screen reader's questions about a window button out of the button's kind, and turns
 * the press action into a click on the button itself. Names other than these and actions other
 * than press are left to QAccessibleWidget.
 */
#include "app/accessibility/AccessibleWindowButton.h"

#include "app/window/WindowButton.h"
#include "core/text/Strings.h"

#include <QStringList>

namespace quillet {

AccessibleWindowButton::AccessibleWindowButton(WindowButton* button)
    : QAccessibleWidget(button, QAccessible::Button) {}

QString AccessibleWindowButton::text(QAccessible::Text t) const {
    if (t != QAccessible::Name) {
        return QAccessibleWidget::text(t);
    }
    // The constructor accepts nothing but a WindowButton, which is what makes this cast valid.
    const auto* button = static_cast<const WindowButton*>(widget());
    return QString::fromStdString(button->kind() == WindowButton::Kind::close
                                      ? translated(Strings::close)
                                      : translated(Strings::minimise));
}

QStringList AccessibleWindowButton::actionNames() const {
    return {pressAction()};
}

void AccessibleWindowButton::doAction(const QString& actionName) {
    if (actionName == pressAction()) {
        static_cast<WindowButton*>(widget())->click();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

} // namespace quillet
