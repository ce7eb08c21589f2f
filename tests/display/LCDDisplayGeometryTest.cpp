/*
 * Checks the numbers behind the drawn display without painting anything. Segment masks are placed
 * in chosen cells, LCDDisplay turns them into polygons and annunciator labels for a layout from
 * Photo, and the tests compare those with hand-worked coordinates or with values derived from the
 * same layout. Within a mask, bits 0 to 6 are the bars, 0x080 the point, 0x100 the comma's tail
 * and segAnnunciator the label. Most expected values belong to the original layout, so a change to
 * its measurements has to be carried into these tables.
 */
#include "core/lcd/DisplayStyle.h"
#include "core/lcd/LCDContent.h"
#include "core/lcd/Photo.h"
#include "display/AnnunciatorText.h"
#include "display/LCDDisplay.h"
#include "display/LCDShape.h"

#include <QFont>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <string_view>
#include <utility>
#include <vector>

namespace quillet {
namespace {

// Tight enough to allow just the rounding of doubles. The vertex tables are written to at most
// four decimals and are compared with 1e-4 in expectVertices instead.
constexpr double tolerance = 1e-9;

// Cells that are not listed keep the state of a default LCDContent. A mask is assigned, not
// merged, so a cell listed twice ends up with its last mask. The cell must be a valid index, as
// nothing checks it here.
LCDContent contentWith(std::initializer_list<std::pair<int, uint16_t>> cells) {
    LCDContent content;
    for (const auto& [cell, mask] : cells) {
        content.segments[static_cast<std::size_t>(cell)] = mask;
    }
    return content;
}

std::vector<LCDShape> shapesOf(const LCDContent& content, DisplayStyle style) {
    return LCDDisplay(content, Photo::lcd(style)).shapes();
}

// Compares vertex by vertex, so the starting corner and the direction round the outline matter
// too. The ASSERT leaves this helper but not the calling test, which carries on after a size
// mismatch.
void expectVertices(const LCDShape& shape, const std::vector<Point>& expected) {
    ASSERT_EQ(shape.vertices.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(shape.vertices[i].x, expected[i].x, 1e-4);
        EXPECT_NEAR(shape.vertices[i].y, expected[i].y, 1e-4);
    }
}

double pointToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // This is the squared length, which is what the projection below divides by; no square root is
    // needed.
    const double length = dx * dx + dy * dy;
    // The position of the nearest point along the segment, clamped to its ends. For p = (5, 4), a
    // = (0, 0), b = (2, 0) it is 10 / 4 = 2.5, clamped to 1, and the distance is that from (2, 0),
    // which is 5. A segment of no length uses its single point and avoids dividing by zero.
    const double u =
        length == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0);
    return std::hypot(a.x + u * dx - p.x, a.y + u * dy - p.y);
}

// The shortest distance between the outlines of two polygons that do not overlap.
double distance(const LCDShape& first, const LCDShape& second) {
    double shortest = INFINITY;
    const auto& a = first.vertices;
    const auto& b = second.vertices;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Point a0 = a[i];
        // The modulo joins the last vertex to the first, so the closing edge is measured as well.
        const Point a1 = a[(i + 1) % a.size()];
        for (std::size_t j = 0; j < b.size(); ++j) {
            const Point b0 = b[j];
            const Point b1 = b[(j + 1) % b.size()];
            // When two segments do not cross, the shortest line between them touches an end of one
            // of them, so four point-to-segment distances are enough. Crossing edges would wrongly
            // give a positive result, hence the condition that the polygons do not overlap.
            shortest = std::min({shortest, pointToSegment(a0, b0, b1), pointToSegment(a1, b0, b1),
                                 pointToSegment(b0, a0, a1), pointToSegment(b1, a0, a1)});
        }
    }
    return shortest;
}

TEST(LCDDisplayGeometryTest, ABlankDisplayDrawsNothingNotEvenLabels) {
    for (const DisplayStyle style : {DisplayStyle::original, DisplayStyle::large}) {
        SCOPED_TRACE(static_cast<int>(style));
        const LCDDisplay display(LCDContent::blank, Photo::lcd(style));
        EXPECT_TRUE(display.shapes().empty());
        EXPECT_TRUE(display.annunciatorTexts(1.0).empty());
    }
}

TEST(LCDDisplayGeometryTest, TheAnnunciatorBitAloneGivesOnlyTheLabel) {
    const LCDDisplay display(contentWith({{2, segAnnunciator}}),
                             Photo::lcd(DisplayStyle::original));
    EXPECT_TRUE(display.shapes().empty());
    const auto labels = display.annunciatorTexts(1.0);
    ASSERT_EQ(labels.size(), 1U);
    EXPECT_EQ(labels[0].text, "USER");
}

