/*
 * Replaces only the window's description, with the model name read from the calculator view at
 * each request; other texts come from QAccessibleWidget, as does the description while no view is
 * found among the window's descendants.
 */
#include "app/accessibility/AccessibleCalculatorWindow.h"

#include "app/view/CalculatorView.h"
#include "core/model/CalculatorModel.h"

namespace quillet {

AccessibleCalculatorWindow::AccessibleCalculatorWindow(QWidget* window)
    : QAccessibleWidget(window, QAccessible::Window) {}

QString AccessibleCalculatorWindow::text(QAccessible::Text t) const {
    if (t == QAccessible::Description) {
        if (const auto* view = widget()->findChild<const CalculatorView*>()) {
            return QString::fromStdString(view->model().name);
        }
    }
    return QAccessibleWidget::text(t);
}

} // namespace quillet
