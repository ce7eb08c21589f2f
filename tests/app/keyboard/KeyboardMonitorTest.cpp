// The computer keyboard plays the current calculator through the application's event filter:
// one typed keyDown per held key and one typed keyUp per release, pressed faces on the photo,
// repeats swallowed, and everything with a menu modifier or for another window let through. Held
// keys come up when the window loses the focus; a played key beeps for a model that cannot run
// and takes the first start's hint away.
#include "app/keyboard/KeyboardMonitor.h"

#include "PrivateUserFolders.h"
#include "RecordingCalculator.h"
#include "app/platform/PhotoAssets.h"
#include "app/view/CalculatorView.h"
#include "app/view/KeyGrid.h"
#include "app/view/PhotoKey.h"
#include "app/window/FirstStartOverlay.h"
#include "core/keys/KeyCode.h"
#include "core/keys/Keyboard.h"
#include "core/model/CalculatorModel.h"
#include "core/settings/AppSettings.h"
#include "core/settings/DisplaySettings.h"
#include "core/settings/FirstStartHint.h"
#include "core/settings/Localization.h"
#include "core/settings/MemorySettingsStore.h"
#include "host/CalculatorSession.h"
#include "host/TestPlatform.h"
#include "support/TemporaryFolder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quillet::test {
namespace {

// Writes down the key events that reach it.
class KeyTarget : public QWidget {
public:
    using QWidget::QWidget;

    // Entries read like "press 5" and "release 5". An empty list after a key was sent means that
    // the monitor swallowed it.
    std::vector<std::string> received;

protected:
    // Before Qt's own use of a key, such as Tab moving the focus over the keys.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            note(event->type() == QEvent::KeyPress ? "press" : "release",
                 static_cast<const QKeyEvent&>(*event));
        }
        return QWidget::event(event);
    }

private:
    // The inner brackets make " " + text a std::string first; without them two plain character
    // pointers would be added, which does not compile.
    void note(const char* what, const QKeyEvent& event) {
        received.push_back(what + (" " + event.text().toStdString()));
    }
};

// One key event as the window system would describe it. The scan code names the physical key and
// stays the same while Shift changes both key and text, so the two halves of a stroke can differ
// in everything else.
struct Key {
    int key;
    const char* text;
    quint32 scanCode;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

const Key five{Qt::Key_5, "5", 14};
const Key one{Qt::Key_1, "1", 10};
const Key two{Qt::Key_2, "2", 11};

class KeyboardMonitorTest : public testing::Test {
protected:
    // The monitor is built before this map is filled, which works because its lookup runs when a
    // key arrives. Each model gets a recorder, as calculator() throws for an id that is not in the
    // map. Showing the view also creates the native window that one test sends its keys to.
    KeyboardMonitorTest() {
        for (const auto& model : CalculatorModel::all()) {
            calculators.emplace(model.id, std::make_unique<RecordingCalculator>(model));
        }
        view.show();
    }

    RecordingCalculator& calculator(const CalculatorModel& model) {
        return *calculators.at(model.id);
    }

    // sendEvent works synchronously and passes the application's event filters before the widget,
    // so the monitor has decided by the time this returns and tests can check straight away.
    static void send(QWidget& to, QEvent::Type type, const Key& key, bool repeat = false) {
        QKeyEvent event(type, key.key, key.modifiers, key.scanCode, 0, 0,
                        QString::fromUtf8(key.text), repeat);
        QApplication::sendEvent(&to, &event);
    }
    // Goes to a child of the watched view, not to the view itself, so that a key let through
    // leaves a trace in target.received.
    void press(const Key& key, bool repeat = false) { send(target, QEvent::KeyPress, key, repeat); }
    void release(const Key& key, bool repeat = false) {
        send(target, QEvent::KeyRelease, key, repeat);
    }

    // The keys whose faces show pressed.
    std::set<KeyCode> pressedFaces() const {
        std::set<KeyCode> codes;
        for (const PhotoKey* key : view.findChildren<PhotoKey*>()) {
            if (!key->isHighlighted()) {
                continue;
            }
            for (const KeyCode code : Keyboard::allCodes) {
                if (KeyGrid::keyRect(code) == key->keyRect()) {
                    codes.insert(code);
                }
            }
        }
        return codes;
    }

    // The view's list and the faces must agree, so a key that is released in one but still shown
    // down in the other fails here.
    void expectHeld(const std::set<KeyCode>& codes) const {
        EXPECT_EQ(view.keyboardKeys(), codes);
        EXPECT_EQ(pressedFaces(), codes);
    }

