// Legends fitted to their boxes: kept at their size when they fit, shrunk, broken at a space
// when shrinking alone would go below the minimum, stacked letter by letter; and drawn where
// they were fitted, at any pixel ratio.
#include "display/FittedLabel.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace quillet {
namespace {

// Sets no size, since the size is passed to the label separately. The style hint steers the choice
// of a substitute where the family is not installed, so the exact glyph widths can differ between
// machines.
QFont legendFont() {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Bold);
    return font;
}

// The expected outcome, measured against the two sizes below: exactly 8.5, from 6.5 up to but not
// including 8.5, or under 6.5.
enum class Size { kept, shrunk, belowMinimum };

struct FitCase {
    const char* what;
    const char* text;
    QRectF box;
    bool stacked;
    QStringList lines;
    Size size;
};

void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.what;
}

constexpr double nominal = 8.5;
// Not a hard floor: it decides when a text is broken at a space. "MATRIX" in a box 20 wide has no
// space to break at and may go below it.
constexpr double minimum = 6.5;

// Stacking has no minimum to pass, as the text is already broken into single letters and can only
// shrink.
FittedLabel fitted(const FitCase& c) {
    const QString text = QString::fromUtf8(c.text);
    return c.stacked ? FittedLabel::stacked(text, legendFont(), nominal, c.box)
                     : FittedLabel::fit(text, legendFont(), nominal, minimum, c.box);
}

// The box of the pixels a painting touched, in drawing coordinates.
std::optional<QRectF> inkBounds(const QImage& image) {
    // The bounds start reversed, so the first painted pixel sets all four. If none is found, right
    // stays at -1, which the check below turns into nullopt.
    int left = image.width();
    int top = image.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return std::nullopt;
    }
    const double ratio = image.devicePixelRatio();
    // right and bottom are the last painted pixels, so the extent needs one more. Columns 40 to 59
    // at ratio 2 give a left edge of 20 and a width of 10.
    return QRectF(left / ratio, top / ratio, (right + 1 - left) / ratio,
                  (bottom + 1 - top) / ratio);
}

// The canvas is larger than the boxes used below, which start at 20 and end at 140 by 110 at most,
// so ink that leaves its box is still on the image and gets measured.
QImage paintAt(const FittedLabel& label, double ratio) {
    QImage image(static_cast<int>(200 * ratio), static_cast<int>(140 * ratio),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    label.paint(painter, Qt::black);
    return image;
}

class FittedLabelCases : public testing::TestWithParam<FitCase> {};

TEST_P(FittedLabelCases, TakesTheLinesAndSizeThatFitItsBox) {
    const FitCase& c = GetParam();
    const FittedLabel label = fitted(c);
    EXPECT_EQ(label.lines(), c.lines);
    EXPECT_EQ(label.box(), c.box);
    // Checks a range and not a number for the shrunk cases, because the exact size depends on the
    // font that is found.
    switch (c.size) {
    case Size::kept:
        EXPECT_DOUBLE_EQ(label.size(), nominal);
        break;
    case Size::shrunk:
        EXPECT_LT(label.size(), nominal);
        EXPECT_GE(label.size(), minimum);
        break;
    case Size::belowMinimum:
        EXPECT_LT(label.size(), minimum);
        break;
    }
    EXPECT_LE(label.extent().width(), c.box.width() + 1e-9);
    EXPECT_LE(label.extent().height(), c.box.height() + 1e-9);
}

// Looks at painted pixels, while the test above trusts the label's own extent; a label measured
// correctly but drawn elsewhere fails here.
TEST_P(FittedLabelCases, DrawsInsideItsBoxAboutItsMiddle) {
    const FitCase& c = GetParam();
    const FittedLabel label = fitted(c);
    // The ink is converted back to drawing units, so the same box and tolerances hold for both
    // ratios.
    for (const double ratio : {1.0, 2.0}) {
        const auto ink = inkBounds(paintAt(label, ratio));
        // A label that painted nothing has no bounds, and the lines below dereference them.
        ASSERT_TRUE(ink) << ratio;
        // Antialiasing may touch the pixel beyond an edge.
        const QRectF allowed = c.box.adjusted(-1, -1, 1, 1);
        EXPECT_TRUE(allowed.contains(*ink)) << ratio << ": " << ink->x() << "," << ink->y() << " "
                                            << ink->width() << "×" << ink->height();
        EXPECT_NEAR(ink->center().x(), c.box.center().x(), 1.0) << ratio;
        EXPECT_NEAR(ink->center().y(), c.box.center().y(), 1.5) << ratio;
    }
}

// The same words meet different boxes to separate the rules: "CLEAR PREFIX" keeps its size at
// width 120, shrinks on one line at 56, and at 34 is broken into two lines that still shrink. The
// first field becomes the test name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Texts, FittedLabelCases,
    testing::Values(
        FitCase{"ShortKeepsItsSize", "SIN", {20, 20, 54, 15}, false, {"SIN"}, Size::kept},
        FitCase{"LongInAWideBox",
                "CLEAR PREFIX",
                {20, 20, 120, 15},
                false,
                {"CLEAR PREFIX"},
                Size::kept},
        FitCase{"LongShrinksOnOneLine",
                "CLEAR PREFIX",
                {20, 20, 56, 15},
                false,
                {"CLEAR PREFIX"},
                Size::shrunk},
        FitCase{"LongBreaksInANarrowBox",
                "CLEAR PREFIX",
                {20, 20, 34, 18},
                false,
                {"CLEAR", "PREFIX"},
                Size::shrunk},
        FitCase{
            "BreaksAtTheSpace", "SHOW HEX", {20, 20, 26, 18}, false, {"SHOW", "HEX"}, Size::shrunk},
        FitCase{"OneWordOnlyShrinks",
                "MATRIX",
                {20, 20, 20, 15},
                false,
                {"MATRIX"},
                Size::belowMinimum},
        FitCase{"LowBoxShrinks", "LSTx", {20, 20, 54, 6}, false, {"LSTx"}, Size::belowMinimum},
        FitCase{"StackedDownATallBox",
                "ENTER",
                {20, 20, 36, 90},
                true,
                {"E", "N", "T", "E", "R"},
                Size::kept},
        FitCase{"StackedShrinksInAShortBox",
                "ENTER",
                {20, 20, 36, 30},
                true,
                {"E", "N", "T", "E", "R"},
                Size::belowMinimum}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace quillet
