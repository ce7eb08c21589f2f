#include "display/LCDDisplay.h"

#include "core/lcd/Annunciators.h"
#include "display/GaussianBlur.h"
#include "display/Palette.h"

#include <QColor>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

namespace quillet {

namespace {

// One vertex of a bar in cell-local units: x from the cell's left edge, y down from its top.
// Each coordinate is a sum of the cell's lengths with these factors.
struct Offset {
    double fromWidth = 0;  // w
    double fromHeight = 0; // h
    double fromStroke = 0; // t
    double fromGap = 0;    // g
};

struct LocalVertex {
    Offset x;
    Offset y;
};

// Shorthands for the offsets of the table below.
constexpr Offset zero{};
constexpr Offset w{1, 0, 0, 0};
constexpr Offset g{0, 0, 0, 1};
constexpr Offset t{0, 0, 1, 0};
constexpr Offset hh{0, 0.5, 0, 0};
constexpr Offset ht{0, 0, 0.5, 0};
constexpr Offset h{0, 1, 0, 0};

constexpr Offset operator+(Offset a, Offset b) {
    return {a.fromWidth + b.fromWidth, a.fromHeight + b.fromHeight, a.fromStroke + b.fromStroke,
            a.fromGap + b.fromGap};
}

constexpr Offset operator-(Offset a, Offset b) {
    return {a.fromWidth - b.fromWidth, a.fromHeight - b.fromHeight, a.fromStroke - b.fromStroke,
            a.fromGap - b.fromGap};
}

struct BarOutline {
    std::array<LocalVertex, 6> vertices;
    std::size_t count = 0;
};

// The outlines of the seven bars, bit 0 (top) to bit 6 (middle). Bars are trapezoids whose outer
// edge lies on the digit box, the verticals end in a point at mid height, and every joint keeps
// the clearance g.
constexpr std::array<BarOutline, 7> barOutlines{{
    {{{{g, zero}, {w - g, zero}, {w - t - g, t}, {t + g, t}}}, 4},
    {{{{w, g}, {w, hh - ht - g}, {w - ht, hh - g}, {w - t, hh - ht - g}, {w - t, t + g}}}, 5},
    {{{{w, hh + ht + g}, {w, h - g}, {w - t, h - t - g}, {w - t, hh + ht + g}, {w - ht, hh + g}}},
     5},
    {{{{g, h}, {w - g, h}, {w - t - g, h - t}, {t + g, h - t}}}, 4},
    {{{{zero, hh + ht + g}, {ht, hh + g}, {t, hh + ht + g}, {t, h - t - g}, {zero, h - g}}}, 5},
    {{{{zero, g}, {t, t + g}, {t, hh - ht - g}, {ht, hh - g}, {zero, hh - ht - g}}}, 5},
    {{{{ht + g, hh},
       {t + g, hh - ht},
       {w - t - g, hh - ht},
       {w - ht - g, hh},
       {w - t - g, hh + ht},
       {t + g, hh + ht}}},
     6},
}};

// The comma tail, in point sides: it hangs this far below the baseline, and its lower edge runs
// from tailLeft left of the point's left edge to tailRight right of it.
constexpr double tailDepth = 1.3;
constexpr double tailLeft = 0.6;
constexpr double tailRight = 0.1;

// Cell 6's "G" ends this many font sizes left of the middle of cell 7, so "G" and "RAD" read as
// one word.
constexpr int gradsCell = 6;
constexpr double gradsKerning = 1.05;

// The face gradient runs over each shape's own height.
constexpr std::array<std::pair<double, QRgb>, 3> faceStops{{
    {0.0, Palette::lcdTop},
    {0.6, Palette::lcdMiddle},
    {1.0, Palette::lcdBottom},
}};

struct CellMetrics {
    double width = 0;
    double height = 0;
    double stroke = 0;
    double gap = 0;