    PrivateUserFolders folders;
    TestPlatform test;
    TemporaryFolder photoFolder;
    AppSettings settings{test.store};
    DisplaySettings display{test.store};
    PhotoAssets photos{{photoFolder.path()}};
    CalculatorSession session{test.platform, settings};
    CalculatorBank& bank = session.bank();
    CalculatorView view{session, settings, display, Localization::shared(), photos};
    // Created on the heap as a child of view, which deletes it; the reference owns nothing.
    KeyTarget& target = *new KeyTarget(&view);
    // Declared before monitor, so that the recorders outlive the monitor whose lookup hands them
    // out.
    std::map<std::string, std::unique_ptr<RecordingCalculator>> calculators;
    // The view is passed twice, as the window to watch and as the view whose keys show pressed.
    KeyboardMonitor monitor{
        view, view, settings,
        [this](const CalculatorModel& model) -> Calculator& { return calculator(model); }};
};

// Three repeat pairs arrive while 5 is held, yet the recorder gets a single "typed down 28" and a
// single "typed up". The empty target shows that the repeats are swallowed too, not passed on.
TEST_F(KeyboardMonitorTest, AHeldKeyThatRepeatsIsOneKeyDownAndOneKeyUp) {
    press(five);
    expectHeld({Keyboard::digit(5)});
    // The window system repeats as release and press pairs.
    for (int i = 0; i < 3; ++i) {
        release(five, true);
        press(five, true);
    }
    expectHeld({Keyboard::digit(5)});
    release(five);
    expectHeld({});
    EXPECT_EQ(calculator(CalculatorModel::hp11c()).calls,
              (std::vector<std::string>{"typed down 28", "typed up"}));
    EXPECT_TRUE(target.received.empty());
}

// "typed up" carries no code, so the calls alone cannot tell which key was let go; the held set
// does. After 1 is released only 2 is still down, and the second release brings the calls to four.
TEST_F(KeyboardMonitorTest, TwoHeldKeysShowPressedAndEachReleaseLetsGo) {
    press(one);
    press(two);
    expectHeld({Keyboard::digit(1), Keyboard::digit(2)});
    release(one);
    expectHeld({Keyboard::digit(2)});
    EXPECT_EQ(calculator(CalculatorModel::hp11c()).calls,
              (std::vector<std::string>{"typed down 37", "typed down 38", "typed up"}));
    release(two);
    expectHeld({});
    EXPECT_EQ(calculator(CalculatorModel::hp11c()).calls.back(), "typed up");
    EXPECT_EQ(calculator(CalculatorModel::hp11c()).calls.size(), 4U);
}

// With Shift up first, the release arrives as "=" although the press was "+". Both have scan code
// 21, and that has to be enough to pair them: matched by key or text, the release would find
// nothing and code 40 would stay down.
TEST_F(KeyboardMonitorTest, ShiftLetGoBeforeTheKeyStillReleasesWhatThePressPlayed) {
    press({Qt::Key_Plus, "+", 21, Qt::ShiftModifier});
    release({Qt::Key_Equal, "=", 21});
    expectHeld({});
    EXPECT_EQ(calculator(CalculatorModel::hp11c()).calls,
              (std::vector<std::string>{"typed down 40", "typed up"}));
    EXPECT_TRUE(target.received.empty());
}

// The model changes after the monitor was built, so it has to be read for each key. On this model
// Shift+F is the digit F, code 16.
TEST_F(KeyboardMonitorTest, PlaysTheModelSelectedWhenTheKeyArrives) {
    settings.setModelID("hp16c");
    press({Qt::Key_F, "F", 41, Qt::ShiftModifier});
    release({Qt::Key_F, "F", 41, Qt::ShiftModifier});
    EXPECT_EQ(calculator(CalculatorModel::hp16c()).calls,
              (std::vector<std::string>{"typed down 16", "typed up"}));
    EXPECT_TRUE(calculator(CalculatorModel::hp11c()).calls.empty());
}

// The faces come up as soon as the model changes, but neither calculator gets a "typed up". The
// release that follows is still swallowed, because its press was, and the widget would otherwise
// see half a stroke.
TEST_F(KeyboardMonitorTest, AReleaseAfterAModelChangeIsSwallowedWithoutACall) {
    press(five);
    settings.setModelID("hp15c");
    expectHeld({});
    release(five);
    EXPECT_EQ(calculator(CalculatorModel::hp11c()).calls,
              std::vector<std::string>{"typed down 28"});
    EXPECT_TRUE(calculator(CalculatorModel::hp15c()).calls.empty());
    EXPECT_TRUE(target.received.empty());
}

// Two keys are down when the other window takes over, so two "typed up" calls are due at once,
// with no release event behind them.
TEST_F(KeyboardMonitorTest, KeysHeldWhenTheWindowLosesTheFocusComeUp) {
    KeyTarget other;
    other.show();
    // The view has to be the active window first, or making the other one active would not take
    // the focus away from it.
    QApplication::setActiveWindow(&view);
    press(one);
    press(two);
    // The releases go to the window that has the focus now.
    QApplication::setActiveWindow(&other);
    expectHeld({});
    EXPECT_EQ(calculator(CalculatorModel::hp11c()).calls,
              (std::vector<std::string>{"typed down 37", "typed down 38", "typed up", "typed up"}));
    // Back in the window, a release of a key let go already changes nothing.
    QApplication::setActiveWindow(&view);
    release(one);
    EXPECT_EQ(calculator(CalculatorModel::hp11c()).calls.size(), 4U);
    EXPECT_TRUE(target.received.empty());
}

// A press, a repeat and a release together give one beep for the unavailable model and none for
// the other. The counter starts from 0 in each round, so the order of the cases doesn't matter.
TEST_F(KeyboardMonitorTest, AKeyForAModelThatCannotRunBeeps) {
    int beeps = 0;
    view.setBeep([&beeps] { ++beeps; });
    calculator(CalculatorModel::hp15c()).available = false;
    struct Case {
        const char* modelID;
        int beeps;
    };
    for (const Case c : {Case{"hp11c", 0}, Case{"hp15c", 1}}) {
        SCOPED_TRACE(c.modelID);
        beeps = 0;
        settings.setModelID(c.modelID);
        press(five);
        // A repeat is no new key.
        press(five, true);
        release(five);
        EXPECT_EQ(beeps, c.beeps);
    }
}

TEST_F(KeyboardMonitorTest, ATypedKeyDismissesTheFirstStartHint) {
    // An empty store stands for a first start, which is when the hint shows.
    MemorySettingsStore empty;
    FirstStartHint hint(empty);
    ASSERT_TRUE(hint.isVisible());
    // Owned by the view it is laid over, like the other child widgets.
    new FirstStartOverlay(hint, &view);
    // As in the application, where the keyboard is watched from after the hint: its filter then
    // sees the key first.
    qApp->removeEventFilter(&monitor);
    qApp->installEventFilter(&monitor);
    press(five);
    release(five);
    // Both effects are wanted from one stroke: the hint goes and the calculator still gets its
    // key.
    EXPECT_FALSE(hint.isVisible());
    EXPECT_EQ(calculator(CalculatorModel::hp11c()).calls,
              (std::vector<std::string>{"typed down 28", "typed up"}));
}

// The label stands beside the key because several cases share the same key and text and differ
// only in their modifiers.
struct PassCase {
    const char* what;
    Key key;
};

// GoogleTest finds this through the parameter's namespace and prints the label in place of the raw
// bytes of the struct.
void PrintTo(const PassCase& c, std::ostream* out) {
    *out << c.what;
}

class KeyboardMonitorPass : public KeyboardMonitorTest,
                            public testing::WithParamInterface<PassCase> {};

// Both halves have to reach the widget, in order and with their text unchanged. Letting only the
// press through would leave the widget with a key that never comes up.
TEST_P(KeyboardMonitorPass, LetsTheKeyThroughUntouched) {
    const Key& key = GetParam().key;
    press(key);
    release(key);
    EXPECT_EQ(target.received, (std::vector<std::string>{std::string("press ") + key.text,
                                                         std::string("release ") + key.text}));
    EXPECT_TRUE(calculator(CalculatorModel::hp11c()).calls.empty());
    expectHeld({});
}

// Most of these keys would play if they came without the modifier: "+" with Shift is code 40 and
// Return is code 36. The case with Control and Shift shows that Shift does not cancel the effect
// of Control. The last two need no modifier to be let through.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardMonitorPass,
    testing::Values(PassCase{"Control", {Qt::Key_5, "5", 14, Qt::ControlModifier}},
                    PassCase{"Alt", {Qt::Key_5, "5", 14, Qt::AltModifier}},
                    PassCase{"Meta", {Qt::Key_5, "5", 14, Qt::MetaModifier}},
                    PassCase{"Control and Shift",
                             {Qt::Key_Plus, "+", 21, Qt::ControlModifier | Qt::ShiftModifier}},
                    PassCase{"Control with Return",
                             {Qt::Key_Return, "\r", 36, Qt::ControlModifier}},
                    PassCase{"a key without a calculator key", {Qt::Key_Q, "q", 24}},
                    PassCase{"Tab", {Qt::Key_Tab, "\t", 23}}));

