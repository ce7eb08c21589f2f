/*
 * Finds the letter size by trial: each candidate is set on the painter and the wrapped text is
 * measured with the same flags that later draw it, so both break lines alike. The painter keeps
 * the last font and pen afterwards.
 */
#include "display/WrappedText.h"

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quillet {

namespace {

constexpr int flags = Qt::AlignCenter | Qt::TextWordWrap;
// How finely the sizes between the limits are tried, in pixels.
constexpr double step = 0.5;

void setSize(QPainter& painter, double size) {
    QFont font = painter.font();
    // Rounded to whole pixels and never below 1: 10.5 is set as 11, and 0.3 as 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    painter.setFont(font);
}

} // namespace

double WrappedText::fittingSize(QPainter& painter, const QRectF& box, const QString& text,
                                double largest, double smallest) {
    // From 12 down to 11 this measures 12 and 11.5; 11 is returned unmeasured.
    for (double size = largest; size > smallest; size -= step) {
        setSize(painter, size);
        const QRectF needed = painter.boundingRect(box, flags, text);
        if (needed.height() <= box.height() && needed.width() <= box.width()) {
            return size;
        }
    }
    return smallest;
}

void WrappedText::paint(QPainter& painter, const QRectF& box, const QString& text, double largest,
                        double smallest, const QColor& colour) {
    setSize(painter, fittingSize(painter, box, text, largest, smallest));
    painter.setPen(colour);
    painter.drawText(box, flags, text);
}

} // namespace quillet
