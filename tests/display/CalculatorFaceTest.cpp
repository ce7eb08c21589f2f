// The drawn faces, judged from their pixels: every key stands apart from what surrounds it, the
// display draws only on the light glass, the HP-12C is the warm one, the prefix keys have their
// colours, and every legend fits its box.
#include "display/CalculatorFace.h"

#include "core/keys/KeyCode.h"
#include "core/keys/Keyboard.h"
#include "core/lcd/DisplayStyle.h"
#include "core/lcd/LCDContent.h"
#include "core/lcd/Photo.h"
#include "core/model/CalculatorModel.h"
#include "display/FittedLabel.h"
#include "display/LCDDisplay.h"
#include "display/Palette.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace quillet {
namespace {

// One picture to judge: a model drawn at one pixel ratio. The pointer leads to the entry in
// CalculatorModel::all() itself, so that list has to outlive the tests.
struct Surface {
    const CalculatorModel* model;
    double pixelRatio;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Surface;
// otherwise a failure shows the parameter as raw bytes.
void PrintTo(const Surface& surface, std::ostream* out) {
    *out << surface.model->id << " at " << surface.pixelRatio;
}

// Test names may hold only letters, digits and underscores, so the ratio is given as a word and
// not as "2.0".
std::string surfaceName(const testing::TestParamInfo<Surface>& info) {
    return info.param.model->id + (info.param.pixelRatio > 1 ? "Double" : "Single");
}

const std::vector<Surface>& surfaces() {
    static const std::vector<Surface> all = [] {
        std::vector<Surface> result;
        for (const auto& model : CalculatorModel::all()) {
            result.push_back({&model, 1.0});
            result.push_back({&model, 2.0});
        }
        return result;
    }();
    return all;
}

// The weights add up to 1, so the result runs from 0 to 255 like the channels; the thresholds in
// the tests are on that scale. Alpha plays no part.
double luminance(QRgb pixel) {
    return 0.2126 * qRed(pixel) + 0.7152 * qGreen(pixel) + 0.0722 * qBlue(pixel);
}

// Takes a point in the face's logical coordinates and reads the device pixel it falls in: at ratio
// 2, (0.5, 407.5) is pixel (1, 815). Nothing is clamped, so the point must lie inside the image.
QRgb pixelAt(const QImage& image, QPointF point) {
    const double ratio = image.devicePixelRatio();
    return image.pixel(static_cast<int>(std::floor(point.x() * ratio)),
                       static_cast<int>(std::floor(point.y() * ratio)));
}

// The median brightness along a line a little inside or outside one side of a key, its corners
// left out.
double sideBrightness(const QImage& image, QPointF from, QPointF to) {
    std::vector<double> values;
    constexpr int samples = 24;
    // Leaves out two of the 24 samples at each end; the 20 that remain run from 2/23 to 21/23 of
    // the side.
    for (int i = 2; i < samples - 2; ++i) {
        const double t = static_cast<double>(i) / (samples - 1);
        values.push_back(luminance(pixelAt(image, from + (to - from) * t)));
    }
    // Only the middle element has to be in its sorted place, so a full sort is not needed. The
    // median keeps a few samples that hit something else from swaying the result, as a mean would
    // not.
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Photo::inset moves the key from the coordinates of Photo into those of the face image, in which
// pixelAt reads.
QRectF keyRect(KeyCode code) {
    const Rect rect = Photo::keyRect(code);
    return {rect.x + Photo::inset.x, rect.y + Photo::inset.y, rect.width, rect.height};
}

class CalculatorFaceSurfaces : public testing::TestWithParam<Surface> {
protected:
    QImage render() const { return CalculatorFace(*GetParam().model).image(GetParam().pixelRatio); }
};

TEST_P(CalculatorFaceSurfaces, IsTheBodyWithRoundedCorners) {
    const QImage image = render();
    const double ratio = GetParam().pixelRatio;
    // QImage::size counts device pixels, so the body of 656 by 408 becomes 1312 by 816 at ratio 2.
    EXPECT_EQ(image.size(), QSize(static_cast<int>(656 * ratio), static_cast<int>(408 * ratio)));
    EXPECT_EQ(image.devicePixelRatio(), ratio);
    // Half a unit in from each corner is the middle of the corner pixel at ratio 1, which the
    // rounding has to leave fully transparent.
    for (const QPointF corner :
         {QPointF(0.5, 0.5), QPointF(655.5, 0.5), QPointF(0.5, 407.5), QPointF(655.5, 407.5)}) {
        EXPECT_EQ(qAlpha(pixelAt(image, corner)), 0) << corner.x() << "," << corner.y();
    }
    for (const QPointF inside : {QPointF(8, 200), QPointF(328, 4), QPointF(648, 200),
                                 QPointF(328, 404), QPointF(328, 114)}) {
        EXPECT_EQ(qAlpha(pixelAt(image, inside)), 255) << inside.x() << "," << inside.y();
    }
}

TEST_P(CalculatorFaceSurfaces, EveryKeyStandsApartOnEachSide) {
    const QImage image = render();
    // Just inside and just outside each edge of the key's rectangle.
    constexpr double in = 1.5;
    constexpr double out = 1.0;
    // A difference in luminance, taken without its sign: a key may be lighter or darker than what
    // surrounds it, and may differ from side to side.
    constexpr double contrast = 24;
    for (const KeyCode code : Keyboard::allCodes) {
        const QRectF key = keyRect(code);
        struct Side {
            const char* name;
            QPointF from;
            QPointF to;
            QPointF inward;
        };
        const Side sides[] = {
            {"top", key.topLeft(), key.topRight(), {0, 1}},
            {"bottom", key.bottomLeft(), key.bottomRight(), {0, -1}},
            {"left", key.topLeft(), key.bottomLeft(), {1, 0}},
            {"right", key.topRight(), key.bottomRight(), {-1, 0}},
        };
        for (const Side& side : sides) {
            // inward points into the key, so adding it gives the inner line and subtracting it the
            // outer one. For the top side they run 1.5 below and 1 above the edge.
            const double inside =
                sideBrightness(image, side.from + side.inward * in, side.to + side.inward * in);
            const double outside =
                sideBrightness(image, side.from - side.inward * out, side.to - side.inward * out);
            EXPECT_GE(std::abs(inside - outside), contrast)
                << "key " << code << " " << side.name << ": " << inside << " against " << outside;
        }
    }
}

TEST_P(CalculatorFaceSurfaces, TheDisplayDrawsOnlyOnTheLightGlass) {
    const QImage face = render();
    const double ratio = GetParam().pixelRatio;
    LCDContent everything;
    // Switches on all of these marks in every place at once, so the check covers whatever a
    // smaller selection of them would draw.
    everything.segments.fill(segBars | segPoint | segComma | segAnnunciator);
    for (const DisplayStyle style : {DisplayStyle::original, DisplayStyle::large}) {
        // The display is painted alone, on a transparent image of the face's size and ratio. Pixel
        // (x, y) of one then lies exactly over pixel (x, y) of the other.
        QImage lcd(face.size(), QImage::Format_ARGB32_Premultiplied);
        lcd.setDevicePixelRatio(ratio);
        lcd.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixels of its image are read.
            QPainter painter(&lcd);
            LCDDisplay(everything, Photo::lcd(style)).paint(painter);
        }
        int drawn = 0;
        int offGlass = 0;
        for (int y = 0; y < lcd.height(); ++y) {
            for (int x = 0; x < lcd.width(); ++x) {
                // Almost transparent pixels count as not drawn, so the faint rim of a shape is not
                // held against it.
                if (qAlpha(lcd.pixel(x, y)) < 8) {
                    continue;
                }
                ++drawn;
                const QRgb under = face.pixel(x, y);
                // Light and grey-green, so the dark segments read on it.
                const bool glass = luminance(under) > 150 && qGreen(under) >= qRed(under) &&
                                   qGreen(under) >= qBlue(under);
                offGlass += glass ? 0 : 1;
            }
        }
        // Without this a display that draws nothing would pass the next check.
        EXPECT_GT(drawn, 0);
        EXPECT_EQ(offGlass, 0) << "style " << static_cast<int>(style);
    }
}

TEST_P(CalculatorFaceSurfaces, TheGlassIsFramedByADarkBezel) {
    const QImage image = render();
    const QRectF glass = CalculatorFace::glass;
    const QRectF bezel = CalculatorFace::bezel;
    const QPointF middle = glass.center();
    // Each point lies halfway between the edge of the bezel and that of the glass, in the middle
    // of the rim on its side.
    for (const QPointF rim : {QPointF(middle.x(), (bezel.top() + glass.top()) / 2),
                              QPointF(middle.x(), (bezel.bottom() + glass.bottom()) / 2),
                              QPointF((bezel.left() + glass.left()) / 2, middle.y()),
                              QPointF((bezel.right() + glass.right()) / 2, middle.y())}) {
        EXPECT_LT(luminance(pixelAt(image, rim)), 50) << rim.x() << "," << rim.y();
    }
    const double glassLight = luminance(pixelAt(image, middle));
    // Measured on the bare face, without a display painted on it. Both palette colours have to be
    // darker than the glass by more than 120.
    EXPECT_GT(glassLight - luminance(Palette::lcdFlat), 120);
    EXPECT_GT(glassLight - luminance(Palette::lcdMiddle), 120);
}

INSTANTIATE_TEST_SUITE_P(Faces, CalculatorFaceSurfaces, testing::ValuesIn(surfaces()), surfaceName);

struct ColourCase {
    const CalculatorModel& (*model)();
    bool warm;
    // Whether the key in the g place is the blue g key.
    bool blueG;
};

void PrintTo(const ColourCase& c, std::ostream* out) {
    *out << c.model().id;
}

class CalculatorFaceColours : public testing::TestWithParam<ColourCase> {};

TEST_P(CalculatorFaceColours, TheBandIsWarmOnlyOnTheHP12CAndThePrefixKeysAreGoldAndBlue) {
    const QImage image = CalculatorFace(GetParam().model()).image(1.0);
    // Left of the display window, in the band.
    const QRgb band = pixelAt(image, {50, 60});
    // Comparing with the flag tests both directions: a warm band needs red more than 30 above
    // blue, and the others must not reach that.
    EXPECT_EQ(qRed(band) - qBlue(band) > 30, GetParam().warm)
        << qRed(band) << "," << qGreen(band) << "," << qBlue(band);

    // 21 across and 8 down from the key's top left corner, the same spot on both keys.
    const QPointF onCap(0.5 * 42, 8);
    const QRgb f = pixelAt(image, keyRect(KeyCode::f).topLeft() + onCap);
    // Gold needs red and green both well above blue; a plain red cap would fail on the green.
    EXPECT_GT(qRed(f), qBlue(f) + 80);
    EXPECT_GT(qGreen(f), qBlue(f) + 40);
    const QRgb g = pixelAt(image, keyRect(KeyCode::g).topLeft() + onCap);
    // The HP-10C expects false, so a blue key in that place fails there.
    EXPECT_EQ(qBlue(g) > qRed(g) + 60, GetParam().blueG);
}

INSTANTIATE_TEST_SUITE_P(Models, CalculatorFaceColours,
                         testing::Values(ColourCase{&CalculatorModel::hp10c, false, false},
                                         ColourCase{&CalculatorModel::hp11c, false, true},
                                         ColourCase{&CalculatorModel::hp12c, true, true},
                                         ColourCase{&CalculatorModel::hp15c, false, true},
                                         ColourCase{&CalculatorModel::hp16c, false, true}),
                         [](const auto& info) { return info.param.model().id; });

class CalculatorFaceModels : public testing::TestWithParam<const CalculatorModel*> {};

TEST_P(CalculatorFaceModels, EveryLegendFitsItsBoxAndStaysReadable) {
    const auto labels = CalculatorFace(*GetParam()).labels();
    // An empty list would pass the loop below without a single check.
    ASSERT_FALSE(labels.empty());
    for (const FittedLabel& label : labels) {
        const std::string text = label.lines().join(u' ').toStdString();
        // The tiny allowance absorbs floating-point rounding when a legend fills its box exactly.
        EXPECT_LE(label.extent().width(), label.box().width() + 1e-9) << text;
        EXPECT_LE(label.extent().height(), label.box().height() + 1e-9) << text;
        // Sets a floor, so a long legend cannot pass merely by being shrunk until it fits.
        EXPECT_GE(label.size(), 6.0) << text;
    }
}

TEST_P(CalculatorFaceModels, WritesTheModelsNameInTheBandBesideTheDisplay) {
    const auto labels = CalculatorFace(*GetParam()).labels();
    // Lines are joined with a space before comparing, so a name broken over two lines is found
    // too.
    const auto name = std::find_if(labels.begin(), labels.end(), [](const FittedLabel& label) {
        return label.lines().join(u' ').toStdString() == GetParam()->name;
    });
    ASSERT_NE(name, labels.end());
    EXPECT_GT(name->box().left(), CalculatorFace::bezel.right());
    // y grows downwards: the name has to end more than 20 above the top of the first row of keys.
    EXPECT_LT(name->box().bottom(), Photo::rowTops[0] - 20);
}

TEST_P(CalculatorFaceModels, NoTwoLegendBoxesOverlap) {
    const auto labels = CalculatorFace(*GetParam()).labels();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // Starting after i takes each pair once and never compares a box with itself.
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            const QRectF a = labels[i].box();
            const QRectF b = labels[j].box();
            // QRectF::intersects is false for rectangles that merely share an edge, so
            // neighbouring boxes may touch.
            EXPECT_FALSE(a.intersects(b)) << labels[i].lines().join(u' ').toStdString() << " and "
                                          << labels[j].lines().join(u' ').toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, CalculatorFaceModels,
                         testing::Values(&CalculatorModel::hp10c(), &CalculatorModel::hp11c(),
                                         &CalculatorModel::hp12c(), &CalculatorModel::hp15c(),
                                         &CalculatorModel::hp16c()),
                         [](const auto& info) { return info.param->id; });

} // namespace
} // namespace quillet
