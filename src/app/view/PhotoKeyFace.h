// The picture of one key area. At rest it draws nothing, so the photograph shows the key; pressed,
// the key's own picture sits lower and darker in a near-black hole under a shadow along its top.
#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

namespace quillet {

class PhotoKeyFace {
public:
    // How far a pressed key moves down, in points.
    static constexpr double travel = 2.0;
    static constexpr double holeWhite = 0.04;
    static constexpr double pressedBrightness = -0.1;
    static constexpr double shadowHeight = travel + 4.0;
    static constexpr double shadowOpacity = 0.55;

    // rect is the key area in photo coordinates, drawn scale units a point; pressedPhoto the
    // whole photograph, already darkened (darkened() below), at any pixel size.
    PhotoKeyFace(QRectF rect, double scale, QImage pressedPhoto, bool pressed);

    // Draws in the key area's own scaled coordinates, its top-left corner at the origin.
    void paint(QPainter& painter) const;

    // The photograph with pressedBrightness added to each colour channel; alpha is kept.
    static QImage darkened(const QImage& photo);

private:
    QRectF rect_;
    double scale_;
    QImage pressedPhoto_;
    bool pressed_;
};

} // namespace quillet