// The bars come as top, upper right, lower right, bottom, lower left, upper left and middle. A
// vertex at height y is shifted right by 0.12 × (69.25 - y). The first one is 145.75 + 3.0 for the
// lean + 0.3 for the gap = 149.05, and the upper right bar starts at 159.25 + 0.12 × 24.7 =
// 162.214.
TEST(LCDDisplayGeometryTest, AnEightInCellOneIsSevenSlantedBars) {
    const auto shapes = shapesOf(contentWith({{1, 0x07F}}), DisplayStyle::original);
    // Cell 1 starts at x = 145.75; the top edge leans 0.12 × 25 = 3.0 points to the right.
    const std::array<std::vector<Point>, 7> expected{{
        {{149.05, 44.25}, {161.95, 44.25}, {158.4724, 47.355}, {151.7824, 47.355}},
        {{162.214, 44.55},
         {160.9723, 54.8975},
         {159.2335, 56.45},
         {157.8673, 54.8975},
         {158.7364, 47.655}},
        {{160.5277, 58.6025},
         {159.286, 68.95},
         {156.5536, 65.845},
         {157.4227, 58.6025},
         {159.1615, 57.05}},
        {{146.05, 69.25}, {158.95, 69.25}, {156.2176, 66.145}, {149.5276, 66.145}},
        {{147.0277, 58.6025},
         {148.7665, 57.05},
         {150.1327, 58.6025},
         {149.2636, 65.845},
         {145.786, 68.95}},
        {{148.714, 44.55},
         {151.4464, 47.655},
         {150.5773, 54.8975},
         {148.8385, 56.45},
         {147.4723, 54.8975}},
        {{149.1025, 56.75},
         {150.8413, 55.1975},
         {157.5313, 55.1975},
         {158.8975, 56.75},
         {157.1587, 58.3025},
         {150.4687, 58.3025}},
    }};
    // Fatal, because the loop below indexes the shapes by bit.
    ASSERT_EQ(shapes.size(), expected.size());
    for (std::size_t bit = 0; bit < expected.size(); ++bit) {
        SCOPED_TRACE(bit);
        expectVertices(shapes[bit], expected[bit]);
    }
}

