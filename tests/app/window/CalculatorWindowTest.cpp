/*
 * Builds real calculator windows over an in-memory settings store, drives them with synthetic
 * events, and checks geometry, button fades, quitting, stored scale and position, companion
 * windows and file drops. Settings flow one way at the start: text in the store is read through
 * DisplaySettings and AppSettings, which the window is given, so a test that needs a stored value
 * writes it before building those. Moves come back the other way and end up as text in the same
 * store. Effects that arrive through the event queue are only checked after processEvents or
 * inside exec.
 */
#include "app/window/CalculatorWindow.h"

#include "PrivateUserFolders.h"
#include "core/settings/AppSettings.h"
#include "core/settings/DisplaySettings.h"
#include "core/settings/Localization.h"
#include "core/settings/MemorySettingsStore.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace quillet {
namespace {

// Holds one presented window with nothing stored, so it starts at scale 1 and centred. The members
// are built in the order they are declared: the store must exist before the two settings objects
// that refer to it, and the window comes last because it uses all of them. It is therefore also
// destroyed first.
class CalculatorWindowTest : public testing::Test {
protected:
    CalculatorWindowTest()
        : content(new QWidget), window(content, display, Localization::shared(), settings) {
        window.present();
    }

    // Moves the pointer, without a button, over the calculator content.
    void movePointerTo(QPoint point) {
        // Sent straight to the content, with the same spot in local and global coordinates, so the
        // real pointer plays no part. The container has to notice moves over its child for this to
        // have an effect.
        QMouseEvent move(QEvent::MouseMove, QPointF(point), QPointF(content->mapToGlobal(point)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(content, &move);
    }

    // Compares the opacity the buttons are heading for, not the one they have, so it can be called
    // right after a pointer move while the fade is still at its beginning.
    void expectButtonsShown(bool shown) {
        EXPECT_EQ(window.container().mouseInButtons(), shown);
        for (const WindowButton* button :
             {&window.container().closeButton(), &window.container().minimiseButton()}) {
            EXPECT_EQ(button->targetOpacity(), shown ? 1.0 : 0.0);
            EXPECT_EQ(button->showsSymbol(), shown);
        }
    }

    test::PrivateUserFolders folders;
    MemorySettingsStore store;
    DisplaySettings display{store};
    AppSettings settings{store};
    // Ends up below the window in the widget tree, as the mapTo call in the first test requires,
    // so Qt deletes it with its parent and no test may delete it.
    QWidget* content;
    CalculatorWindow window;
};

TEST_F(CalculatorWindowTest, IsABorderlessTranslucentWindowOfThePhotosSize) {
    EXPECT_EQ(window.size(), QSize(656, 408));
    // Equal limits are what make the size fixed for the user.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(window.windowTitle(), "Quillet");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(content->geometry(), QRect(0, 0, 656, 408));
    // The content starts at the window's origin, so a point in the content is the same point in
    // the window.
    EXPECT_EQ(content->mapTo(&window, QPoint()), QPoint());
}

TEST_F(CalculatorWindowTest, HasNoMenuBarWhereThePlatformShowsNoneOfItsOwn) {
    EXPECT_EQ(window.findChild<QMenuBar*>(), nullptr);
    EXPECT_EQ(window.standardMenus(), nullptr);
}

TEST_F(CalculatorWindowTest, IsCentredOnItsScreen) {
    const QRect screen = window.screen()->availableGeometry();
    // One pixel of slack, because QRect::center rounds down and a odd remainder cannot be split
    // evenly.
    EXPECT_LE((window.geometry().center() - screen.center()).manhattanLength(), 1);
}

TEST_F(CalculatorWindowTest, PlacesItsOwnButtonsAtTheTopRightCloseRightmostHiddenAtFirst) {
    const WindowButton& close = window.container().closeButton();
    const WindowButton& minimise = window.container().minimiseButton();
    EXPECT_EQ(close.kind(), WindowButton::Kind::close);
    EXPECT_EQ(minimise.kind(), WindowButton::Kind::minimise);
    // Converted to QRectF for the exact centre: a button covering 624 to 647 has its centre at
    // 636, while QRect::center would give 635.
    EXPECT_EQ(QRectF(close.geometry()).center(), QPointF(636, 20));
    EXPECT_EQ(QRectF(minimise.geometry()).center(), QPointF(608, 20));
    for (const WindowButton* button : {&close, &minimise}) {
        // Large enough to hit, and clear of each other and of the window's edges.
        EXPECT_GE(button->width(), 24);
        EXPECT_GE(button->height(), 24);
        // The rectangle is drawn in by one point on each side, so a button that touches the
        // window's edge fails.
        EXPECT_TRUE(window.rect().adjusted(1, 1, -1, -1).contains(button->geometry()));
    }
    EXPECT_FALSE(close.geometry().intersects(minimise.geometry()));
    // Tab reaches them, a click does not move the focus to them.
    EXPECT_EQ(close.focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(minimise.focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(close.opacity(), 0.0);
    EXPECT_EQ(minimise.opacity(), 0.0);
    expectButtonsShown(false);
}

TEST_F(CalculatorWindowTest, TheButtonsTakeAPressAnywhereInTheirCircleOfTwentyFourPoints) {
    struct Case {
        QPoint fromCentre;
        bool hits;
    };
    // Offsets from the centre of a circle with radius 12. (-8, 8) is about 11.3 away and hits; (9,
    // 9) is about 12.7 away and misses, although it still lies within the button's square of 24
    // points.
    static constexpr std::array<Case, 6> cases{{
        {{0, 0}, true},
        {{11, 0}, true},
        {{0, -11}, true},
        {{-8, 8}, true},
        {{9, 9}, false},
        {{-11, -11}, false},
    }};
    for (WindowButton* button :
         {&window.container().closeButton(), &window.container().minimiseButton()}) {
        // Counted here instead of closing or minimising the window.
        QObject::disconnect(button, &QAbstractButton::clicked, &window.container(), nullptr);
        int clicks = 0;
        // The window is the context object here, not the container, so this connection is separate
        // from the ones just removed.
        QObject::connect(button, &QAbstractButton::clicked, &window, [&clicks] { ++clicks; });
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << (button->kind() == WindowButton::Kind::close ? "close " : "minimise ")
                         << c.fromCentre.x() << ", " << c.fromCentre.y());
            clicks = 0;
            // QRect::center of a 24 point square is (11, 11); adding (1, 1) gives the middle (12,
            // 12) the offsets are measured from.
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                              button->rect().center() + QPoint(1, 1) + c.fromCentre);
            EXPECT_EQ(clicks, c.hits ? 1 : 0);
        }
    }
}

TEST_F(CalculatorWindowTest, ShowsTheButtonsWhileThePointerIsWithinThreePointsOfThem) {
    // The edges follow from 596 - 3 = 593, 647 + 3 = 650, 8 - 3 = 5 and 31 + 3 = 34; one point
    // further out on any side is no longer near. (622, 20) lies in the gap between the two buttons
    // and must count, or they would start to fade as the pointer crosses from one to the other.
    struct Case {
        QPoint point;
        bool near;
    };
    // The buttons cover 596 to 647 across and 8 to 31 down; the margin adds 3 on each side.
    const Case cases[] = {
        {{636, 20}, true},  {{608, 20}, true},   {{622, 20}, true},  {{593, 5}, true},
        {{650, 34}, true},  {{592, 20}, false},  {{651, 20}, false}, {{620, 4}, false},
        {{620, 35}, false}, {{300, 200}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << ", " << c.point.y());
        // Goes far away first, so that every case starts with the buttons hidden and cannot pass
        // on the state the case before left.
        movePointerTo({300, 200});
        movePointerTo(c.point);
        expectButtonsShown(c.near);
    }
}

TEST_F(CalculatorWindowTest, HidesTheButtonsWhenThePointerLeavesTheWindow) {
    movePointerTo({636, 20});
    expectButtonsShown(true);
    // A leave event carries no position, and it goes to the window itself, not to the content that
    // got the move.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&window, &leave);
    expectButtonsShown(false);
}

TEST_F(CalculatorWindowTest, FadesTheButtonsInAndOutInAFifthOfASecond) {
    for (WindowButton* button :
         {&window.container().closeButton(), &window.container().minimiseButton()}) {
        // Found as a child of the button, so the animation must keep the button as its parent.
        auto* fade = button->findChild<QPropertyAnimation*>();
        ASSERT_NE(fade, nullptr);
        EXPECT_EQ(fade->propertyName(), "opacity");

        movePointerTo({636, 20});
        EXPECT_EQ(fade->state(), QAbstractAnimation::Running);
        EXPECT_EQ(fade->duration(), 200);
        // Sets the animation's clock by hand, so nothing waits for real time: 100 of 200
        // milliseconds is half way, and the opacity must be half as well.
        fade->setCurrentTime(100);
        EXPECT_NEAR(button->opacity(), 0.5, 0.01);
        fade->setCurrentTime(200);
        EXPECT_EQ(button->opacity(), 1.0);

        movePointerTo({300, 200});
        EXPECT_EQ(fade->duration(), 200);
        // The way out starts from the full opacity reached above, so half the time again gives
        // 0.5, now falling.
        fade->setCurrentTime(100);
        EXPECT_NEAR(button->opacity(), 0.5, 0.01);
        fade->setCurrentTime(200);
        EXPECT_EQ(button->opacity(), 0.0);
    }
}

TEST_F(CalculatorWindowTest, MinimisesWithTheButtonsHiddenAtOnceAndComesBack) {
    movePointerTo({608, 20});
    // Asks for full opacity before the click, so that the zero checked afterwards is not just the
    // value from before any fade.
    window.container().minimiseButton().fadeTo(1.0, true);
    window.container().minimiseButton().click();
    EXPECT_TRUE(window.isMinimized());
    expectButtonsShown(false);
    // Reads the opacity itself: a fade that is merely on its way to 0 is not enough, since the
    // window must not come back with a button still half visible.
    EXPECT_EQ(window.container().minimiseButton().opacity(), 0.0);
    EXPECT_EQ(window.container().closeButton().opacity(), 0.0);

    window.bringToFront();
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
    // No pointer move has arrived since the window was minimised, so coming back must not show the
    // buttons again.
    expectButtonsShown(false);
}

// The deadline only keeps a close button that does not quit from hanging the test.
TEST_F(CalculatorWindowTest, TheCloseButtonQuitsTheApplication) {
    // The click waits in a timer until exec runs, because a quit requested before the event loop
    // has started would not end it. Both timers have the window as context and die with it, so the
    // deadline cannot fire during a later test.
    QTimer::singleShot(0, &window, [this] { window.container().closeButton().click(); });
    QTimer::singleShot(30000, &window, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

// Ctrl+Q pressed in the window, as the keyboard delivers it, ends the application as Quit does.
TEST_F(CalculatorWindowTest, CtrlQQuitsTheApplication) {
    // A window shortcut only works in the active window. The assertion ends the test here if
    // activation fails, before it enters the event loop.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.quitAction().shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(window.quitAction().shortcutContext(), Qt::WindowShortcut);
    QTimer::singleShot(0, content,
                       [this] { QTest::keyClick(content, Qt::Key_Q, Qt::ControlModifier); });
    QTimer::singleShot(30000, &window, [] { QCoreApplication::exit(1); });
    // Quit gives 0 and the deadline gives 1, so the exit code tells which of the two ended the
    // loop.
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

TEST(CalculatorWindowScaleTest, IsThePhotosSizeTimesTheStoredScaleWithItsButtonsAlong) {
    struct Case {
        const char* stored;
        QSize size;
        QPointF closeCentre;
    };
    // The centre scales with the photograph: at 1.25 it is 636 * 1.25 = 795 and 20 * 1.25 = 25.
    // The last entry, 0.5, is not taken over and leaves the window at scale 1.
    static constexpr std::array<Case, 5> cases{{
        {"1", {656, 408}, {636, 20}},
        {"1.25", {820, 510}, {795, 25}},
        {"1.5", {984, 612}, {954, 30}},
        {"2", {1312, 816}, {1272, 40}},
        {"0.5", {656, 408}, {636, 20}},
    }};
    test::PrivateUserFolders folders;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        MemorySettingsStore store;
        // Written before DisplaySettings is built, the way a start of the application finds it.
        store.setText("scale", c.stored);
        DisplaySettings display(store);
        AppSettings settings(store);
        auto* content = new QWidget;
        CalculatorWindow window(content, display, Localization::shared(), settings);
        EXPECT_EQ(window.size(), c.size);
        EXPECT_EQ(window.minimumSize(), window.maximumSize());
        EXPECT_EQ(content->geometry(), QRect(QPoint(), c.size));
        // The buttons keep their size and spacing and move to the scaled corner.
        EXPECT_EQ(QRectF(window.container().closeButton().geometry()).center(), c.closeCentre);
        EXPECT_EQ(QRectF(window.container().minimiseButton().geometry()).center(),
                  c.closeCentre - QPointF(28, 0));
    }
}

// The steps run on one window, each starting from the size and place the previous one left, so
// their order matters.
TEST_F(CalculatorWindowTest, ANewScaleResizesTheWindowAboutItsCentreAndKeepsItOnScreen) {
    struct Step {
        double scale;
        QSize size;
        // Put into the screen's bottom right corner first.
        bool fromCorner;
    };
    static constexpr std::array<Step, 6> steps{{
        {1.25, {820, 510}, false},
        {2.0, {1312, 816}, false},
        {1.0, {656, 408}, false},
        {1.5, {984, 612}, true},
        {1.0, {656, 408}, false},
        {1.25, {820, 510}, true},
    }};
    const QRect screen = window.screen()->availableGeometry();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.scale);
        if (step.fromCorner) {
            // QRect::bottomRight is the last pixel inside the screen, hence the added (1, 1). On a
            // screen 800 wide starting at 0, a window of 656 goes to 799 - 656 + 1 = 144 and
            // covers 144 to 799.
            window.move(screen.bottomRight() - QPoint(window.width(), window.height()) +
                        QPoint(1, 1));
        }
        // Taken after the move into the corner and before the new scale, as this is the centre the
        // resize has to keep.
        const QPoint centreBefore = window.geometry().center();
        display.setScale(step.scale);
        EXPECT_EQ(window.size(), step.size);
        EXPECT_EQ(window.container().size(), step.size);
        EXPECT_EQ(content->geometry(), QRect(QPoint(), step.size));
        const QRect frame = window.geometry();
        // Where the window would lie if only the centre counted; it decides below whether keeping
        // the centre can be demanded at all.
        const QRect centred(centreBefore - QPoint(step.size.width() / 2, step.size.height() / 2),
                            step.size);
        // Along each axis: inside the screen where it fits, from the screen's start where not;
        // the centre stays where that is inside.
        const auto expectAxis = [](const char* axis, int start, int length, int centre,
                                   int centredStart, int centreBefore, int screenStart,
                                   int screenLength) {
            SCOPED_TRACE(axis);
            // At scale 1.25 the window is 820 wide, more than a screen of 800, so it has to begin
            // at the screen's left edge and runs out on the right.
            if (length > screenLength) {
                EXPECT_EQ(start, screenStart);
                return;
            }
            EXPECT_GE(start, screenStart);
            EXPECT_LE(start + length, screenStart + screenLength);
            // Only where the centred place fits is the centre compared, with one pixel for halving
            // odd lengths. Otherwise the window was pushed inwards, and the two checks above are
            // all that holds.
            if (centredStart >= screenStart &&
                centredStart + length <= screenStart + screenLength) {
                EXPECT_LE(std::abs(centre - centreBefore), 1);
            }
        };
        expectAxis("x", frame.left(), frame.width(), frame.center().x(), centred.left(),
                   centreBefore.x(), screen.left(), screen.width());
        expectAxis("y", frame.top(), frame.height(), frame.center().y(), centred.top(),
                   centreBefore.y(), screen.top(), screen.height());
    }
    // The buttons follow a change as they follow the stored scale.
    EXPECT_EQ(QRectF(window.container().closeButton().geometry()).center(), QPointF(795, 25));
}

TEST(CalculatorWindowPositionTest, StartsWhereItWasLastPutKeptOnAVisibleScreen) {
    struct Case {
        const char* why;
        const char* stored;
        // Nothing: centred on the screen.
        std::optional<QPoint> at;
    };
    // A position partly outside is pushed in along the axis that needs it: -100,20 becomes 0,20.
    // One that lies on no screen, or text that cannot be read, counts as nothing stored and gives
    // the centred place.
    const std::array<Case, 6> cases{{
        {"nothing stored", nullptr, std::nullopt},
        {"on the screen", "100,50", QPoint(100, 50)},
        {"at the screen's corner", "0,0", QPoint(0, 0)},
        {"partly off the screen's left edge", "-100,20", QPoint(0, 20)},
        {"on no screen any more", "5000,4000", std::nullopt},
        {"not a position", "100;50", std::nullopt},
    }};
    test::PrivateUserFolders folders;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        MemorySettingsStore store;
        // A null pointer leaves the key absent, which is a different case from storing an empty
        // text.
        if (c.stored) {
            store.setText("windowPosition", c.stored);
        }
        DisplaySettings display(store);
        AppSettings settings(store);
        CalculatorWindow window(new QWidget, display, Localization::shared(), settings);
        window.present();
        const QRect screen = window.screen()->availableGeometry();
        if (c.at) {
            EXPECT_EQ(window.pos(), *c.at);
        } else {
            EXPECT_LE((window.geometry().center() - screen.center()).manhattanLength(), 1);
        }
        // Holds for every case, whether the place was stored, corrected or centred.
        EXPECT_TRUE(screen.contains(window.geometry()));
    }
}

TEST(CalculatorWindowPositionTest, AMoveIsStoredAndTheNextStartOpensThere) {
    test::PrivateUserFolders folders;
    MemorySettingsStore store;
    DisplaySettings display(store);
    AppSettings settings(store);
    {
        CalculatorWindow window(new QWidget, display, Localization::shared(), settings);
        window.present();
        // Delivers the events caused by placing the window, so that a position wrongly stored for
        // them would be there by the next line.
        QCoreApplication::processEvents();
        EXPECT_FALSE(store.text("windowPosition")) << "placing the window is no move";
        window.move(30, 40);
        QCoreApplication::processEvents();
        EXPECT_EQ(store.text("windowPosition"), "30,40");
    }
    // Built only after the first window is gone, from the same settings objects, so it can learn
    // the place only through them.
    CalculatorWindow next(new QWidget, display, Localization::shared(), settings);
    next.present();
    EXPECT_EQ(next.pos(), QPoint(30, 40));
}

// Under Wayland Qt can neither set nor read the position: a move there is lost, and what the
// window reports (0,0 after every start) is no place the user chose.
TEST(CalculatorWindowPositionTest, WhereTheCompositorPlacesItNoPositionIsRestoredStoredOrKept) {
    test::PrivateUserFolders folders;
    MemorySettingsStore store;
    // Stored by an X11 session, and still there for the next one.
    store.setText("windowPosition", "100,50");
    DisplaySettings display(store);
    AppSettings settings(store);
    CalculatorWindow window(new QWidget, display, Localization::shared(), settings);
    // Has to come before present, which is where a stored position would otherwise be applied.
    window.setPlacement(WindowPlacement::byCompositor);
    window.present();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    // Qt sets this attribute once a widget is given an explicit position, so it must be checked
    // before the move below, which sets it too.
    EXPECT_FALSE(window.testAttribute(Qt::WA_Moved)) << "the window asked for a position";

    // As the window system reports one.
    window.move(200, 100);
    QCoreApplication::processEvents();
    // Whatever position Qt reports now is the reference; the test does not assume that it is
    // 200,100.
    const QPoint reported = window.pos();
    display.setScale(2.0);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(1312, 816));
    EXPECT_EQ(window.pos(), reported) << "a new size moved the window";
    // Neither the reported move nor the resize has replaced the value from the X11 session.
    EXPECT_EQ(store.text("windowPosition"), "100,50");
}

