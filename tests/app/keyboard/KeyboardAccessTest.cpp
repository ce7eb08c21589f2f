// Everything from the keyboard: Tab walks a visible focus over the keys and the window buttons,
// Space plays the focused key, Return stays ENTER, Escape gives the focus back to the display,
// the Menu key, Shift+F10 and F10 open the context menu on its first entry, and Ctrl+Q quits
// from every window.
#include "PlainHelpFacts.h"
#include "PrivateUserFolders.h"
#include "app/dialogs/ClearMemoryPrompt.h"
#include "app/keyboard/KeyboardMonitor.h"
#include "app/keyboard/QuitKey.h"
#include "app/menus/CalculatorActions.h"
#include "app/menus/CalculatorMenus.h"
#include "app/menus/ClipboardActions.h"
#include "app/menus/ProgramActions.h"
#include "app/platform/PhotoAssets.h"
#include "app/view/CalculatorView.h"
#include "app/view/PhotoKey.h"
#include "app/window/CalculatorWindow.h"
#include "app/window/FocusRing.h"
#include "core/keys/KeyCode.h"
#include "core/keys/Keyboard.h"
#include "core/lcd/DisplayText.h"
#include "core/model/CalculatorModel.h"
#include "core/settings/AppSettings.h"
#include "core/settings/DisplaySettings.h"
#include "core/settings/Localization.h"
#include "display/LCDView.h"
#include "host/CalculatorSession.h"
#include "host/TestPlatform.h"
#include "programs/UserPrograms.h"
#include "support/TemporaryFolder.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace quillet::test {
namespace {

// Answers every clear-memory question with no at once, so no test can end up waiting on a dialog
// that nobody answers.
class RefusingPrompt : public ClearMemoryPrompt {
public:
    bool confirm(const CalculatorModel&) override { return false; }
};

class KeyboardAccessTest : public testing::Test {
protected:
    // The body runs after all the members are built, so languageBefore already holds the old
    // language when English is set here. The model is chosen before the window is presented;
    // calculator() and the expected menu entry "HP-10C" both rely on it.
    KeyboardAccessTest() {
        Localization::shared().setLanguage(Language::english);
        settings.setModelID("hp10c");
        window.setMenus(menus);
        window.present();
        // Makes the window active without waiting for a window manager. Until some widget has the
        // focus, focused() is null and type() has nowhere to send its keys.
        QApplication::setActiveWindow(&window);
        // Delivers the queued show and activation events, so that the focus has settled before a
        // test reads it.
        QCoreApplication::processEvents();
    }
    // Localization::shared() is one object for the whole process. Without this step the English
    // set here would carry over into later tests.
    ~KeyboardAccessTest() override { Localization::shared().setLanguage(languageBefore); }

    // The same bank that the monitor's lookup below reads, so what a test types and what it reads
    // back concern one calculator.
    Calculator& calculator() { return bank[CalculatorModel::hp10c()]; }
    // Long enough for a typed key to be taken and let go.
    void run() {
        // Twelve ticks of 1/60 s make 0.2 s of simulated time, with no real waiting. The clock
        // moves before the timers fire, so each timer callback sees the new time.
        for (int tick = 0; tick < 12; ++tick) {
            test.clock.advance(1.0 / 60);
            test.timers.fire();
        }
    }
    std::string shown() { return DisplayText::of(calculator().display()); }
    PhotoKey* key(KeyCode code) const { return view->keys().at(code); }
    static QWidget* focused() { return QApplication::focusWidget(); }
    // Looks up the focus anew on each call, so a row of calls follows the focus as it moves. The
    // click is a press and a release together; tests that look at a key while it is down send the
    // two halves themselves.
    static void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(focused(), key, modifiers);
    }