// The monitor's filter sits on the whole application and so sees these events too; it has to tell
// by the window that they are not for the calculator.
TEST_F(KeyboardMonitorTest, LetsTheKeysOfOtherWindowsThrough) {
    KeyTarget other;
    other.show();
    send(other, QEvent::KeyPress, five);
    send(other, QEvent::KeyRelease, five);
    EXPECT_EQ(other.received, (std::vector<std::string>{"press 5", "release 5"}));
    EXPECT_TRUE(calculator(CalculatorModel::hp11c()).calls.empty());
    expectHeld({});
}

TEST_F(KeyboardMonitorTest, TakesKeysSentToTheWindowItself) {
    // The native window exists because the fixture has shown the view.
    ASSERT_NE(view.windowHandle(), nullptr);
    // Sent to the QWindow and not to a widget. Qt's widget window hands a key on to a widget as a
    // second event, so the single "typed down 36" also shows that one stroke is not played twice.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, 36, 0, 0,
                   QStringLiteral("\r"));
    QApplication::sendEvent(view.windowHandle(), &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, 36, 0, 0,
                 QStringLiteral("\r"));
    QApplication::sendEvent(view.windowHandle(), &up);
    EXPECT_EQ(calculator(CalculatorModel::hp11c()).calls,
              (std::vector<std::string>{"typed down 36", "typed up"}));
}

} // namespace
} // namespace quillet::test