// A companion narrows to the room beside the calculator as far as its own minimum lets it, the
// way a centred calculator leaves it on a 1280 pixel screen, rather than cover the calculator.
TEST_F(CalculatorWindowTest, PlacesACompanionBesideItNarrowedNoFurtherThanItsMinimum) {
    // With the calculator at 0 and 656 wide, the companion starts 8 pixels beside it at 664, which
    // leaves 800 - 664 = 136. A minimum of 136 still fits; at 137 the companion keeps its full
    // 300, starts at 800 - 300 = 500 and overlaps the calculator.
    struct Case {
        const char* what;
        int width;
        int minimumWidth;
        QRect expected;
    };
    // The 800 pixel wide screen leaves 136 pixels right of a calculator at its left edge.
    const std::array cases{
        Case{"room for all of it", 120, 60, {664, 100, 120, 200}},
        Case{"room for its minimum", 300, 100, {664, 100, 136, 200}},
        Case{"room for exactly its minimum", 300, 136, {664, 100, 136, 200}},
        Case{"no room for its minimum: as far right as the screen allows",
             300,
             137,
             {500, 100, 300, 200}},
    };
    window.move(0, 100);
    // The expected rectangles are only right for this screen width, so any other ends the test at
    // once.
    ASSERT_EQ(window.screen()->availableGeometry().width(), 800);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget companion;
        companion.setMinimumWidth(c.minimumWidth);
        companion.resize(c.width, 200);
        window.placeBeside(companion);
        EXPECT_EQ(companion.geometry(), c.expected);
    }
}

