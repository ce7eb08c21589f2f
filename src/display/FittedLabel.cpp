/*
 * Sets a text into a box by measuring it once at a reference size of 100 pixels and scaling from
 * there. The constructor stores the line widths and vertical metrics and derives the final size
 * from them; painting reuses these numbers, so what is drawn matches what was measured. The two
 * factories differ in how they split the text into lines and in the leading.
 */
#include "display/FittedLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cstddef>
#include <utility>

namespace quillet {

namespace {

// Text is measured and drawn at this pixel size and scaled, so the surface's resolution never
// enters and widths grow in proportion to the size.
constexpr int referencePixels = 100;
// Line distance as a fraction of the font's height; stacked letters sit closer.
constexpr double lineLeading = 0.88;
constexpr double stackedLeading = 0.8;

QFont referenceFont(const QFont& font) {
    QFont result(font);
    result.setPixelSize(referencePixels);
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}

} // namespace

FittedLabel::FittedLabel(QStringList lines, const QFont& font, double leading, double size,
                         QRectF box)
    : lines_(std::move(lines)), font_(referenceFont(font)), box_(box) {
    const QFontMetricsF metrics(font_);
    for (const QString& line : lines_) {
        widths_.push_back(metrics.horizontalAdvance(line));
    }
    ascent_ = metrics.ascent();
    height_ = metrics.ascent() + metrics.descent();
    step_ = leading * height_;
    // Has to come last, since fittingSize reads the widths, height and step set above.
    size_ = fittingSize(size);
}

FittedLabel FittedLabel::fit(const QString& text, const QFont& font, double size, double minimum,
                             const QRectF& box) {
    FittedLabel best({text}, font, lineLeading, size, box);
    if (best.size_ >= minimum) {
        return best;
    }
    // Tries each space as the break and drops that space. Only a strictly larger size wins, so
    // ties keep the earlier choice. Say a text is 900 wide and 117 high at 100 pixels, in a box of
    // 54 by 15 with minimum 6.5: one line gives 6.0, two halves of 450 give about 6.8, limited by
    // height, and win.
    for (qsizetype at = text.indexOf(u' '); at >= 0; at = text.indexOf(u' ', at + 1)) {
        FittedLabel broken({text.left(at), text.mid(at + 1)}, font, lineLeading, size, box);
        if (broken.size_ > best.size_) {
            best = std::move(broken);
        }
    }
    return best;
}

FittedLabel FittedLabel::stacked(const QString& text, const QFont& font, double size,
                                 const QRectF& box) {
    QStringList letters;
    for (const QChar letter : text) {
        letters.push_back(QString(letter));
    }
    return FittedLabel(std::move(letters), font, stackedLeading, size, box);
}

QSizeF FittedLabel::extent() const {
    return extentAt(size_);
}

QSizeF FittedLabel::extentAt(double size) const {
    const double scale = size / referencePixels;
    const double widest = widths_.empty() ? 0 : *std::max_element(widths_.begin(), widths_.end());
    // An empty list still counts as one line, so the height never drops below a single line's.
    const double lines = static_cast<double>(std::max<qsizetype>(lines_.size(), 1));
    return {widest * scale, ((lines - 1) * step_ + height_) * scale};
}

double FittedLabel::fittingSize(double limit) const {
    // Extents grow linearly with size, so the extent at size 1 divides straight into the box. A
    // text without width sets no limit across, which also avoids a division by zero.
    const QSizeF unit = extentAt(1.0);
    double size = limit;
    if (unit.width() > 0) {
        size = std::min(size, box_.width() / unit.width());
    }
    if (unit.height() > 0) {
        size = std::min(size, box_.height() / unit.height());
    }
    return size;
}

void FittedLabel::paint(QPainter& painter, const QColor& colour) const {
    const double scale = size_ / referencePixels;
    const double top = box_.center().y() - extent().height() / 2;
    painter.save();
    painter.setPen(colour);
    painter.setFont(font_);
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const auto index = static_cast<std::size_t>(i);
        const double left = box_.center().x() - widths_[index] * scale / 2;
        const double baseline = top + (ascent_ + static_cast<double>(i) * step_) * scale;
        painter.save();
        // Moves first, then scales, so the position stays in box units and only the glyphs shrink
        // from the reference size. The inner restore keeps these transforms from piling up over
        // the lines.
        painter.translate(left, baseline);
        painter.scale(scale, scale);
        painter.drawText(QPointF(0, 0), lines_[i]);
        painter.restore();
    }
    painter.restore();
}

} // namespace quillet
