/*
 * Paints displays into offscreen images and judges them by their pixels. The polygons from
 * LCDDisplay::shapes tell the tests where to look, and pixelAt turns those drawing coordinates
 * into device pixels by the image's own pixel ratio. Images mostly start out transparent, so any
 * alpha above zero means that something was painted there. Since antialiased edges mix colours,
 * exact colour checks go through coveredPixel, which picks a pixel wholly inside a shape. Both
 * styles are covered, one with raised shading and one flat, in several tests at one and two device
 * pixels per unit.
 */
#include "core/lcd/DisplayStyle.h"
#include "core/lcd/LCDContent.h"
#include "core/lcd/Photo.h"
#include "display/LCDDisplay.h"
#include "display/LCDShape.h"
#include "display/Palette.h"

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

namespace quillet {
namespace {

// The mask replaces what the cell held, so the last entry for a cell wins. The cell number is used
// as an index without a check.
LCDContent contentWith(std::initializer_list<std::pair<int, uint16_t>> cells) {
    LCDContent content;
    for (const auto& [cell, mask] : cells) {
        content.segments[static_cast<std::size_t>(cell)] = mask;
    }
    return content;
}

QImage render(const LCDDisplay& display, double pixelRatio) {
    // The image is sized in device pixels, while its pixel ratio lets the painter work in drawing
    // coordinates. The ratio has to be set before the painter is created, or the display would be
    // drawn at half size on a surface of ratio 2.
    const QSize size(static_cast<int>(Photo::size.width * pixelRatio),
                     static_cast<int>(Photo::size.height * pixelRatio));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    display.paint(painter);
    return image;
}

// The raw premultiplied pixel under a point in drawing coordinates.
QRgb pixelAt(const QImage& image, Point point) {
    // At ratio 2 a point at y = 43.5 falls in row 87, at ratio 1 in row 43. The point must lie
    // inside the image, as nothing checks it.
    const double ratio = image.devicePixelRatio();
    const int x = static_cast<int>(std::floor(point.x * ratio));
    const int y = static_cast<int>(std::floor(point.y * ratio));
    // Reads memory directly because QImage::pixel would return the colour with the
    // premultiplication undone. The cast needs a format of 32 bits per pixel.
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

// The mean of the vertices, not the centre of area. For a convex outline it still lies inside. The
// shape must have at least one vertex.
Point centroid(const LCDShape& shape) {
    Point sum;
    for (const Point& vertex : shape.vertices) {
        sum.x += vertex.x;
        sum.y += vertex.y;
    }
    const auto count = static_cast<double>(shape.vertices.size());
    return {sum.x / count, sum.y / count};
}

// A point is inside when it lies on the same side of each edge, so the cross products must not
// differ in sign. Either direction round the outline works, and a point on an edge gives zero and
// counts as inside. The test holds for convex outlines only.
bool insideConvex(const LCDShape& shape, Point point) {
    bool positive = false;
    bool negative = false;
    const auto& v = shape.vertices;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Point a = v[i];
        const Point b = v[(i + 1) % v.size()];
        const double cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
        positive = positive || cross > 0;
        negative = negative || cross < 0;
    }
    return !(positive && negative);
}

// The centre, in drawing coordinates, of the device pixel nearest a point (the shape's centroid
// unless given) that the shape covers completely, so antialiasing leaves it alone.
Point coveredPixel(const LCDShape& shape, double ratio, std::optional<Point> near = {}) {
    const Point middle = near.value_or(centroid(shape));
    std::optional<Point> best;
    double bestDistance = INFINITY;
    const int cx = static_cast<int>(std::floor(middle.x * ratio));
    const int cy = static_cast<int>(std::floor(middle.y * ratio));
    // Three drawing units in each direction, so at ratio 2 the search spans six device pixels
    // either way.
    const int reach = static_cast<int>(std::ceil(3 * ratio));
    for (int y = cy - reach; y <= cy + reach; ++y) {
        for (int x = cx - reach; x <= cx + reach; ++x) {
            const std::array<Point, 4> corners{{{x / ratio, y / ratio},
                                                {(x + 1) / ratio, y / ratio},
                                                {x / ratio, (y + 1) / ratio},
                                                {(x + 1) / ratio, (y + 1) / ratio}}};
            // In a convex shape, four corners inside mean that the whole pixel is inside.
            const bool covered = std::all_of(corners.begin(), corners.end(),
                                             [&](Point p) { return insideConvex(shape, p); });
            const Point centre{(x + 0.5) / ratio, (y + 0.5) / ratio};
            const double apart = std::hypot(centre.x - middle.x, centre.y - middle.y);
            if (covered && apart < bestDistance) {
                best = centre;
                bestDistance = apart;
            }
        }
    }
    // Too thin a shape is reported as a failure here; the point asked for is then returned so that
    // the caller can go on.
    EXPECT_TRUE(best.has_value()) << "no pixel lies wholly inside the shape";
    return best.value_or(middle);
}

// Where an unlit shape is checked for being clear. A lit tail's shadow rises into the lower half
// of the point above it, so the point is looked at in its upper half.
Point clearOf(const std::vector<LCDShape>& cellShapes, std::size_t index) {
    constexpr std::size_t pointIndex = 7;
    const Point middle = centroid(cellShapes[index]);
    if (index != pointIndex) {
        return middle;
    }
    // Takes the first vertex to be on the square's top edge. In the original layout the square
    // runs from 65.05 to 69.25, so the spot checked is at 66.1, a quarter of the way down.
    const double top = cellShapes[index].vertices.front().y;
    return {middle.x, top + (middle.y - top) / 2};
}

int brightness(QRgb pixel) {
    return qRed(pixel) + qGreen(pixel) + qBlue(pixel);
}

// The limits may come in either order, since a gradient's first colour can be the brighter or the
// darker one.
bool between(int value, int low, int high) {
    return value >= std::min(low, high) && value <= std::max(low, high);
}

struct Surface {
    DisplayStyle style;
    double pixelRatio;
};

constexpr std::array<Surface, 4> surfaces{{
    {DisplayStyle::original, 1.0},
    {DisplayStyle::original, 2.0},
    {DisplayStyle::large, 1.0},
    {DisplayStyle::large, 2.0},
}};

// An eight with its point, a top bar, a one and a lone comma tail, with cell 4 left blank.
constexpr std::array<std::pair<int, uint16_t>, 4> probeCells{{
    {1, 0x0FF},
    {2, 0x001},
    {3, 0x006},
    {5, 0x100},
}};

// Cell 5 has a tail without its point and cell 1 a point without its tail, so both are checked lit
// and unlit.
LCDContent probeContent() {
    LCDContent content;
    for (const auto& [cell, mask] : probeCells) {
        content.segments[static_cast<std::size_t>(cell)] = mask;
    }
    return content;
}

TEST(LCDDisplayRenderingTest, LitShapesAreFilledAndUnlitOnesStayClear) {
    for (const auto& surface : surfaces) {
        SCOPED_TRACE(testing::Message()
                     << "style " << int(surface.style) << " at " << surface.pixelRatio);
        const LCDLayout layout = Photo::lcd(surface.style);
        const QImage image = render(LCDDisplay(probeContent(), layout), surface.pixelRatio);
        for (const auto& [cell, mask] : probeCells) {
            // Every shape the cell could show: the seven bars, the point and the tail.
            const auto every = LCDDisplay(contentWith({{cell, 0x1FF}}), layout).shapes();
            ASSERT_EQ(every.size(), 9U);
            // The full mask yields the shapes in bit order, so the index into this list is also
            // the bit to test in the mask that was really painted.
            for (std::size_t bit = 0; bit < every.size(); ++bit) {
                SCOPED_TRACE(testing::Message() << "cell " << cell << " bit " << bit);
                if ((mask & (1U << bit)) == 0) {
                    // Not exactly zero: a little of a neighbour's soft shadow or highlight may
                    // reach an unlit shape.
                    EXPECT_LT(qAlpha(pixelAt(image, clearOf(every, bit))), 8);
                    continue;
                }
                const QRgb pixel = pixelAt(image, coveredPixel(every[bit], surface.pixelRatio));
                EXPECT_EQ(qAlpha(pixel), 255);
                if (!layout.floating) {
                    // At full alpha a premultiplied pixel equals the plain colour, so it can be
                    // compared with the palette directly.
                    EXPECT_EQ(pixel, Palette::lcdFlat);
                } else {
                    EXPECT_TRUE(
                        between(qRed(pixel), qRed(Palette::lcdTop), qRed(Palette::lcdBottom)));
                    EXPECT_TRUE(
                        between(qBlue(pixel), qBlue(Palette::lcdTop), qBlue(Palette::lcdBottom)));
                }
            }
        }
    }
}

TEST(LCDDisplayRenderingTest, ABlankCellBetweenLitOnesStaysEmpty) {
    for (const auto& surface : surfaces) {
        SCOPED_TRACE(testing::Message()
                     << "style " << int(surface.style) << " at " << surface.pixelRatio);
        const LCDLayout layout = Photo::lcd(surface.style);
        const QImage image = render(LCDDisplay(probeContent(), layout), surface.pixelRatio);
        const double left = layout.origin.x + layout.pitch * 4;
        const double right = left + layout.digitSize.width + layout.slant * layout.digitSize.height;
        const double bottom = layout.origin.y + layout.digitSize.height + 2 * layout.pointSize;
        int touched = 0;
        // Samples the slanted box of cell 4 with a margin of two units, in half-unit steps, which
        // is one device pixel at ratio 2. No trace at all is allowed here, unlike in the unlit
        // shapes of a lit cell.
        for (double y = layout.origin.y - 2; y < bottom; y += 0.5) {
            for (double x = left - 2; x < right + 2; x += 0.5) {
                touched += qAlpha(pixelAt(image, {x, y})) != 0 ? 1 : 0;
            }
        }
        EXPECT_EQ(touched, 0);
    }
}

TEST(LCDDisplayRenderingTest, ABlankDisplayLeavesTheSurfaceUntouched) {
    for (const auto& surface : surfaces) {
        SCOPED_TRACE(testing::Message()
                     << "style " << int(surface.style) << " at " << surface.pixelRatio);
        QImage image(QSize(656, 408) * surface.pixelRatio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(surface.pixelRatio);
        // An opaque middling colour shows lightening as well as darkening, which a transparent
        // surface compared by alpha alone would not tell apart.
        image.fill(QColor(120, 130, 110));
        const QImage before = image.copy();
        QPainter painter(&image);
        LCDDisplay(LCDContent::blank, Photo::lcd(surface.style)).paint(painter);
        // Painting has to be finished before the image is compared.
        painter.end();
        EXPECT_EQ(image, before);
    }
}

TEST(LCDDisplayRenderingTest, FlatDrawsEverythingInOneColour) {
    // Mixes bars, a point, a tail and labels, so that text and polygons are held to the same
    // colour.
    const LCDContent content = contentWith({{1, 0x0FF}, {2, 0x3FF}, {6, 0x200}, {7, 0x27F}});
    const QImage image = render(LCDDisplay(content, Photo::lcd(DisplayStyle::large)), 2.0);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(row[x]);
            if (alpha == 0) {
                continue;
            }
            ++drawn;
            // Edge pixels are partly transparent and stored premultiplied: a channel of 100 at
            // alpha 128 is kept as about 50.2. The tolerance of 1 covers the rounding to whole
            // numbers.
            const auto scaled = [alpha](int channel) { return channel * alpha / 255.0; };
            // Fatal, so that a wrong colour reports one pixel instead of thousands.
            ASSERT_NEAR(qRed(row[x]), scaled(qRed(Palette::lcdFlat)), 1.0) << x << ", " << y;
            ASSERT_NEAR(qGreen(row[x]), scaled(qGreen(Palette::lcdFlat)), 1.0) << x << ", " << y;
            ASSERT_NEAR(qBlue(row[x]), scaled(qBlue(Palette::lcdFlat)), 1.0) << x << ", " << y;
        }
    }
    // With nothing drawn the loop would have checked nothing and the test would pass.
    EXPECT_GT(drawn, 0);
}

TEST(LCDDisplayRenderingTest, RaisedShadowsAboveAndHighlightsBelow) {
    // The top bar of cell 1 starts at y = 44.25, its bottom bar ends at 69.25.
    LCDLayout raised = Photo::lcd(DisplayStyle::original);
    LCDLayout flat = raised;
    flat.floating = false;
    const LCDContent content = contentWith({{1, 0x07F}});
    const auto bars = LCDDisplay(content, raised).shapes();
    ASSERT_EQ(bars.size(), 7U);
    // Both spots lie far enough from the bars to miss their antialiased edges. At ratio 1 they
    // fall in rows 43 and 70, while the bars cover 44.25 to 69.25, so what is found there comes
    // from the shading.
    const Point aboveTop{centroid(bars[0]).x, 43.5};
    const Point belowBottom{centroid(bars[3]).x, 70.5};
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage shaded = render(LCDDisplay(content, raised), ratio);
        const QRgb shadow = pixelAt(shaded, aboveTop);
        EXPECT_GT(qAlpha(shadow), 60);
        // The stored channels are premultiplied, so a sum near zero together with a clear alpha
        // means black rather than empty.
        EXPECT_LE(brightness(shadow), 3);
        const QRgb highlight = pixelAt(shaded, belowBottom);
        EXPECT_GT(qAlpha(highlight), 4);
        // The highlight is faint, and its stored channels are small for that reason alone.
        // Dividing the alpha out again shows whether its own colour is light.
        EXPECT_GT(qRed(qUnpremultiply(highlight)), 128);

        const QImage plain = render(LCDDisplay(content, flat), ratio);
        // The same content with floating switched off leaves both pixels entirely empty, which
        // ties the shading to that one setting.
        EXPECT_EQ(pixelAt(plain, aboveTop), 0U);
        EXPECT_EQ(pixelAt(plain, belowBottom), 0U);
    }
}