TEST_F(CalculatorWindowTest, OpensOneSettingsWindow) {
    EXPECT_EQ(window.settingsView(), nullptr);
    window.showSettings();
    // A QPointer turns null when its object is deleted, so the comparison after reopening cannot
    // match a new view that happens to get the same address. Closing must hide the view, not
    // delete it.
    QPointer<SettingsView> first = window.settingsView();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    first->close();
    window.showSettings();
    EXPECT_EQ(window.settingsView(), first);
    EXPECT_TRUE(first->isVisible());
}

TEST_F(CalculatorWindowTest, OpensOneKeyboardWindowAndOneAboutWindowOnceItHasTheirSources) {
    // Without sources neither opens.
    window.showKeyboard();
    window.showAbout();
    EXPECT_EQ(window.keyboardWindow(), nullptr);
    EXPECT_EQ(window.aboutWindow(), nullptr);

    AboutWindow::Facts facts;
    facts.version = "0.1";
    window.setHelpSources(facts);
    // The second round asks for windows that are already open; the child counts below show that it
    // made no others.
    for (int i = 0; i < 2; ++i) {
        window.showKeyboard();
        window.showAbout();
    }
    QPointer<KeyboardWindow> keyboard = window.keyboardWindow();
    QPointer<AboutWindow> about = window.aboutWindow();
    ASSERT_NE(keyboard, nullptr);
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(keyboard->isVisible());
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(window.findChildren<KeyboardWindow*>().size(), 1);
    EXPECT_EQ(window.findChildren<AboutWindow*>().size(), 1);
    EXPECT_TRUE(about->label().text().contains(QStringLiteral("0.1")));
}