    double length(Offset offset) const {
        return offset.fromWidth * width + offset.fromHeight * height + offset.fromStroke * stroke +
               offset.fromGap * gap;
    }
};

std::size_t cellCount(std::span<const uint16_t> masks) {
    return std::min<std::size_t>(masks.size(), LCDContent::positions);
}

QPolygonF polygon(const LCDShape& shape) {
    QPolygonF result;
    result.reserve(static_cast<qsizetype>(shape.vertices.size()));
    for (const Point& vertex : shape.vertices) {
        result.append(QPointF(vertex.x, vertex.y));
    }
    return result;
}

// A label as it lands on one surface: its font for that surface, baseline origin and box.
struct PlacedLabel {
    QString text;
    QFont font;
    QPointF baseline;
    QRectF box;
};

// Qt turns a font's point size into pixels through the surface's resolution; our sizes are
// drawing units already, so the resolution is taken out again.
QFont fontFor(const QFont& font, const QPaintDevice* device) {
    QFont result(font);
    const int dpi = device != nullptr ? device->logicalDpiY() : 72;
    result.setPointSizeF(font.pointSizeF() * 72.0 / (dpi > 0 ? dpi : 72));
    return result;
}

std::vector<PlacedLabel> place(const std::vector<AnnunciatorText>& labels,
                               const QPaintDevice* device) {
    std::vector<PlacedLabel> placed;
    placed.reserve(labels.size());
    for (const AnnunciatorText& label : labels) {
        QFont font = fontFor(label.font, device);
        const QFontMetricsF metrics(font, device);
        const double width = metrics.horizontalAdvance(label.text);
        const double left = label.anchor == AnnunciatorText::Anchor::topRight
                                ? label.position.x - width
                                : label.position.x - width / 2;
        const QRectF box(left, label.position.y, width, metrics.height());
        placed.push_back(
            {label.text, font, QPointF(left, label.position.y + metrics.ascent()), box});
    }
    return placed;
}

void fillShapes(QPainter& painter, const std::vector<LCDShape>& shapes, const QColor& colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (const LCDShape& shape : shapes) {
        painter.drawPolygon(polygon(shape), Qt::WindingFill);
    }
}

void drawLabels(QPainter& painter, const std::vector<PlacedLabel>& labels, const QColor& colour) {
    painter.setPen(colour);
    for (const PlacedLabel& label : labels) {
        painter.setFont(label.font);
        painter.drawText(label.baseline, label.text);
    }
}

void fillFaces(QPainter& painter, const std::vector<LCDShape>& shapes) {
    painter.setPen(Qt::NoPen);
    for (const LCDShape& shape : shapes) {
        const QPolygonF outline = polygon(shape);
        const QRectF bounds = outline.boundingRect();
        QLinearGradient gradient(bounds.center().x(), bounds.top(), bounds.center().x(),
                                 bounds.bottom());
        for (const auto& [stop, colour] : faceStops) {
            gradient.setColorAt(stop, QColor(colour));
        }
        painter.setBrush(gradient);
        painter.drawPolygon(outline, Qt::WindingFill);
    }
}

QRectF boundsOf(const std::vector<LCDShape>& shapes, const std::vector<PlacedLabel>& labels) {
    QRectF bounds;
    for (const LCDShape& shape : shapes) {
        bounds |= polygon(shape).boundingRect();
    }
    for (const PlacedLabel& label : labels) {
        bounds |= label.box;
    }
    return bounds;
}

// One soft pass of the raised rendering: what draw() paints, shifted down by shift, blurred by
// radius (both in drawing units). It is painted into an image in the target's device pixels,
// blurred there and laid back pixel for pixel, so the target's own state is left as it was.
template <typename Draw>
void paintBlurred(QPainter& target, const QRectF& bounds, double shift, double radius,
                  Draw&& draw) {
    const QTransform toDevice = target.deviceTransform();
    const double deviceRadius = radius * std::sqrt(std::abs(toDevice.determinant()));
    // The kernel's half width, and one pixel more for antialiased edges.
    const int reach = static_cast<int>(GaussianBlur::kernel(deviceRadius).size() / 2) + 1;
    // Text metrics of the image may round differently from the target's; one unit covers that.
    const QRectF shifted = bounds.translated(0, shift).adjusted(-1, -1, 1, 1);
    const QRect area =
        toDevice.mapRect(shifted).toAlignedRect().adjusted(-reach, -reach, reach, reach);

    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter layer(&image);
        layer.setRenderHints(target.renderHints());
        layer.setTransform(QTransform::fromTranslate(0, shift) * toDevice *
                           QTransform::fromTranslate(-area.left(), -area.top()));
        draw(layer);
    }
    GaussianBlur::apply(image, deviceRadius);

    target.save();
    // Undo what remains below the world transform (the surface's pixel ratio, a widget's place
    // in its window), so the image lands on device pixels unscaled.
    target.resetTransform();
    target.setWorldTransform(target.deviceTransform().inverted());
    target.drawImage(QPointF(area.topLeft()), image);
    target.restore();
}

QColor withOpacity(Qt::GlobalColor colour, double opacity) {
    QColor result(colour);
    result.setAlphaF(static_cast<float>(opacity));
    return result;
}

} // namespace

LCDDisplay::LCDDisplay(LCDContent content, LCDLayout layout) : content_(content), layout_(layout) {}

std::vector<LCDShape> LCDDisplay::shapes(double scale) const {
    return shapes(content_.segments, layout_, scale);
}

std::vector<AnnunciatorText> LCDDisplay::annunciatorTexts(double scale) const {
    return annunciatorTexts(content_.segments, layout_, scale);
}

