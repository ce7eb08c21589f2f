#include "display/LCDView.h"

#include "core/DisplayStyle.h"
#include "core/Photo.h"

#include <QPainter>
#include <cmath>

namespace quillet {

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
    display_.paint(painter, width() / Photo::size.width);
}

void LCDView::present(const LCDDisplay& display) {
    if (display == display_) {
        return;
    }
    display_ = display;
    update();
}

} // namespace quillet
