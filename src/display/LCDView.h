// The transparent layer that draws the display over the calculator photo; it takes no mouse
// input, so clicks reach the photo's keys below it.
#pragma once

#include "core/LCDContent.h"
#include "core/LCDLayout.h"
#include "display/LCDDisplay.h"

#include <QSize>
#include <QWidget>

namespace quillet {

class LCDView : public QWidget {
    Q_OBJECT

public:
    explicit LCDView(QWidget* parent = nullptr);

    // Each repaints only when the value differs from the one shown.
    void setContent(const LCDContent& content);
    void setLayout(const LCDLayout& layout);
    using QWidget::setLayout;

    const LCDDisplay& display() const { return display_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void present(const LCDDisplay& display);

    LCDDisplay display_;
};

} // namespace quillet
