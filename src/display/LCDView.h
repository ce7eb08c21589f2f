// The transparent layer that draws the display over the calculator photo; it takes no mouse
// input, so clicks reach the photo's keys below it.
#pragma once

#include "core/lcd/LCDContent.h"
#include "core/lcd/LCDLayout.h"
#include "display/LCDDisplay.h"

#include <QRectF>
#include <QSize>
#include <QString>
#include <QWidget>
#include <optional>

class QPainter;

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

    // A short dimmed text over the display glass, for a display that cannot show anything;
    // empty for none. Lines are broken at newlines.
    void setHint(const QString& hint);
    const QString& hint() const { return hint_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void present(const LCDDisplay& display);
    // The glass of the layout at the view's present scale and screen.
    QRectF glass(const LCDLayout& layout);

    void paintHint(QPainter& painter, double scale) const;

    // Laying out a full display's labels costs more than drawing the few lit segments, so the
    // glass is kept for as long as what it depends on stays.
    struct Glass {
        LCDLayout layout;
        double scale;
        int dpi;
        double pixelRatio;
        QRectF rect;
    };

    LCDDisplay display_;
    QString hint_;
    std::optional<Glass> glass_;
};

} // namespace quillet