    // Must stay an initialiser: it reads the language before the constructor body changes it.
    Language languageBefore = Localization::shared().language();
    // Members are built in the order they stand and destroyed in reverse, so the folders are in
    // place before the settings, the session and the window are made, and outlast them.
    PrivateUserFolders folders;
    TestPlatform test;
    TemporaryFolder programFolder;
    AppSettings settings{test.store};
    DisplaySettings displaySettings{test.store};
    PhotoAssets photos{{}};
    CalculatorSession session{test.platform, settings};
    // A reference into the session, not a second bank, so session has to be declared above it. The
    // lookups below capture this and use the bank when they are called.
    CalculatorBank& bank = session.bank();
    UserPrograms store{programFolder.path()};
    RefusingPrompt prompt;
    CalculatorActions actions{
        [this](const CalculatorModel& model) -> Calculator& { return bank[model]; }, prompt,
        programFolder.path()};
    ProgramActions programs{bank, settings, store, nullptr};
    // Declared ahead of window and monitor because both are constructed from it.
    CalculatorView* view =
        new CalculatorView(session, settings, displaySettings, Localization::shared(), photos);
    CalculatorWindow window{view, displaySettings, Localization::shared(), settings};
    ClipboardActions clipboard{
        window, settings, Localization::shared(),
        [this](const CalculatorModel& model) -> Calculator& { return bank[model]; }};
    CalculatorMenus menus{settings, Localization::shared(), actions, programs, clipboard};
    // Built last, as it refers to the window, the view and the settings, and therefore destroyed
    // first, before any of them goes away.
    KeyboardMonitor monitor{
        window, *view, settings,
        [this](const CalculatorModel& model) -> Calculator& { return bank[model]; }};
};

// Builds the whole expected tour first and compares it in one go, so a failure prints the order
// that was reached. With n keys the list has n + 3 entries: the n keys, minimise, close, and the
// first key again. The display is where the tour starts but isn't a stop on it, which is why
// Escape is needed to get back there.
TEST_F(KeyboardAccessTest, TabWalksOverEveryKeyThenTheWindowButtonsAndEscapeEndsAtTheDisplay) {
    const QWidget* display = &view->display();
    ASSERT_EQ(focused(), display);
    std::vector<const QWidget*> expected;
    for (const KeyCode code : Keyboard::allCodes) {
        expected.push_back(key(code));
    }
    // Left to right, as they are shown.
    expected.push_back(&window.container().minimiseButton());
    expected.push_back(&window.container().closeButton());
    // Round once and on to the first key again.
    expected.push_back(key(Keyboard::allCodes.front()));
    std::vector<const QWidget*> reached;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        type(Qt::Key_Tab);
        reached.push_back(focused());
    }
    EXPECT_EQ(reached, expected);
    // Backtab with Shift is how Qt reports Shift+Tab. From the first key it steps back over the
    // seam of the round, to the close button.
    type(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), &window.container().closeButton());
    type(Qt::Key_Escape);
    EXPECT_EQ(focused(), display);
    // Escape was tried from a window button above; this tries it from where a Tab out of the
    // display leads.
    type(Qt::Key_Tab);
    type(Qt::Key_Escape);
    EXPECT_EQ(focused(), display);
}

// Plays one sum by both routes: Space on the focused keys gives ← and 2, then typing gives ENTER,
// 4 and +, so 2 + 4 shows 6.0000.
TEST_F(KeyboardAccessTest, SpacePlaysTheFocusedKeyAndReturnStaysEnter) {
    for (const KeyCode code : {KeyCode::back, Keyboard::digit(2)}) {
        key(code)->setFocus(Qt::TabFocusReason);
        // Press and release are sent apart so that the pressed state can be checked in between.
        QTest::keyPress(focused(), Qt::Key_Space);
        EXPECT_TRUE(key(code)->isPressed());
        QTest::keyRelease(focused(), Qt::Key_Space);
        EXPECT_FALSE(key(code)->isPressed());
        // Gives the calculator time to take each key before the next one arrives.
        run();
    }
    // With the focus on the key 3, Return is still ENTER and typing still plays its keys.
    key(Keyboard::digit(3))->setFocus(Qt::TabFocusReason);
    // If Return played the focused key here, a 3 would be entered in place of ENTER and the sum
    // would no longer come to 6.
    type(Qt::Key_Return);
    run();
    QTest::keyClick(focused(), Qt::Key_4, Qt::NoModifier);
    run();
    type(Qt::Key_Plus);
    run();
    EXPECT_EQ(shown(), " 6.0000");
    // Typing plays other keys but must not carry the focus along with it.
    EXPECT_EQ(focused(), key(Keyboard::digit(3)));
}

