/*
 * Builds the pressed look of a key in two stages. darkened() turns a whole photograph into its
 * darker copy, and paint() cuts one key's piece out of such a copy and draws it shifted down, in
 * painter layers whose order matters.
 */
#include "app/view/PhotoKeyFace.h"

#include "app/view/KeyGrid.h"
#include "core/lcd/Photo.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace quillet {

PhotoKeyFace::PhotoKeyFace(QRectF rect, double scale, QImage pressedPhoto, bool pressed)
    : rect_(rect), scale_(scale), pressedPhoto_(std::move(pressedPhoto)), pressed_(pressed) {}

void PhotoKeyFace::paint(QPainter& painter) const {
    if (!pressed_) {
        return;
    }
    const double s = scale_;
    const QRectF area(0, 0, rect_.width() * s, rect_.height() * s);
    painter.save();
    painter.setClipRect(area);
    // Comes first, as the shifted picture leaves the top travel * s strip uncovered and the hole
    // must show there.
    painter.fillRect(area, QColor::fromRgbF(holeWhite, holeWhite, holeWhite));

    // Only the part of the photograph that stays inside the area after the travel is drawn.
    const double pixelsX = pressedPhoto_.width() / Photo::size.width;
    const double pixelsY = pressedPhoto_.height() / Photo::size.height;
    // Source and target both span the key's height less travel, so the picture moves without being
    // squashed: a 40 point key takes 76 rows of a photograph with 2 pixels a point, and fills 57
    // units at scale 1.5, starting at 3.
    const QRectF source((rect_.x() + Photo::inset.x) * pixelsX,
                        (rect_.y() + Photo::inset.y) * pixelsY, rect_.width() * pixelsX,
                        (rect_.height() - travel) * pixelsY);
    const QRectF target(0, travel * s, area.width(), area.height() - travel * s);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, pressedPhoto_, source);

    // Drawn last, to fall across the 2 point strip of hole and the key's first 4 points.
    QLinearGradient shadow(0, 0, 0, shadowHeight * s);
    shadow.setColorAt(0, QColor::fromRgbF(0, 0, 0, shadowOpacity));
    shadow.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0));
    painter.fillRect(QRectF(0, 0, area.width(), shadowHeight * s), shadow);
    painter.restore();
}

QImage PhotoKeyFace::darkened(const QImage& photo) {
    // The change applies to the colour itself, so work on unpremultiplied pixels.
    QImage result = photo.convertToFormat(QImage::Format_ARGB32);
    // 0.1 * 255 rounds to 26: a channel of 200 becomes 174, and one of 20 stops at 0.
    const int step = static_cast<int>(std::lround(-pressedBrightness * 255.0));
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb pixel = line[x];
            line[x] = qRgba(std::max(qRed(pixel) - step, 0), std::max(qGreen(pixel) - step, 0),
                            std::max(qBlue(pixel) - step, 0), qAlpha(pixel));
        }
    }
    return result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace quillet