TEST(LCDDisplayRenderingTest, RaisedFacesDarkenDownwardsWithinEachShape) {
    const LCDLayout layout = Photo::lcd(DisplayStyle::original);
    const LCDDisplay display(contentWith({{2, 0x07F}}), layout);
    const auto bars = display.shapes();
    ASSERT_EQ(bars.size(), 7U);
    constexpr double ratio = 2.0;
    const QImage image = render(display, ratio);
    // A pixel at a fraction of a shape's own height.
    const auto shadeAt = [&](const LCDShape& shape, double fraction) {
        // Finds the bounding box of the shape, which the fraction is then measured against. An
        // upper right bar from 44.55 to 56.45 is read near 47.5 for 0.25 and near 54.1 for 0.8.
        double top = INFINITY;
        double bottom = -INFINITY;
        double left = INFINITY;
        double right = -INFINITY;
        for (const Point& vertex : shape.vertices) {
            top = std::min(top, vertex.y);
            bottom = std::max(bottom, vertex.y);
            left = std::min(left, vertex.x);
            right = std::max(right, vertex.x);
        }
        // The middle of the box is just the starting point; coveredPixel moves to the nearest
        // pixel that the slanted bar covers fully.
        const Point near{(left + right) / 2, top + fraction * (bottom - top)};
        return pixelAt(image, coveredPixel(shape, ratio, near));
    };
    const auto within = [](QRgb pixel, QRgb from, QRgb to) {
        return between(qRed(pixel), qRed(from), qRed(to)) &&
               between(qGreen(pixel), qGreen(from), qGreen(to)) &&
               between(qBlue(pixel), qBlue(from), qBlue(to));
    };
    // The upper and lower right bars, one above the other, each with a gradient of its own.
    for (const std::size_t bit : {std::size_t{1}, std::size_t{2}}) {
        SCOPED_TRACE(bit);
        const QRgb upper = shadeAt(bars[bit], 0.25);
        const QRgb lower = shadeAt(bars[bit], 0.8);
        EXPECT_TRUE(within(upper, Palette::lcdTop, Palette::lcdMiddle));
        EXPECT_TRUE(within(lower, Palette::lcdMiddle, Palette::lcdBottom));
        // The two ranges share the middle colour, so a single flat colour could satisfy both
        // checks above. The margin of 10 demands a visible fall in brightness.
        EXPECT_GT(brightness(upper), brightness(lower) + 10);
    }
    // At the same fraction the two bars must look nearly alike. One gradient stretched over the
    // whole digit would make the lower bar darker.
    EXPECT_NEAR(brightness(shadeAt(bars[1], 0.25)), brightness(shadeAt(bars[2], 0.25)), 6);
}