TEST(LCDDisplayGeometryTest, TheTopEdgeLeansRightBySlantTimesHeight) {
    struct Case {
        DisplayStyle style;
        double lean;
    };
    static constexpr std::array<Case, 2> cases{{
        {DisplayStyle::original, 3.0},
        {DisplayStyle::large, 3.41},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        const auto shapes = shapesOf(contentWith({{1, 0x07F}}), c.style);
        ASSERT_EQ(shapes.size(), 7U);
        // The first vertices of the top and the bottom bar sit g in from the same cell edge.
        const Point top = shapes[0].vertices[0];
        const Point bottom = shapes[3].vertices[0];
        // The inset is the same at both corners and cancels out, leaving the lean alone: in the
        // original layout 149.05 - 146.05 = 3.0.
        EXPECT_NEAR(top.x - bottom.x, c.lean, tolerance);
        EXPECT_NEAR(bottom.y - top.y, Photo::lcd(c.style).digitSize.height, tolerance);
    }
}

TEST(LCDDisplayGeometryTest, BarsKeepTheClearanceWhereTheyMeet) {
    // Bars that share a joint, by bit; all others are farther apart.
    static constexpr std::array<std::pair<std::size_t, std::size_t>, 10> joints{{
        {0, 1},
        {0, 5},
        {1, 2},
        {1, 6},
        {2, 3},
        {2, 6},
        {3, 4},
        {4, 5},
        {4, 6},
        {5, 6},
    }};
    for (const DisplayStyle style : {DisplayStyle::original, DisplayStyle::large}) {
        SCOPED_TRACE(static_cast<int>(style));
        const double gap = Photo::lcd(style).gap;
        const auto bars = shapesOf(contentWith({{3, 0x07F}}), style);
        ASSERT_EQ(bars.size(), 7U);
        for (std::size_t i = 0; i < bars.size(); ++i) {
            for (std::size_t j = i + 1; j < bars.size(); ++j) {
                SCOPED_TRACE(testing::Message() << "bars " << i << " and " << j);
                const double apart = distance(bars[i], bars[j]);
                // The gap is a lower limit for all 21 pairs, joined or not. In the original layout
                // the top and upper right bars are about 0.40 apart, against a gap of 0.3 and an
                // upper limit of 0.75 for joined bars.
                EXPECT_GE(apart, gap);
                // The joints are stored with the smaller bit first, and j starts above i, so a
                // plain comparison of pairs finds them. A joint entered the other way round would
                // go unnoticed and skip the upper limit.
                const bool joined =
                    std::find(joints.begin(), joints.end(), std::pair{i, j}) != joints.end();
                if (joined) {
                    // Without this limit, bars that had shrunk well away from their joints would
                    // still pass.
                    EXPECT_LT(apart, 2.5 * gap);
                }
            }
        }
    }
}

TEST(LCDDisplayGeometryTest, PointAndCommaHangUnslantedFromTheBaseline) {
    // Cell 2 in the original layout: the point's left edge at 118.25 + 55 + 18.75 = 192, side
    // 4.2, baseline 69.25; the tail reaches 1.3 sides down and leans left.
    const std::vector<Point> square{{192.0, 65.05}, {196.2, 65.05}, {196.2, 69.25}, {192.0, 69.25}};
    // The tail's top edge is the square's bottom edge, so the two meet without a gap. The lower
    // end is at 69.25 + 1.3 × 4.2 = 74.71.
    const std::vector<Point> tail{{192.0, 69.25}, {196.2, 69.25}, {192.42, 74.71}, {189.48, 74.71}};
    struct Case {
        uint16_t mask;
        bool point;
        bool comma;
    };
    static constexpr std::array<Case, 3> cases{{
        {0x180, true, true},
        {0x100, false, true},
        {0x080, true, false},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        const auto shapes = shapesOf(contentWith({{2, c.mask}}), DisplayStyle::original);
        // The point and the tail are separate shapes with separate bits, so 0x100 gives a tail
        // with no square above it. With both lit the point comes first, which is why front() and
        // back() are used below; with one lit they are the same shape.
        ASSERT_EQ(shapes.size(), (c.point ? 1U : 0U) + (c.comma ? 1U : 0U));
        if (c.point) {
            auto corners = shapes.front().vertices;
            // Both squares are sorted by y and then x, so the test does not fix at which corner
            // the square starts or which way round it runs. The tail is compared in its given
            // order.
            const auto byPosition = [](Point a, Point b) {
                return std::pair{a.y, a.x} < std::pair{b.y, b.x};
            };
            std::sort(corners.begin(), corners.end(), byPosition);
            auto sortedSquare = square;
            std::sort(sortedSquare.begin(), sortedSquare.end(), byPosition);
            expectVertices({corners}, sortedSquare);
        }
        if (c.comma) {
            expectVertices(shapes.back(), tail);
        }
    }
}

// Lights the nine shapes of one cell together and then one at a time. The exact comparison shows
// both that index equals bit number and that a shape keeps its outline whatever its neighbours do.
TEST(LCDDisplayGeometryTest, ShapesComeInBitOrderThenPointThenTail) {
    const auto all = shapesOf(contentWith({{4, 0x1FF}}), DisplayStyle::original);
    ASSERT_EQ(all.size(), 9U);
    for (std::size_t bit = 0; bit < all.size(); ++bit) {
        SCOPED_TRACE(bit);
        const auto alone =
            shapesOf(contentWith({{4, static_cast<uint16_t>(1U << bit)}}), DisplayStyle::original);
        ASSERT_EQ(alone.size(), 1U);
        EXPECT_EQ(all[bit], alone[0]);
    }
}

TEST(LCDDisplayGeometryTest, CellsComeFromTheLeft) {
    // The cells are listed out of order on purpose: the shapes must follow the cell index, not the
    // order in which masks were set.
    const auto shapes =
        shapesOf(contentWith({{7, 0x001}, {2, 0x001}, {9, 0x001}}), DisplayStyle::original);
    ASSERT_EQ(shapes.size(), 3U);
    const LCDLayout layout = Photo::lcd(DisplayStyle::original);
    static constexpr std::array<int, 3> cells{2, 7, 9};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(cells[i]);
        // For cell 2 this is 118.25 + 2 × 27.5 = 173.25, and the first vertex of the top bar lies
        // 0.3 + 3.0 further right, at 176.55.
        const double left = layout.origin.x + layout.pitch * cells[i];
        EXPECT_NEAR(shapes[i].vertices[0].x,
                    left + layout.gap + layout.slant * layout.digitSize.height, tolerance);
    }
}

// Bits 10 to 15 have no meaning for drawing. The masks cover bars, a label, point with tail, a
// lone tail and an empty cell, so a stray high bit may neither alter a lit cell nor make an empty
// one count as lit.
TEST(LCDDisplayGeometryTest, HighBitsChangeNothing) {
    static constexpr std::array<uint16_t, 5> masks{0x07F, 0x200, 0x180, 0x100, 0x000};
    for (const uint16_t mask : masks) {
        for (int bit = 10; bit < 16; ++bit) {
            SCOPED_TRACE(testing::Message() << "mask " << mask << " bit " << bit);
            const auto noisy = static_cast<uint16_t>(mask | (1U << bit));
            const LCDLayout layout = Photo::lcd(DisplayStyle::original);
            const LCDDisplay plain(contentWith({{3, mask}}), layout);
            const LCDDisplay withHighBit(contentWith({{3, noisy}}), layout);
            EXPECT_EQ(withHighBit.shapes(), plain.shapes());
            EXPECT_EQ(withHighBit.annunciatorTexts(1.0), plain.annunciatorTexts(1.0));
        }
    }
}

// For cell 1 the sum is 118.25 + 27.5 + 6.75 + 1.5 = 154.0. The "G" leaves out the lean: the
// middle of cell 7's box is 317.5, less 1.05 × 6.0 gives 311.2. Its anchor is topRight, so that x
// is where the text ends rather than its middle.
TEST(LCDDisplayGeometryTest, LabelsSitUnderTheMiddleOfTheirSlantedDigit) {
    using Anchor = AnnunciatorText::Anchor;
    struct Case {
        DisplayStyle style;
        int cell;
        std::string_view text;
        double x;
        double y;
        Anchor anchor;
    };
    // x = origin.x + pitch × k + width / 2 + height × slant / 2; cell 6's "G" ends 1.05 font
    // sizes left of the middle of cell 7's box.
    static constexpr std::array<Case, 12> cases{{
        {DisplayStyle::original, 1, "*", 154.0, 74.5, Anchor::topCentre},
        {DisplayStyle::original, 2, "USER", 181.5, 74.5, Anchor::topCentre},
        {DisplayStyle::original, 3, "f", 209.0, 74.5, Anchor::topCentre},
        {DisplayStyle::original, 4, "g", 236.5, 74.5, Anchor::topCentre},
        {DisplayStyle::original, 5, "BEGIN", 264.0, 74.5, Anchor::topCentre},
        {DisplayStyle::original, 6, "G", 311.2, 74.5, Anchor::topRight},
        {DisplayStyle::original, 7, "RAD", 319.0, 74.5, Anchor::topCentre},
        {DisplayStyle::original, 8, "D.MY", 346.5, 74.5, Anchor::topCentre},
        {DisplayStyle::original, 9, "C", 374.0, 74.5, Anchor::topCentre},
        {DisplayStyle::original, 10, "PRGM", 401.5, 74.5, Anchor::topCentre},
        {DisplayStyle::large, 6, "G", 311.175, 78.0, Anchor::topRight},
        {DisplayStyle::large, 7, "RAD", 319.705, 78.0, Anchor::topCentre},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.cell << " style " << int(c.style));
        const LCDDisplay display(contentWith({{c.cell, segAnnunciator}}), Photo::lcd(c.style));
        const auto labels = display.annunciatorTexts(1.0);
        ASSERT_EQ(labels.size(), 1U);
        EXPECT_EQ(labels[0].text.toStdString(), c.text);
        EXPECT_NEAR(labels[0].position.x, c.x, tolerance);
        EXPECT_NEAR(labels[0].position.y, c.y, tolerance);
        EXPECT_EQ(labels[0].anchor, c.anchor);
    }
}

TEST(LCDDisplayGeometryTest, GradsReadsAsOneWordLeftToRight) {
    // Cell 7 is set before cell 6 and also has its bars lit; neither may affect the order or the
    // anchors of the two labels.
    const LCDDisplay display(contentWith({{7, segAnnunciator | 0x07F}, {6, segAnnunciator}}),
                             Photo::lcd(DisplayStyle::original));
    const auto labels = display.annunciatorTexts(1.0);
    ASSERT_EQ(labels.size(), 2U);
    EXPECT_EQ(labels[0].text, "G");
    EXPECT_EQ(labels[0].anchor, AnnunciatorText::Anchor::topRight);
    EXPECT_EQ(labels[1].text, "RAD");
    EXPECT_EQ(labels[1].anchor, AnnunciatorText::Anchor::topCentre);
    EXPECT_LT(labels[0].position.x, labels[1].position.x);
}

// Cell 0 holds the sign, whose minus is the middle bar, 0x040. Its annunciator bit must be ignored
// without losing that bar.
TEST(LCDDisplayGeometryTest, TheSignCellHasNoLabel) {
    const LCDDisplay display(contentWith({{0, segAnnunciator | 0x040}}),
                             Photo::lcd(DisplayStyle::original));
    EXPECT_TRUE(display.annunciatorTexts(1.0).empty());
    EXPECT_EQ(display.shapes().size(), 1U);
}

TEST(LCDDisplayGeometryTest, LabelsUseASemiboldFontOfTheLayoutsSize) {
    struct Case {
        DisplayStyle style;
        double scale;
        double size;
        double y;
    };
    static constexpr std::array<Case, 3> cases{{
        {DisplayStyle::original, 1.0, 6.0, 74.5},
        {DisplayStyle::large, 1.0, 6.5, 78.0},
        {DisplayStyle::original, 2.0, 12.0, 149.0},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.style) << " at " << c.scale);
        const LCDDisplay display(contentWith({{3, segAnnunciator}}), Photo::lcd(c.style));
        const auto labels = display.annunciatorTexts(c.scale);
        ASSERT_EQ(labels.size(), 1U);
        EXPECT_DOUBLE_EQ(labels[0].font.pointSizeF(), c.size);
        EXPECT_EQ(labels[0].font.weight(), QFont::DemiBold);
        EXPECT_FALSE(labels[0].font.italic());
        EXPECT_DOUBLE_EQ(labels[0].position.y, c.y);
    }
}