std::vector<LCDShape> LCDDisplay::shapes(std::span<const uint16_t> masks, const LCDLayout& layout,
                                         double scale) {
    const double s = scale;
    const CellMetrics cell{
        .width = s * layout.digitSize.width,
        .height = s * layout.digitSize.height,
        .stroke = s * layout.digitSize.width * layout.thickness,
        .gap = s * layout.gap,
    };
    const double y0 = s * layout.origin.y;
    const double base = y0 + cell.height;
    const double ps = s * layout.pointSize;

    std::vector<LCDShape> result;
    for (std::size_t i = 0; i < cellCount(masks); ++i) {
        const uint16_t mask = masks[i];
        if (mask == 0) {
            continue;
        }
        const double x0 = s * (layout.origin.x + layout.pitch * static_cast<double>(i));
        for (std::size_t bit = 0; bit < barOutlines.size(); ++bit) {
            if ((mask & (1U << bit)) == 0) {
                continue;
            }
            LCDShape bar;
            const BarOutline& outline = barOutlines[bit];
            for (std::size_t v = 0; v < outline.count; ++v) {
                const LocalVertex& vertex = outline.vertices[v];
                const double px = cell.length(vertex.x);
                const double py = cell.length(vertex.y);
                // The bottom stays put and the top leans right.
                bar.vertices.push_back({x0 + px + layout.slant * (cell.height - py), y0 + py});
            }
            result.push_back(std::move(bar));
        }
        // Neither the point nor the tail is slanted.
        const double px0 = x0 + s * layout.pointOffset;
        if ((mask & segPoint) != 0) {
            result.push_back(
                {{{px0, base - ps}, {px0 + ps, base - ps}, {px0 + ps, base}, {px0, base}}});
        }
        if ((mask & segComma) != 0) {
            result.push_back({{{px0, base},
                               {px0 + ps, base},
                               {px0 + tailRight * ps, base + tailDepth * ps},
                               {px0 - tailLeft * ps, base + tailDepth * ps}}});
        }
    }
    return result;
}

std::vector<AnnunciatorText> LCDDisplay::annunciatorTexts(std::span<const uint16_t> masks,
                                                          const LCDLayout& layout, double scale) {
    const double s = scale;
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setWeight(QFont::DemiBold);
    font.setPointSizeF(s * layout.annunciatorSize);

    std::vector<AnnunciatorText> result;
    // Cell 0 is the sign and never shows a label.
    for (std::size_t k = 1; k < cellCount(masks); ++k) {
        if ((masks[k] & segAnnunciator) == 0) {
            continue;
        }
        const int cell = static_cast<int>(k);
        const double halfDigit = layout.digitSize.width / 2;
        AnnunciatorText label{
            .text = QString::fromUtf8(Annunciators::label(cell)),
            .font = font,
            .position = {0, s * layout.annunciatorY},
        };
        if (cell == gradsCell) {
            label.position.x = s * (layout.origin.x + layout.pitch * (cell + 1) + halfDigit -
                                    gradsKerning * layout.annunciatorSize);
            label.anchor = AnnunciatorText::Anchor::topRight;
        } else {
            // The middle of the slanted digit above.
            label.position.x = s * (layout.origin.x + layout.pitch * cell + halfDigit +
                                    layout.digitSize.height * layout.slant / 2);
            label.anchor = AnnunciatorText::Anchor::topCentre;
        }
        result.push_back(std::move(label));
    }
    return result;
}

QRectF LCDDisplay::glass(const LCDLayout& layout, double scale, const QPaintDevice* device) {
    std::array<uint16_t, LCDContent::positions> everything{};
    everything.fill(0x3FF);
    const QRectF lit = boundsOf(shapes(everything, layout, scale),
                                place(annunciatorTexts(everything, layout, scale), device));
    if (!layout.floating) {
        // Antialiased edges and the labels' rounding stay within a unit.
        return lit.adjusted(-1, -1, 1, 1);
    }
    // The soft passes spread as far as their kernels and one unit more, as paintBlurred lays
    // them; at a higher pixel ratio the kernel is as wide in units.
    const double blur = std::max(shadowBlur, highlightBlur) * scale;
    const double spread = static_cast<double>(GaussianBlur::kernel(blur).size() / 2) + 2;
    return lit.united(lit.translated(0, shadowOffset * scale))
        .united(lit.translated(0, highlightOffset * scale))
        .adjusted(-spread, -spread, spread, spread);
}

void LCDDisplay::paint(QPainter& painter, double scale) const {
    const std::vector<LCDShape> lit = shapes(scale);
    const std::vector<AnnunciatorText> texts = annunciatorTexts(scale);
    if (lit.empty() && texts.empty()) {
        return;
    }
    const std::vector<PlacedLabel> labels = place(texts, painter.device());

    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    if (!layout_.floating) {
        fillShapes(painter, lit, QColor(Palette::lcdFlat));
        drawLabels(painter, labels, QColor(Palette::lcdFlat));
        painter.restore();
        return;
    }

    const double s = scale;
    const QRectF bounds = boundsOf(lit, labels);
    paintBlurred(painter, bounds, s * shadowOffset, s * shadowBlur, [&](QPainter& layer) {
        const QColor shadow = withOpacity(Qt::black, shadowOpacity);
        fillShapes(layer, lit, shadow);
        drawLabels(layer, place(texts, layer.device()), shadow);
    });
    paintBlurred(painter, bounds, s * highlightOffset, s * highlightBlur, [&](QPainter& layer) {
        fillShapes(layer, lit, withOpacity(Qt::white, highlightOpacity));
    });
    fillFaces(painter, lit);
    drawLabels(painter, labels, QColor(Palette::lcdMiddle));
    painter.restore();
}

} // namespace quillet