// The first drawn row of the image inside a box in drawing coordinates, in device pixels.
std::optional<int> firstDrawnRow(const QImage& image, const QRectF& box) {
    const double ratio = image.devicePixelRatio();
    // Rounds outwards to whole pixels, so partly covered rows and columns are searched too.
    // QRect's bottom and right are inclusive, hence the <= in the loops: a box from 71 with height
    // 14 at ratio 2 gives rows 142 to 169.
    const QRect pixels = QTransform::fromScale(ratio, ratio).mapRect(box).toAlignedRect();
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (qAlpha(row[x]) != 0) {
                return y;
            }
        }
    }
    return std::nullopt;
}

TEST(LCDDisplayRenderingTest, RaisedLabelsHaveABlurredCopyAbove) {
    LCDLayout raised = Photo::lcd(DisplayStyle::original);
    LCDLayout flat = raised;
    flat.floating = false;
    const LCDContent content = contentWith({{5, segAnnunciator}});
    // Around "BEGIN", centred at x = 264 with its top at 74.5, and well clear of the digits.
    const QRectF box(240, 71, 48, 14);
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        // The flat label gives the top row of the text itself, so the comparison does not depend
        // on the font's own shape.
        const auto sharp = firstDrawnRow(render(LCDDisplay(content, flat), ratio), box);
        const auto doubled = firstDrawnRow(render(LCDDisplay(content, raised), ratio), box);
        ASSERT_TRUE(sharp.has_value());
        ASSERT_TRUE(doubled.has_value());
        // The copy must begin at least one drawing unit higher, which is two rows at ratio 2.
        EXPECT_LE(*doubled, *sharp - ratio);
        // Text starting in the box's first row might be cut off by it, and the row found would
        // then not be its true top.
        EXPECT_GT(*sharp, static_cast<int>(box.top() * ratio));
    }
}

