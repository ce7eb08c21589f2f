// A legend set to fit its box: at its own size when it fits, smaller when it does not, and over
// two lines rather than too small to read. Sizes count drawing units, whatever the surface.
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <vector>

class QPainter;

namespace quillet {

class FittedLabel {
public:
    // On one line at size where it fits, else shrunk; below minimum, a text with a space is
    // broken in two where that leaves it larger. The font gives family, weight and stretch.
    static FittedLabel fit(const QString& text, const QFont& font, double size, double minimum,
                           const QRectF& box);
    // One character a line, as ENTER is written down its tall key.
    static FittedLabel stacked(const QString& text, const QFont& font, double size,
                               const QRectF& box);

    const QStringList& lines() const { return lines_; }
    double size() const { return size_; }
    const QRectF& box() const { return box_; }
    // What the lines cover, centred in the box.
    QSizeF extent() const;

    void paint(QPainter& painter, const QColor& colour) const;

private:
    FittedLabel(QStringList lines, const QFont& font, double leading, double size, QRectF box);
    // The largest size up to limit at which the lines fit the box.
    double fittingSize(double limit) const;
    QSizeF extentAt(double size) const;

    QStringList lines_;
    QFont font_;
    // Line widths and vertical metrics at the font's reference size.
    std::vector<double> widths_;
    double ascent_ = 0;
    double height_ = 0;
    double step_ = 0;
    double size_ = 0;
    QRectF box_;
};

} // namespace quillet
