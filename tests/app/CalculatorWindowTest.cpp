/*
 * Drives a real window around an empty widget that takes the calculator's place, and checks its
 * size and position, the close and minimise buttons that follow the pointer, minimising, quitting
 * and the settings window. The fixture presents the window first, so a test begins with it on
 * screen. Pointer moves are events sent directly to the content, and their effect is read as soon
 * as the call returns. Fades are judged by their target or by setting the animation's clock, so no
 * test waits for one.
 */
#include "app/CalculatorWindow.h"

#include "PrivateUserFolders.h"
#include "core/DisplaySettings.h"
#include "core/Localization.h"
#include "core/MemorySettingsStore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <gtest/gtest.h>

namespace quillet {
namespace {

class CalculatorWindowTest : public testing::Test {
protected:
    CalculatorWindowTest()
        : content(new QWidget), window(content, display, Localization::shared()) {
        window.present();
    }

    // Moves the pointer, without a button, over the calculator content.
    void movePointerTo(QPoint point) {
        // The event carries the position both within the content and on the screen. Sending rather
        // than posting it means the handlers have run when this helper returns.
        QMouseEvent move(QEvent::MouseMove, QPointF(point), QPointF(content->mapToGlobal(point)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(content, &move);
    }

    // Compares the opacity each button is heading for, which is settled at once, and not the
    // present one, which changes during the fade.
    void expectButtonsShown(bool shown) {
        EXPECT_EQ(window.container().mouseInButtons(), shown);
        for (const WindowButton* button :
             {&window.container().closeButton(), &window.container().minimiseButton()}) {
            EXPECT_EQ(button->targetOpacity(), shown ? 1.0 : 0.0);
            EXPECT_EQ(button->showsSymbol(), shown);
        }
    }

    // Members are built in this order and destroyed in reverse: the folders are private before
    // anything else exists, display needs store, and window needs content and display.
    test::PrivateUserFolders folders;
    MemorySettingsStore store;
    DisplaySettings display{store};
    // Not deleted here: it lies inside the window, and Qt destroys child widgets with their
    // parent.
    QWidget* content;
    CalculatorWindow window;
};

TEST_F(CalculatorWindowTest, IsABorderlessTranslucentWindowOfThePhotosSize) {
    EXPECT_EQ(window.size(), QSize(656, 408));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(window.windowTitle(), "Quillet");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(content->geometry(), QRect(0, 0, 656, 408));
    // The content's origin is the window's, so positions given to movePointerTo are window
    // positions too.
    EXPECT_EQ(content->mapTo(&window, QPoint()), QPoint());
}

TEST_F(CalculatorWindowTest, HasNoMenuBarWhereThePlatformShowsNoneOfItsOwn) {
    EXPECT_EQ(window.findChild<QMenuBar*>(), nullptr);
    EXPECT_EQ(window.standardMenus(), nullptr);
}

TEST_F(CalculatorWindowTest, IsCentredOnItsScreen) {
    const QRect screen = window.screen()->availableGeometry();
    // Whole pixels can leave the centres one apart: a screen 801 wide has its centre at 400, while
    // a window 656 wide placed at 72 has its centre at 399.
    EXPECT_LE((window.geometry().center() - screen.center()).manhattanLength(), 1);
}

TEST_F(CalculatorWindowTest, PlacesItsOwnButtonsAtTheTopLeftHiddenAtFirst) {
    const WindowButton& close = window.container().closeButton();
    const WindowButton& minimise = window.container().minimiseButton();
    EXPECT_EQ(close.kind(), WindowButton::Kind::close);
    EXPECT_EQ(minimise.kind(), WindowButton::Kind::minimise);
    // QRectF gives the exact middle. A button 14 wide starting at 5 has it at 12, where QRect
    // would halve 5 + 18 and give 11.
    EXPECT_EQ(QRectF(close.geometry()).center(), QPointF(12, 16));
    EXPECT_EQ(QRectF(minimise.geometry()).center(), QPointF(32, 16));
    EXPECT_EQ(close.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(close.opacity(), 0.0);
    EXPECT_EQ(minimise.opacity(), 0.0);
    expectButtonsShown(false);
}

TEST_F(CalculatorWindowTest, ShowsTheButtonsWhileThePointerIsWithinThreePointsOfThem) {
    // The points 2, 6 and 41, 25 are the outermost corners that still count: 5 - 3 and 9 - 3, then
    // 38 + 3 and 22 + 3. The false cases at 1, 42, 5 and 26 lie one step beyond an edge, and 22,
    // 16 is the gap between the buttons.
    struct Case {
        QPoint point;
        bool near;
    };
    // The buttons cover 5 to 38 across and 9 to 22 down; the margin adds 3 on each side.
    const Case cases[] = {
        {{12, 16}, true},  {{32, 16}, true},    {{22, 16}, true},  {{2, 6}, true},
        {{41, 25}, true},  {{1, 16}, false},    {{42, 16}, false}, {{20, 5}, false},
        {{20, 26}, false}, {{300, 200}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << ", " << c.point.y());
        // Starts each case with the buttons hidden; otherwise a near point after another near
        // point would pass on what the earlier one had left.
        movePointerTo({300, 200});
        movePointerTo(c.point);
        expectButtonsShown(c.near);
    }
}

TEST_F(CalculatorWindowTest, HidesTheButtonsWhenThePointerLeavesTheWindow) {
    movePointerTo({12, 16});
    expectButtonsShown(true);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&window, &leave);
    expectButtonsShown(false);
}

TEST_F(CalculatorWindowTest, FadesTheButtonsInAndOutInAFifthOfASecond) {
    for (WindowButton* button :
         {&window.container().closeButton(), &window.container().minimiseButton()}) {
        auto* fade = button->findChild<QPropertyAnimation*>();
        ASSERT_NE(fade, nullptr);
        EXPECT_EQ(fade->propertyName(), "opacity");

        movePointerTo({12, 16});
        EXPECT_EQ(fade->state(), QAbstractAnimation::Running);
        EXPECT_EQ(fade->duration(), 200);
        // Sets the animation's clock by hand, so the result does not depend on real time: 100 of
        // 200 milliseconds is half way.
        fade->setCurrentTime(100);
        EXPECT_NEAR(button->opacity(), 0.5, 0.01);
        fade->setCurrentTime(200);
        EXPECT_EQ(button->opacity(), 1.0);

        movePointerTo({300, 200});
        EXPECT_EQ(fade->duration(), 200);
        fade->setCurrentTime(100);
        EXPECT_NEAR(button->opacity(), 0.5, 0.01);
        fade->setCurrentTime(200);
        EXPECT_EQ(button->opacity(), 0.0);
    }
}

TEST_F(CalculatorWindowTest, MinimisesWithTheButtonsHiddenAtOnceAndComesBack) {
    movePointerTo({32, 16});
    window.container().minimiseButton().fadeTo(1.0, true);
    window.container().minimiseButton().click();
    EXPECT_TRUE(window.isMinimized());
    expectButtonsShown(false);
    // The opacity itself must be zero right after the click, not just its target.
    EXPECT_EQ(window.container().minimiseButton().opacity(), 0.0);
    EXPECT_EQ(window.container().closeButton().opacity(), 0.0);

    window.bringToFront();
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
    // The last pointer position sent was on the minimise button, yet coming back must not show the
    // buttons again.
    expectButtonsShown(false);
}

// The deadline only keeps a close button that does not quit from hanging the test.
TEST_F(CalculatorWindowTest, TheCloseButtonQuitsTheApplication) {
    // Runs only once exec() has started its loop; a quit requested before that would have no
    // effect. The two exit codes tell the outcomes apart: 0 from the button, 1 from the deadline.
    QTimer::singleShot(0, &window, [this] { window.container().closeButton().click(); });
    QTimer::singleShot(30000, &window, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST_F(CalculatorWindowTest, OpensOneSettingsWindow) {
    EXPECT_EQ(window.settingsView(), nullptr);
    window.showSettings();
    // A QPointer turns null when its object is deleted, so the comparison after reopening also
    // fails if closing had destroyed the view.
    QPointer<SettingsView> first = window.settingsView();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    first->close();
    window.showSettings();
    EXPECT_EQ(window.settingsView(), first);
    EXPECT_TRUE(first->isVisible());
}

} // namespace
} // namespace quillet