TEST(LCDDisplayRenderingTest, LabelsAreDrawnOnlyForTheirBit) {
    const LCDLayout layout = Photo::lcd(DisplayStyle::large);
    const QRectF box(240, 76, 48, 12);
    // The same box is used with and without the bit. Finding the label first proves that the box
    // would catch it, so the empty result for the bars means something.
    const auto withLabel =
        firstDrawnRow(render(LCDDisplay(contentWith({{5, segAnnunciator}}), layout), 1.0), box);
    EXPECT_TRUE(withLabel.has_value());
    const auto withoutLabel =
        firstDrawnRow(render(LCDDisplay(contentWith({{5, 0x07F}}), layout), 1.0), box);
    EXPECT_FALSE(withoutLabel.has_value());
}

TEST(LCDDisplayRenderingTest, ALabelIsCentredUnderItsDigit) {
    const LCDLayout layout = Photo::lcd(DisplayStyle::large);
    const LCDDisplay display(contentWith({{8, segAnnunciator}}), layout);
    const QImage image = render(display, 1.0);
    const double centre = display.annunciatorTexts(1.0).at(0).position.x;
    // Starting values that cross over: if no pixel is drawn, right stays below left and the ASSERT
    // after the loops stops the test.
    int left = image.width();
    int right = -1;
    for (int y = 70; y < 100; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 300; x < 400; ++x) {
            if (qAlpha(row[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GE(right, left);
    // The last pixel reaches to right + 1, so columns 340 to 352 span 340 to 353 and have their
    // middle at 346.5. The tolerance leaves room for the uneven space that glyphs keep at their
    // sides.
    EXPECT_NEAR((left + right + 1) / 2.0, centre, 1.5);
}

TEST(LCDDisplayRenderingTest, PaintingLeavesThePainterAsItWas) {
    for (const DisplayStyle style : {DisplayStyle::original, DisplayStyle::large}) {
        SCOPED_TRACE(static_cast<int>(style));
        QImage image(656, 408, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // None of these are a new painter's defaults, so painting must restore the caller's state;
        // resetting to defaults would fail too. Antialiasing is off in a new painter and must be
        // off again afterwards.
        painter.translate(3, 4);
        painter.setBrush(Qt::red);
        painter.setPen(Qt::blue);
        painter.setOpacity(0.5);
        LCDDisplay(contentWith({{2, 0x3FF}}), Photo::lcd(style)).paint(painter);
        EXPECT_EQ(painter.transform(), QTransform::fromTranslate(3, 4));
        EXPECT_EQ(painter.brush().color(), QColor(Qt::red));
        EXPECT_EQ(painter.pen().color(), QColor(Qt::blue));
        EXPECT_DOUBLE_EQ(painter.opacity(), 0.5);
        EXPECT_FALSE(painter.testRenderHint(QPainter::Antialiasing));
    }
}

TEST(LCDDisplayRenderingTest, APainterTransformMovesTheWholeDisplay) {
    const LCDLayout layout = Photo::lcd(DisplayStyle::original);
    const LCDContent content = contentWith({{1, 0x0FF}});
    const auto shapes = LCDDisplay(content, layout).shapes();
    // This image keeps a pixel ratio of 1 and the enlargement comes from the painter, so the
    // coordinates passed to pixelAt have to be doubled by hand.
    QImage image(1312, 816, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(2, 2);
    LCDDisplay(content, layout).paint(painter);
    painter.end();
    // Drawn twice as large, the shapes land where a surface of twice the resolution has them.
    for (const LCDShape& shape : shapes) {
        const Point inside = coveredPixel(shape, 2.0);
        EXPECT_EQ(qAlpha(pixelAt(image, {inside.x * 2, inside.y * 2})), 255);
    }
    // The place where the top bar would lie without the transform must be empty, so no layer may
    // have been painted at the original size.
    EXPECT_EQ(qAlpha(pixelAt(image, {centroid(shapes[0]).x, centroid(shapes[0]).y})), 0);
}

} // namespace
} // namespace quillet
