#include "display/LCDView.h"

#include "core/lcd/DisplayStyle.h"
#include "core/lcd/Photo.h"
#include "display/CalculatorFace.h"
#include "display/WrappedText.h"

#include <QColor>
#include <QPainter>
#include <cmath>

namespace quillet {

namespace {

// In photo points: the hint's largest and smallest letters and its distance from the glass's
// edges; and how dark it is drawn, out of 255.
constexpr double hintSize = 14.0;
constexpr double hintMinimumSize = 8.0;
constexpr double hintMargin = 8.0;
constexpr int hintAlpha = 120;

} // namespace

LCDView::LCDView(QWidget* parent)
    : QWidget(parent), display_(LCDContent::blank, Photo::lcd(DisplayStyle::original)) {
    // A child widget without a filled background shows its parent through; only lit parts draw.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
    resize(sizeHint());
}

void LCDView::setContent(const LCDContent& content) {
    present(LCDDisplay(content, display_.layout()));
}

void LCDView::setLayout(const LCDLayout& layout) {
    present(LCDDisplay(display_.content(), layout));
}

QSize LCDView::sizeHint() const {
    return {static_cast<int>(std::lround(Photo::size.width)),
            static_cast<int>(std::lround(Photo::size.height))};
}

void LCDView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The widget is the photo's shape at the window's scale; the display is drawn at that size
    // so segments and labels stay sharp.
    const double scale = width() / Photo::size.width;
    display_.paint(painter, scale);
    if (!hint_.isEmpty()) {
        paintHint(painter, scale);
    }
}

void LCDView::setHint(const QString& hint) {
    if (hint != hint_) {
        hint_ = hint;
        update();
    }
}

void LCDView::paintHint(QPainter& painter, double scale) const {
    // Inside the glass with a margin, in the colour of unlit segments' shadow: readable, but
    // plainly not a display.
    const QRectF box =
        CalculatorFace::glass.adjusted(hintMargin, hintMargin / 2, -hintMargin, -hintMargin / 2);
    const QRectF scaled(box.topLeft() * scale, box.size() * scale);
    WrappedText::paint(painter, scaled, hint_, hintSize * scale, hintMinimumSize * scale,
                       QColor(0, 0, 0, hintAlpha));
}

void LCDView::present(const LCDDisplay& display) {
    if (display == display_) {
        return;
    }
    // The old and the new glass: a change of layout clears what the old one lit.
    const QRectF changed = glass(display_.layout()).united(glass(display.layout()));
    display_ = display;
    update(changed.toAlignedRect());
}

QRectF LCDView::glass(const LCDLayout& layout) {
    const double scale = width() / Photo::size.width;
    // The labels' font metrics follow the screen's resolution.
    const int dpi = logicalDpiY();
    const double pixelRatio = devicePixelRatioF();
    if (!glass_ || glass_->layout != layout || glass_->scale != scale || glass_->dpi != dpi ||
        glass_->pixelRatio != pixelRatio) {
        glass_ = Glass{layout, scale, dpi, pixelRatio, LCDDisplay::glass(layout, scale, this)};
    }
    return glass_->rect;
}

} // namespace quillet
