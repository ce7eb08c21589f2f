// One key area under the mouse: a press holds it until the button comes up wherever the pointer
// is, presses that are not plain left clicks or miss the exact edges go to the widget below,
// and the pressed face shows the key lower and darker under a shadow.
#include "app/view/PhotoKey.h"

#include "PrivateUserFolders.h"
#include "WindowMouse.h"
#include "app/view/PhotoKeyFace.h"
#include "core/lcd/Photo.h"

#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillet::test {
namespace {

// Stands for the view below the keys: records the presses that reach it.
class Backdrop : public QWidget {
public:
    Backdrop() { setFixedSize(656, 408); }
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

class PhotoKeyTest : public testing::Test {
protected:
    PhotoKeyTest() { backdrop.show(); }

    PrivateUserFolders userFolders;
    std::vector<std::string> calls;
    Backdrop backdrop;
    // Key 12's area: its left edge falls on a half point.
    PhotoKey* key = new PhotoKey(
        {101.5, 144.0, 42.0, 41.0}, 1.0, [this] { calls.push_back("press"); },
        [this] { calls.push_back("release"); }, &backdrop);
    WindowMouse mouse{backdrop};
};

TEST_F(PhotoKeyTest, CoversItsRectangleOnWholePoints) {
    EXPECT_EQ(key->geometry(), QRect(101, 144, 43, 41));
}

TEST_F(PhotoKeyTest, AtAnotherScaleCoversTheScaledRectangleOnWholePixels) {
    struct Case {
        double scale;
        QRect geometry;
        // Just inside and just outside the scaled left edge.
        double inside;
        double outside;
    };
    // The left edge lands at 126.875, 152.25 and 203.
    static constexpr std::array<Case, 4> cases{{
        {1.25, {126, 180, 54, 52}, 127, 126},
        {1.5, {152, 216, 64, 62}, 153, 152},
        {2.0, {203, 288, 84, 82}, 203, 202},
        {1.0, {101, 144, 43, 41}, 102, 101},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        key->setScale(c.scale);
        EXPECT_EQ(key->geometry(), c.geometry);
        const double y = c.geometry.center().y();
        mouse.click({c.outside, y});
        EXPECT_TRUE(calls.empty());
        mouse.click({c.inside, y});
        EXPECT_EQ(calls, (std::vector<std::string>{"press", "release"}));
        calls.clear();
    }
}

TEST_F(PhotoKeyTest, APressHoldsUntilTheButtonComesUpEvenOffTheKey) {
    mouse.press({120, 160});
    EXPECT_EQ(calls, std::vector<std::string>{"press"});
    EXPECT_TRUE(key->isPressed());
    mouse.move({130, 170});
    mouse.move({400, 30});
    EXPECT_EQ(calls, std::vector<std::string>{"press"});
    EXPECT_TRUE(key->isPressed());
    mouse.release({400, 30});
    EXPECT_EQ(calls, (std::vector<std::string>{"press", "release"}));
    EXPECT_FALSE(key->isPressed());
    mouse.move({120, 160});
    mouse.release({120, 160});
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(backdrop.presses, 0);
}

struct PassedPress {
    const char* what;
    QPointF at;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
};

class PhotoKeyPassing : public PhotoKeyTest, public testing::WithParamInterface<PassedPress> {};

TEST_P(PhotoKeyPassing, GoesToTheWidgetBelowWithoutPressing) {
    const auto& press = GetParam();
    mouse.click(press.at, press.button, press.modifiers);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(key->isPressed());
    EXPECT_EQ(backdrop.presses, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, PhotoKeyPassing,
    testing::Values(PassedPress{"RightClick", {120, 160}, Qt::RightButton, Qt::NoModifier},
                    PassedPress{"ControlClick", {120, 160}, Qt::LeftButton, Qt::ControlModifier},
                    PassedPress{"MiddleClick", {120, 160}, Qt::MiddleButton, Qt::NoModifier},
                    PassedPress{
                        "LeftOfTheHalfPointEdge", {101.25, 160}, Qt::LeftButton, Qt::NoModifier}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(PhotoKeyTest, ARightClickWhileHeldLeavesTheKeyHeld) {
    mouse.press({120, 160});
    mouse.press({120, 160}, Qt::RightButton);
    mouse.release({120, 160}, Qt::RightButton);
    EXPECT_TRUE(key->isPressed());
    mouse.release({120, 160});
    EXPECT_EQ(calls, (std::vector<std::string>{"press", "release"}));
}

// The face over a photograph of one flat colour, drawn at twice the photo's size.
class PhotoKeyFaceTest : public testing::Test {
protected:
    static constexpr QRectF rect{101.5, 144.0, 42.0, 41.0};

    QImage render(bool pressed) const {
        QImage photo(1312, 816, QImage::Format_ARGB32);
        photo.fill(QColor(200, 160, 120));
        QImage target(42, 41, QImage::Format_ARGB32_Premultiplied);
        target.fill(Qt::transparent);
        QPainter painter(&target);
        PhotoKeyFace(rect, 1.0, PhotoKeyFace::darkened(photo), pressed).paint(painter);
        return target;
    }
};

TEST_F(PhotoKeyFaceTest, AtRestDrawsNothing) {
    const QImage face = render(false);
    for (const QPoint at : {QPoint(0, 0), QPoint(21, 20), QPoint(41, 40)}) {
        EXPECT_EQ(qAlpha(face.pixel(at)), 0);
    }
}

TEST_F(PhotoKeyFaceTest, PressedShowsTheDarkenedKeyBelowAShadowOverAHole) {
    const QImage face = render(true);
    const QColor middle = face.pixelColor(21, 30);
    EXPECT_EQ(middle, QColor(174, 134, 94));
    // The top two points are the hole, and the shadow darkens it further.
    const QColor top = face.pixelColor(21, 0);
    EXPECT_EQ(top.alpha(), 255);
    EXPECT_LE(top.red(), 10);
    // The shadow fades out over six points.
    const int shadowed = face.pixelColor(21, 3).red();
    const int lighter = face.pixelColor(21, 5).red();
    EXPECT_LT(shadowed, lighter);
    EXPECT_LT(lighter, 174);
    EXPECT_EQ(face.pixelColor(21, 7).red(), 174);
}

} // namespace
} // namespace quillet::test
