/*
 * Checks the blur on small premultiplied images whose results follow from the kernel's length and
 * weights. GaussianBlur::kernel supplies one row of weights and apply changes the image in place,
 * so the image tests draw a picture, blur it and read raw pixels back. They compare a pixel with
 * its mirror images, with zero beyond the kernel's reach, or with the coverage that was there
 * before.
 */
#include "display/GaussianBlur.h"

#include <QColor>
#include <QImage>
#include <array>
#include <cmath>
#include <cstddef>
#include <gtest/gtest.h>
#include <numeric>

namespace quillet {
namespace {

QImage transparentImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Reads the stored premultiplied value straight from its row, so an expected 0U means that alpha
// and colour are both zero. The caller keeps x and y inside the image; nothing is checked here.
QRgb rawPixel(const QImage& image, int x, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

int totalAlpha(const QImage& image) {
    int total = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            total += qAlpha(rawPixel(image, x, y));
        }
    }
    return total;
}

TEST(GaussianBlurTest, KernelsAreNormalisedSymmetricAndReachThreeRadii) {
    struct Case {
        double radius;
        std::size_t length;
    };
    // A length is 2 × ceil(3 × radius) + 1: for 2.4, ceil(7.2) = 8 gives 17. The radius 0.01 is
    // the exception, since the formula would give 3 and the kernel has a single weight.
    static constexpr std::array<Case, 6> cases{{
        {0.0, 1},
        {0.01, 1},
        {0.5, 5},
        {0.8, 7},
        {1.0, 7},
        {2.4, 17},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        const auto weights = GaussianBlur::kernel(c.radius);
        ASSERT_EQ(weights.size(), c.length);
        EXPECT_NEAR(std::accumulate(weights.begin(), weights.end(), 0.0), 1.0, 1e-6);
        const std::size_t centre = weights.size() / 2;
        // A kernel of one weight has centre 0 and skips the loop. Otherwise i + 1 stops at the
        // centre, so the weights must rise strictly up to the peak.
        for (std::size_t i = 0; i < centre; ++i) {
            EXPECT_FLOAT_EQ(weights[i], weights[weights.size() - 1 - i]);
            EXPECT_LT(weights[i], weights[i + 1]);
        }
    }
}

TEST(GaussianBlurTest, KernelWeightsFollowTheBellCurve) {
    const auto weights = GaussianBlur::kernel(1.0);
    ASSERT_EQ(weights.size(), 7U);
    // One standard deviation out the weight falls to exp(-1/2) of the centre's.
    EXPECT_NEAR(weights[4] / weights[3], std::exp(-0.5), 1e-6);
    EXPECT_NEAR(weights[5] / weights[3], std::exp(-2.0), 1e-6);
}

TEST(GaussianBlurTest, ASinglePixelSpreadsSymmetricallyAndKeepsItsCoverage) {
    QImage image = transparentImage(21, 21);
    image.setPixel(10, 10, qRgba(255, 255, 255, 255));
    GaussianBlur::apply(image, 1.0);

    EXPECT_LT(qAlpha(rawPixel(image, 10, 10)), 255);
    EXPECT_GT(qAlpha(rawPixel(image, 11, 10)), 0);
    // Alphas are whole numbers, so rounding over the 49 pixels reached may move the sum a little
    // away from 255.
    EXPECT_NEAR(totalAlpha(image), 255, 12);
    static constexpr std::array<std::array<int, 2>, 4> offsets{{{1, 0}, {2, 1}, {3, 3}, {0, 2}}};
    for (const auto& [dx, dy] : offsets) {
        SCOPED_TRACE(testing::Message() << dx << ", " << dy);
        const QRgb reference = rawPixel(image, 10 + dx, 10 + dy);
        EXPECT_EQ(rawPixel(image, 10 - dx, 10 + dy), reference);
        EXPECT_EQ(rawPixel(image, 10 + dx, 10 - dy), reference);
        // Swapping dx and dy shows that rows and columns are blurred alike.
        EXPECT_EQ(rawPixel(image, 10 + dy, 10 + dx), reference);
    }
    // Nothing beyond the kernel's reach.
    EXPECT_EQ(rawPixel(image, 14, 10), 0U);
    EXPECT_EQ(rawPixel(image, 10, 6), 0U);
}

TEST(GaussianBlurTest, AUniformAreaKeepsItsColourInside) {
    QImage image = transparentImage(30, 30);
    const QRgb colour = qRgba(10, 20, 30, 200); // premultiplied
    for (int y = 5; y < 25; ++y) {
        for (int x = 5; x < 25; ++x) {
            image.setPixel(x, y, colour);
        }
    }
    GaussianBlur::apply(image, 0.8);
    // With a reach of 3 both windows hold block pixels only: for (9, 20) these are columns 6 to 12
    // and rows 17 to 23. The weights add up to 1, so the colour must come back exactly.
    EXPECT_EQ(rawPixel(image, 15, 15), colour);
    EXPECT_EQ(rawPixel(image, 9, 20), colour);
    // The edge softens both ways.
    EXPECT_LT(qAlpha(rawPixel(image, 5, 15)), 200);
    EXPECT_GT(qAlpha(rawPixel(image, 4, 15)), 0);
}

// The outermost weight of a radius of 2 (reach 6) times full coverage still rounds to an alpha
// of 1, so a blur that stopped one pixel short on any side would show. The block sits in a wide
// transparent margin, as a display's lit segments do in their layer.
TEST(GaussianBlurTest, ABlockSpreadsExactlyItsReachOnEverySide) {
    QImage image = transparentImage(40, 40);
    for (int y = 10; y < 30; ++y) {
        for (int x = 10; x < 30; ++x) {
            image.setPixel(x, y, qRgba(255, 255, 255, 255));
        }
    }
    GaussianBlur::apply(image, 2.0);
    const int reach = static_cast<int>(GaussianBlur::kernel(2.0).size() / 2);
    // Row and column 20 lie deep enough in the block that only one axis thins the coverage there.
    // The outermost weight is about exp(-4.5) / 5.0 = 0.0022, and 0.0022 × 255 = 0.57 rounds to 1.
    ASSERT_EQ(reach, 6);
    const QRgb edge = rawPixel(image, 10 - reach, 20);
    EXPECT_GT(qAlpha(edge), 0);
    EXPECT_EQ(rawPixel(image, 29 + reach, 20), edge);
    EXPECT_EQ(rawPixel(image, 20, 10 - reach), edge);
    EXPECT_EQ(rawPixel(image, 20, 29 + reach), edge);
    EXPECT_EQ(rawPixel(image, 10 - reach - 1, 20), 0U);
    EXPECT_EQ(rawPixel(image, 29 + reach + 1, 20), 0U);
    EXPECT_EQ(rawPixel(image, 20, 10 - reach - 1), 0U);
    EXPECT_EQ(rawPixel(image, 20, 29 + reach + 1), 0U);
}

TEST(GaussianBlurTest, BeyondTheEdgesIsTransparentNotWrappedAround) {
    QImage image = transparentImage(12, 12);
    image.setPixel(0, 0, qRgba(0, 0, 0, 255));
    GaussianBlur::apply(image, 1.0);
    EXPECT_GT(qAlpha(rawPixel(image, 0, 0)), 0);
    EXPECT_EQ(rawPixel(image, 11, 0), 0U);
    EXPECT_EQ(rawPixel(image, 0, 11), 0U);
    EXPECT_EQ(rawPixel(image, 11, 11), 0U);
    // Part of the coverage has gone over the edge.
    EXPECT_LT(totalAlpha(image), 200);
}

TEST(GaussianBlurTest, ATinyRadiusLeavesTheImageAlone) {
    QImage image = transparentImage(5, 5);
    image.setPixel(2, 2, qRgba(40, 40, 40, 255));
    const QImage before = image.copy();
    GaussianBlur::apply(image, 0.0);
    EXPECT_EQ(image, before);
    GaussianBlur::apply(image, 0.01);
    EXPECT_EQ(image, before);
}

} // namespace
} // namespace quillet
