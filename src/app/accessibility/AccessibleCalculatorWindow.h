// The main window as a screen reader sees it: a window titled "Quillet" whose description names
// the calculator it shows.
#pragma once

#include <QAccessibleWidget>

namespace quillet {

class AccessibleCalculatorWindow : public QAccessibleWidget {
public:
    explicit AccessibleCalculatorWindow(QWidget* window);

    QString text(QAccessible::Text t) const override;
};

} // namespace quillet