// The static functions take a list of masks of any length and stop after eleven cells. Fourteen
// lit masks must therefore give 77 bars and ten labels, the same as eleven do.
TEST(LCDDisplayGeometryTest, AtMostElevenCellsAreDrawn) {
    const LCDLayout layout = Photo::lcd(DisplayStyle::original);
    constexpr uint16_t lit = 0x07F | segAnnunciator;
    struct Case {
        std::size_t masks;
        std::size_t cells;
    };
    static constexpr std::array<Case, 5> cases{{{0, 0}, {1, 1}, {5, 5}, {11, 11}, {14, 11}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.masks);
        const std::vector<uint16_t> masks(c.masks, lit);
        const auto shapes = LCDDisplay::shapes(masks, layout, 1.0);
        EXPECT_EQ(shapes.size(), 7 * c.cells);
        // Labels belong to cells 1 to count - 1.
        const auto labels = LCDDisplay::annunciatorTexts(masks, layout, 1.0);
        // The count is unsigned, so without the test for zero an empty list would wrap round to a
        // huge number.
        EXPECT_EQ(labels.size(), c.cells > 0 ? c.cells - 1 : 0);
        // The right end of the last cell's slanted top edge. For eleven cells in the original
        // layout it is 118.25 + 10 × 27.5 + 13.5 + 3.0 = 409.75. For no cells the value has no
        // meaning, but there are no shapes to compare with it either.
        const double rightmost = layout.origin.x + layout.pitch * static_cast<double>(c.cells) -
                                 layout.pitch + layout.digitSize.width +
                                 layout.slant * layout.digitSize.height;
        for (const LCDShape& shape : shapes) {
            for (const Point& vertex : shape.vertices) {
                EXPECT_LE(vertex.x, rightmost + tolerance);
            }
        }
    }
}

TEST(LCDDisplayGeometryTest, TheScaleStretchesEveryLength) {
    const LCDLayout layout = Photo::lcd(DisplayStyle::large);
    // The position in the list is the cell, so this lights cell 2. Being away from the first cell,
    // it shows that origin and pitch are scaled along with the shapes themselves.
    const std::array<uint16_t, 3> masks{0, 0, 0x1FF};
    const auto single = LCDDisplay::shapes(masks, layout, 1.0);
    const auto doubled = LCDDisplay::shapes(masks, layout, 2.0);
    ASSERT_EQ(single.size(), doubled.size());
    for (std::size_t i = 0; i < single.size(); ++i) {
        ASSERT_EQ(single[i].vertices.size(), doubled[i].vertices.size());
        for (std::size_t v = 0; v < single[i].vertices.size(); ++v) {
            SCOPED_TRACE(testing::Message() << "shape " << i << " vertex " << v);
            EXPECT_NEAR(doubled[i].vertices[v].x, 2 * single[i].vertices[v].x, tolerance);
            EXPECT_NEAR(doubled[i].vertices[v].y, 2 * single[i].vertices[v].y, tolerance);
        }
    }
}

} // namespace
} // namespace quillet