// Space has two meanings, told apart by the focus. On the display it is a typed key, so the view
// lists code 31 among its keyboard keys. On a focused key it presses that key directly and the
// list stays empty, which shows that the monitor has not played R/S as well.
TEST_F(KeyboardAccessTest, OutsideTheKeysSpaceIsTheRunStopKeyAsBefore) {
    ASSERT_EQ(focused(), &view->display());
    QTest::keyPress(focused(), Qt::Key_Space);
    EXPECT_EQ(view->keyboardKeys(), std::set<KeyCode>{KeyCode{31}});
    QTest::keyRelease(focused(), Qt::Key_Space);
    EXPECT_TRUE(view->keyboardKeys().empty());
    key(Keyboard::digit(7))->setFocus(Qt::TabFocusReason);
    QTest::keyPress(focused(), Qt::Key_Space);
    EXPECT_TRUE(view->keyboardKeys().empty());
    QTest::keyRelease(focused(), Qt::Key_Space);
}

// No release of Space is ever sent here, so the key can only come up because Escape took the focus
// away. Otherwise it would stay down, as the later release goes to another widget.
TEST_F(KeyboardAccessTest, AKeyHeldBySpaceComesUpWhenTheFocusLeavesIt) {
    key(Keyboard::digit(7))->setFocus(Qt::TabFocusReason);
    QTest::keyPress(focused(), Qt::Key_Space);
    ASSERT_TRUE(key(Keyboard::digit(7))->isPressed());
    type(Qt::Key_Escape);
    EXPECT_FALSE(key(Keyboard::digit(7))->isPressed());
}

// The colour at a point of what the widget draws over transparency.
QColor drawnAt(QWidget& widget, QPoint point) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image.pixelColor(point);
}

TEST_F(KeyboardAccessTest, TheFocusShowsAsARingOnKeysAndOnTheHiddenWindowButtons) {
    PhotoKey& seven = *key(Keyboard::digit(7));
    // One pixel in from the left edge at half height: a spot the ring covers and the key otherwise
    // leaves transparent.
    const QPoint edge(1, seven.height() / 2);
    EXPECT_EQ(drawnAt(seven, edge).alpha(), 0);
    seven.setFocus(Qt::TabFocusReason);
    const QColor ring = drawnAt(seven, edge);
    EXPECT_GT(ring.alpha(), 200);
    // Much red and little blue asks for a warm colour without fixing its exact shade.
    EXPECT_GT(ring.red(), 200);
    EXPECT_LT(ring.blue(), 120);

    WindowButton& close = window.container().closeButton();
    // The button starts out fully transparent; without this the check for alpha 0 below would say
    // nothing about the focus making it visible.
    ASSERT_EQ(close.opacity(), 0.0);
    const QPoint middle(close.width() / 2, close.height() / 2);
    EXPECT_EQ(drawnAt(close, middle).alpha(), 0);
    close.setFocus(Qt::TabFocusReason);
    EXPECT_GT(drawnAt(close, middle).alpha(), 200);
    // The middle of the top edge, where the ring runs, rather than the button's face.
    EXPECT_GT(drawnAt(close, QPoint(close.width() / 2, 0)).alpha(), 0);
    bool closeRequested = false;
    QObject::connect(&window.container(), &WindowContainerView::closeRequested,
                     [&] { closeRequested = true; });
    // Drops connections from this signal to the application object, so that a close request cannot
    // act on the running test program. The lambda was connected without a receiver of its own and
    // stays.
    QObject::disconnect(&window.container(), &WindowContainerView::closeRequested, qApp, nullptr);
    type(Qt::Key_Space);
    EXPECT_TRUE(closeRequested);
}