TEST_F(CalculatorWindowTest, AFileDroppedOnTheWindowIsHandedOnAndOtherDropsAreNot) {
    EXPECT_TRUE(window.acceptDrops());
    std::vector<QString> dropped;
    QObject::connect(&window, &CalculatorWindow::fileDropped,
                     [&dropped](const QString& file) { dropped.push_back(file); });
    struct DropCase {
        const char* what;
        QList<QUrl> urls;
        bool accepted;
    };
    // The first local file in the list is taken even behind a web address, and its path arrives
    // decoded, with a plain space. The test creates neither file, so handing on does not depend on
    // their existence.
    const std::vector<DropCase> cases{
        {"a local file", {QUrl::fromLocalFile(QStringLiteral("/tmp/15c.obj"))}, true},
        {"a web address first, then a file",
         {QUrl(QStringLiteral("https://example.org/15c.obj")),
          QUrl::fromLocalFile(QStringLiteral("/tmp/a b/16c.obj"))},
         true},
        {"only a web address", {QUrl(QStringLiteral("https://example.org/x.obj"))}, false},
        {"nothing", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QMimeData data;
        data.setUrls(c.urls);
        const QPoint at(100, 100);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted);
        // Sent even when the enter event was refused, so the final list also shows that a refused
        // drag hands nothing on.
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drop);
    }
    // Checked once for all cases: one entry for each accepted drop, in order, and none for the
    // other two.
    EXPECT_EQ(dropped, (std::vector<QString>{QStringLiteral("/tmp/15c.obj"),
                                             QStringLiteral("/tmp/a b/16c.obj")}));
}

} // namespace
} // namespace quillet
