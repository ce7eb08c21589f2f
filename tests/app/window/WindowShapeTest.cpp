// The shape of the calculator window: when it is wanted, the outline made from a picture, and a
// window whose mask follows a compositor stopping and starting and the outline changing.
#include "app/window/WindowShape.h"

#include "core/model/CalculatorModel.h"
#include "display/CalculatorFace.h"

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <array>
#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(WindowShapeTest, IsNeededOnlyOnX11WithoutACompositor) {
    struct Case {
        const char* platform;
        bool compositing;
        bool needed;
    };
    static constexpr std::array<Case, 6> cases{{
        {"xcb", false, true},
        {"xcb", true, false},
        {"wayland", false, false},
        {"wayland", true, false},
        {"offscreen", false, false},
        {"", false, false},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.platform << (c.compositing ? " with" : " without"));
        EXPECT_EQ(WindowShape::isNeeded(QString::fromLatin1(c.platform), c.compositing), c.needed);
    }
}

// 4 × 2 pixels: the top-left one transparent, the one beside it just under half opaque, the
// one under it just over half.
QImage cornerPicture() {
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30));
    picture.setPixelColor(0, 0, QColor(0, 0, 0, 0));
    picture.setPixelColor(1, 0, QColor(10, 20, 30, 120));
    picture.setPixelColor(0, 1, QColor(10, 20, 30, 136));
    return picture;
}

TEST(WindowShapeTest, TheOutlineIsWhatIsAtLeastHalfOpaqueStretchedOverTheSize) {
    const QRegion same = WindowShape::outline(cornerPicture(), {4, 2});
    EXPECT_EQ(same, QRegion(0, 1, 4, 1) + QRegion(2, 0, 2, 1));

    // Stretched to twice the size, each pixel covers two by two; inside each block the
    // smoothing keeps the block's own alpha.
    const QRegion twice = WindowShape::outline(cornerPicture(), {8, 4});
    struct Case {
        QPoint point;
        bool inside;
    };
    static constexpr std::array<Case, 6> cases{{
        {{0, 0}, false},
        {{2, 0}, false},
        {{0, 3}, true},
        {{5, 0}, true},
        {{7, 3}, true},
        {{8, 0}, false},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << ", " << c.point.y());
        EXPECT_EQ(twice.contains(c.point), c.inside);
    }
}

TEST(WindowShapeTest, APictureWithoutAlphaCoversAllAndANullOneNothing) {
    QImage opaque(3, 3, QImage::Format_RGB32);
    opaque.fill(Qt::gray);
    EXPECT_EQ(WindowShape::outline(opaque, {30, 20}), QRegion(0, 0, 30, 20));
    EXPECT_TRUE(WindowShape::outline(QImage(), {30, 20}).isEmpty());
    EXPECT_TRUE(WindowShape::outline(opaque, {0, 0}).isEmpty());
}

TEST(WindowShapeTest, TheDrawnFacesOutlineLeavesOutItsRoundedCorners) {
    struct Case {
        double scale;
        QPoint point;
        bool inside;
    };
    // The corners are rounded with a radius of 22 points.
    static constexpr std::array<Case, 10> cases{{
        {1, {1, 1}, false},
        {1, {5, 5}, false},
        {1, {650, 2}, false},
        {1, {653, 405}, false},
        {1, {2, 404}, false},
        {1, {10, 10}, true},
        {1, {30, 1}, true},
        {1, {328, 204}, true},
        {2, {10, 10}, false},
        {2, {20, 20}, true},
    }};
    const CalculatorFace face(CalculatorModel::hp15c());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << ": " << c.point.x() << ", " << c.point.y());
        const QSize size(static_cast<int>(656 * c.scale), static_cast<int>(408 * c.scale));
        // Made at one resolution, shown at another.
        const QRegion outline = WindowShape::outline(face.image(c.scale * 1.5), size);
        EXPECT_EQ(outline.boundingRect(), QRect(QPoint(), size));
        EXPECT_EQ(outline.contains(c.point), c.inside);
    }
}

class WindowShapeMaskTest : public testing::Test {
protected:
    QRegion outline{QRegion(0, 0, 40, 30) - QRegion(0, 0, 5, 5)};
    int asked = 0;
    WindowShape::Outline source = [this] {
        ++asked;
        return outline;
    };
    QWidget window;
};

TEST_F(WindowShapeMaskTest, FollowsTheCompositorStoppingAndStartingOnX11) {
    window.resize(40, 30);
    WindowShape shape(window, source, QStringLiteral("xcb"), true);
    EXPECT_TRUE(window.mask().isEmpty());
    // Nothing is worked out while no shape is needed.
    EXPECT_EQ(asked, 0);

    shape.setCompositing(false);
    EXPECT_EQ(window.mask(), outline);
    shape.setCompositing(true);
    EXPECT_TRUE(window.mask().isEmpty());
    EXPECT_TRUE(shape.compositing());
}

TEST_F(WindowShapeMaskTest, TakesTheNewOutlineOnARefreshAndNoneWhenItIsEmpty) {
    window.resize(40, 30);
    WindowShape shape(window, source, QStringLiteral("xcb"), false);
    EXPECT_EQ(window.mask(), outline);
    outline = QRegion(0, 0, 80, 60) - QRegion(70, 50, 10, 10);
    shape.refresh();
    EXPECT_EQ(window.mask(), outline);
    // Nothing opaque would leave nothing to click.
    outline = QRegion();
    shape.refresh();
    EXPECT_TRUE(window.mask().isEmpty());
}

TEST_F(WindowShapeMaskTest, NeverShapesAWindowElsewhere) {
    for (const char* platform : {"wayland", "offscreen"}) {
        SCOPED_TRACE(platform);
        WindowShape shape(window, source, QString::fromLatin1(platform), false);
        shape.refresh();
        shape.setCompositing(true);
        shape.setCompositing(false);
        EXPECT_TRUE(window.mask().isEmpty());
    }
    EXPECT_EQ(asked, 0);
}

} // namespace
} // namespace quillet