TEST_F(KeyboardAccessTest, MenuShiftF10AndF10OpenTheContextMenuOnItsFirstEntry) {
    // The comparison covers the order too: Menu, Shift+F10, F10.
    const QList<QKeySequence> keys = window.contextMenuAction().shortcuts();
    EXPECT_EQ(keys, (QList<QKeySequence>{QKeySequence(Qt::Key_Menu),
                                         QKeySequence(Qt::SHIFT | Qt::Key_F10),
                                         QKeySequence(Qt::Key_F10)}));
    for (const QKeySequence& sequence : keys) {
        SCOPED_TRACE(sequence.toString().toStdString());
        QString first;
        bool opened = false;
        // Set before the key is sent, because type() doesn't return while the menu is open. The
        // callback runs inside the menu's own event loop, takes its notes and closes the menu,
        // which lets type() come back.
        QTimer::singleShot(100, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                opened = true;
                if (menu->activeAction() != nullptr) {
                    first = menu->activeAction()->text();
                }
                // value(0) gives null for an empty menu instead of failing, and null would then
                // equal a missing active action. The check of the entry's text after the key
                // covers that case.
                EXPECT_EQ(menu->activeAction(), menu->actions().value(0));
                // Opened from the keyboard, the menu has to appear at the window, wherever the
                // mouse happens to be.
                EXPECT_TRUE(window.geometry().contains(menu->pos()));
                menu->close();
            }
        });
        // Each shortcut is a single chord, so element 0 is all of it: Shift+F10 splits into
        // Key_F10 and ShiftModifier.
        const QKeyCombination combination = sequence[0];
        type(combination.key(), combination.keyboardModifiers());
        EXPECT_TRUE(opened);
        EXPECT_EQ(first, "HP-10C");
    }
}

TEST_F(KeyboardAccessTest, CtrlQQuitsFromEachOfQuilletsWindows) {
    QSignalSpy quits(&window.quitAction(), &QAction::triggered);
    const QuitKey quitKey(window.quitAction());
    window.setHelpSources(plainHelpFacts());
    struct Case {
        const char* what;
        void (CalculatorWindow::*show)();
    };
    for (const Case& c : {Case{"settings", &CalculatorWindow::showSettings},
                          Case{"keyboard", &CalculatorWindow::showKeyboard},
                          Case{"about", &CalculatorWindow::showAbout}}) {
        SCOPED_TRACE(c.what);
        // The spy counts across rounds, so it is emptied to make the expected 2 hold for each
        // window alone.
        quits.clear();
        (window.*c.show)();
        QWidget* shown = nullptr;
        // The show methods return nothing, so the new window is found as the visible top-level
        // widget whose parent is the main window. That works because each round closes its window
        // at the end.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top != &window && top->parentWidget() == &window) {
                shown = top;
            }
        }
        ASSERT_NE(shown, nullptr);
        QApplication::setActiveWindow(shown);
        // Wherever its focus is, and with Tab moved on once.
        for (int tab = 0; tab < 2; ++tab) {
            // focusWidget() is null when nothing in the window has taken the focus yet; the window
            // itself then gets the key.
            QWidget* focus = shown->focusWidget() ? shown->focusWidget() : shown;
            QTest::keyClick(focus, Qt::Key_Q, Qt::ControlModifier);
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        EXPECT_EQ(quits.count(), 2);
        shown->close();
    }
}

TEST_F(KeyboardAccessTest, CtrlQQuitsFromADialogThatWaitsForAnAnswer) {
    QSignalSpy quits(&window.quitAction(), &QAction::triggered);
    const QuitKey quitKey(window.quitAction());
    QDialog dialog(&window);
    // exec() blocks, so the key press is queued first and runs once the dialog's own loop is
    // turning. That is the state under test: the quit key has to work inside a nested modal loop.
    QTimer::singleShot(0, &dialog, [&dialog] {
        QTest::keyClick(&dialog, Qt::Key_Q, Qt::ControlModifier);
        // Quitting ends the dialog's loop as well; here the test does.
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(quits.count(), 1);
    // The same modifier with another letter leaves the count at 1, so it is Q that quits and not
    // Control with just any key.
    QTest::keyClick(&dialog, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(quits.count(), 1);
}

} // namespace
} // namespace quillet::test
