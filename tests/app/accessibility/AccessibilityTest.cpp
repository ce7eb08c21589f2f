// The calculator as a screen reader sees it, asked through Qt's accessibility interfaces: keys
// are push buttons named by their legends whose press plays the key, the display is a read-only
// label with the display's text, the window and its buttons are named, and every change is
// announced once, a blink never.
#include "PrivateUserFolders.h"
#include "app/accessibility/AccessibleFactory.h"
#include "app/accessibility/AnnouncementBar.h"
#include "app/accessibility/CalculatorAccessibility.h"
#include "app/inspector/InspectorTable.h"
#include "app/inspector/InspectorWindow.h"
#include "app/platform/PhotoAssets.h"
#include "app/view/CalculatorView.h"
#include "app/view/PhotoKey.h"
#include "app/window/CalculatorWindow.h"
#include "app/window/FirstStartOverlay.h"
#include "core/keys/KeyCode.h"
#include "core/keys/Keyboard.h"
#include "core/lcd/DisplayText.h"
#include "core/model/CalculatorModel.h"
#include "core/settings/AppSettings.h"
#include "core/settings/DisplaySettings.h"
#include "core/settings/FirstStartHint.h"
#include "core/settings/Localization.h"
#include "core/settings/MemorySettingsStore.h"
#include "display/KeyLegend.h"
#include "display/LCDView.h"
#include "host/CalculatorSession.h"
#include "host/MicrocodeCalculator.h"
#include "host/TestPlatform.h"
#include "support/ChangedVariable.h"
#include "support/DisplayMasks.h"
#include "support/KeyEchoFirmware.h"

#include <QAccessible>
#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace quillet::test {
namespace {

// What a listener was told: the object, the kind of change and, for a text change, the texts.
struct Heard {
    QObject* object;
    QAccessible::Event type;
    // Both texts stay empty for events other than TextUpdated.
    QString removed;
    QString inserted;

    // Comparing member by member lets a test state a whole sequence of events, order included.
    friend bool operator==(const Heard&, const Heard&) = default;
    // GoogleTest finds this by argument lookup when it prints a failed comparison. It dereferences
    // the object, so the object must still exist at that moment.
    friend void PrintTo(const Heard& heard, std::ostream* out) {
        *out << heard.object->metaObject()->className() << " event " << heard.type << " \""
             << heard.removed.toStdString() << "\" -> \"" << heard.inserted.toStdString() << '"';
    }
};

// Longer than any wait for the blank hold should take; it keeps a fault from hanging the test.
constexpr int holdWaitMilliseconds = 5000;

// Builds a calculator window on a test platform and listens to the accessibility events its view
// sends. Each event goes through the sink to record(), which fills heard_ and said_; heard(),
// said() and announced() hand these lists out and empty them. A test therefore drains what its
// preparation caused before it acts, and then compares only what its own step produced.
class AccessibilityTest : public testing::Test {
protected:
    AccessibilityTest() {
        // Qt keeps an interface once it has been made for an object, so the factory has to be in
        // place before the first query.
        AccessibleFactory::install();
        languageBefore = Localization::shared().language();
        Localization::shared().setLanguage(Language::english);
        // Gives the 11C firmware to run, before the session is built. The 12C gets none here,
        // which the test of the missing ROM hint relies on.
        test.installFirmware(ModelId::hp11c, KeyEchoFirmware::image());
        settings.setModelID("hp10c");
        session = std::make_unique<CalculatorSession>(test.platform, settings);
        bank = &session->bank();
        view =
            new CalculatorView(*session, settings, displaySettings, Localization::shared(), photos);
        window = std::make_unique<CalculatorWindow>(view, displaySettings, Localization::shared(),
                                                    settings);
        // Connected before present(), so events from showing the window are recorded as well.
        view->accessibility().setEventSink([this](QAccessibleEvent& event) { record(event); });
        window->present();
    }

    ~AccessibilityTest() override {
        // The window goes first, while the lists its event sink writes to still exist: heard_ and
        // said_ are declared after it and would otherwise be destroyed before it. It also no
        // longer sees the language being put back.
        window.reset();
        Localization::shared().setLanguage(languageBefore);
    }

    void record(QAccessibleEvent& event) {
        Heard heard{event.object(), event.type(), {}, {}};
        // A show event carries no text, so what is said is read from the bar at the moment the
        // notification appears. Later the bar would only give the latest text.
        if (event.object() == notification() && event.type() == QAccessible::ObjectShow) {
            said_.push_back(view->accessibility().announcements().text());
        }
        if (event.type() == QAccessible::TextUpdated) {
            // The cast relies on Qt's convention that a TextUpdated event is an object of this
            // class; the other event types do not carry these texts.
            const auto& update = static_cast<QAccessibleTextUpdateEvent&>(event);
            heard.removed = update.textRemoved();
            heard.inserted = update.textInserted();
        }
        heard_.push_back(heard);
    }

    // What listeners were told since the last call.
    std::vector<Heard> heard() { return std::exchange(heard_, {}); }
    // What the announcement bar said since the last call.
    std::vector<QString> said() { return std::exchange(said_, {}); }
    QObject* notification() const {
        // The accessor is const, but events and interface queries deal in plain QObject pointers,
        // so the const is dropped to compare them.
        return const_cast<QObject*>(&view->accessibility().announcements().notification());
    }

    // Qt owns the interface it returns, so callers must not delete it. The key is looked up by
    // code in the current view, and its texts are those of the model now chosen.
    QAccessibleInterface* key(KeyCode code) const {
        return QAccessible::queryAccessibleInterface(view->keys().at(code));
    }
    LCDView* lcdView() const { return view->findChild<LCDView*>(); }
    QAccessibleInterface* display() const {
        return QAccessible::queryAccessibleInterface(lcdView());
    }

    // Presses as a screen reader does, through the action interface and not with a mouse event.
    // The ASSERT leaves only this helper when it fails; the calling test carries on.
    static void press(QAccessibleInterface* key) {
        ASSERT_NE(key->actionInterface(), nullptr);
        key->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }

    // Lets the active calculator run for a while.
    void run(double seconds) {
        // Moves the simulated time in steps of 1/60 s, so run(0.2) takes about 12 of them. The
        // clock advances before the timers fire, so that what they run sees the new time.
        for (double passed = 0; passed < seconds; passed += 1.0 / 60) {
            test.clock.advance(1.0 / 60);
            test.timers.fire();
        }
    }

    // The announcements of the display among what was heard: the texts inserted.
    std::vector<QString> announced() {
        std::vector<QString> texts;
        // Empties the whole list, not only the display's entries: a test that needs the other
        // events too must take them with heard() instead. The explicit this-> is needed because
        // the loop variable hides the method.
        for (const Heard& heard : this->heard()) {
            if (heard.object == lcdView() && heard.type == QAccessible::TextUpdated) {
                texts.push_back(heard.inserted);
            }
        }
        return texts;
    }

    bool waitForSteadyBlank() const {
        // The hold of a blank display ends on the real event loop, not on test.clock, so run()
        // cannot be used for it.
        const QDeadlineTimer deadline(holdWaitMilliseconds);
        while (view->accessibility().holdsBlank() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        // Asked once more after the loop, so a hold that ended just as the deadline passed still
        // counts as ended.
        return !view->accessibility().holdsBlank();
    }

    PrivateUserFolders userFolders;
    TestPlatform test;
    // Both settings objects share the platform's store, so they are declared after test and
    // destroyed before it.
    AppSettings settings{test.store};
    DisplaySettings displaySettings{test.store};
    PhotoAssets photos{{}};
    std::unique_ptr<CalculatorSession> session;
    CalculatorBank* bank = nullptr;
    // Handed to the window and not deleted by the fixture; it is not to be used once the window is
    // gone.
    CalculatorView* view;
    std::unique_ptr<CalculatorWindow> window;
    Language languageBefore = Language::automatic;

private:
    std::vector<Heard> heard_;
    std::vector<QString> said_;
};

TEST_F(AccessibilityTest, EveryKeyIsAPushButtonNamedByItsCapAndDescribedByItsFunctions) {
    const std::u8string_view signs = u8"√ˣ⇄↓Σ÷×−+./%←";
    for (const CalculatorModel& model : CalculatorModel::all()) {
        SCOPED_TRACE(model.id);
        // The window stays the same through the loop, so keys that already exist must take on the
        // legends of each model.
        settings.setModelID(model.id);
        for (const KeyLegend& legend : KeyLegend::of(model)) {
            SCOPED_TRACE(legend.code);
            QAccessibleInterface* button = key(legend.code);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->role(), QAccessible::Button);
            EXPECT_FALSE(legend.primary.empty());
            // A name said in words, with no sign a synthesizer would spell out.
            const QString name = button->text(QAccessible::Name);
            EXPECT_FALSE(name.isEmpty());
            for (const QChar sign : QString::fromUtf8(signs.data(), signs.size())) {
                // A name that consists of one character may be a sign itself; in longer names each
                // of the listed signs is refused. "plus" passes, while "x⇄y" would fail.
                EXPECT_FALSE(name.contains(sign) && name.size() > 1) << name.toStdString();
            }
            // One line, naming every shifted function, after the legend where the name is
            // said in words.
            const std::string description = button->text(QAccessible::Description).toStdString();
            // The printed legend opens the description only when the name differs from it: "store"
            // is followed by "STO, ...", while "ENTER" is not said twice.
            if (name.toStdString() != legend.primary) {
                EXPECT_TRUE(description.starts_with(legend.primary)) << description;
            }
            EXPECT_EQ(description.find('\n'), std::string::npos) << description;
            // An empty string stands for a key without that shifted function. The others are
            // searched with the colon in front, so "INT" has to appear as ": INT" and not just
            // somewhere inside another word.
            for (const std::string& function : {legend.f, legend.g}) {
                if (function.empty()) {
                    continue;
                }
                EXPECT_NE(description.find(": " + function), std::string::npos) << description;
            }
            ASSERT_NE(button->actionInterface(), nullptr);
            // Press is the only action offered, so a screen reader has no second one to choose
            // from.
            EXPECT_EQ(button->actionInterface()->actionNames(),
                      QStringList{QAccessibleActionInterface::pressAction()});
        }
    }
}

// One expectation: the model and language to switch to, the key to ask, and the exact name and
// description it must then give.
struct KeyCase {
    const char* model;
    Language language;
    KeyCode code;
    const char* name;
    const char* description;
};

// As the faces are said: the cap in words where it is a sign or an abbreviation, then the cap as
// printed, gold f and blue g, then the computer keys that play the key.
static constexpr std::array keyCases = {
    KeyCase{"hp10c", Language::english, KeyCode::back, "clear x",
            "CLx, f: CLEAR PREFIX, Keyboard: Backspace, Delete"},
    KeyCase{"hp10c", Language::english, KeyCode::enter, "ENTER",
            "f: LSTx, Keyboard: Return, Enter (keypad)"},
    KeyCase{"hp10c", Language::english, KeyCode::plus, "plus", "+, f: \u2192DEG, Keyboard: +"},
    KeyCase{"hp10c", Language::english, KeyCode::sto, "store", "STO, f: INT, Keyboard: s"},
    KeyCase{"hp10c", Language::english, KeyCode{17}, "7", "f: FIX, Keyboard: 7"},
    KeyCase{"hp10c", Language::english, KeyCode{33}, "roll down",
            "R\u2193, f: CLEAR PRGM, Keyboard: d"},
    KeyCase{"hp10c", Language::english, KeyCode{34}, "x exchange y",
            "x\u21C4y, f: CLEAR REG, Keyboard: x"},
    KeyCase{"hp15c", Language::english, KeyCode{11}, "square root of x",
            "\u221Ax, f: A, g: x\u00B2"},
    KeyCase{"hp15c", Language::english, KeyCode{12}, "e to the x", "e\u02E3, f: B, g: LN"},
    KeyCase{"hp15c", Language::german, KeyCode{12}, "e hoch x", "e\u02E3, f: B, g: LN"},
    KeyCase{"hp15c", Language::german, KeyCode::divide, "geteilt durch",
            "\u00F7, f: SOLVE, g: x\u2264y, Tastatur: /"},
    KeyCase{"hp15c", Language::german, KeyCode{33}, "abwärts rollen",
            "R\u2193, f: CLEAR PRGM, g: R\u2191, Tastatur: d"},
    KeyCase{"hp15c", Language::english, KeyCode::g, "g, blue shift", "g, Keyboard: g"},
    KeyCase{"hp12c", Language::english, KeyCode::enter, "ENTER",
            "f: CLEAR PREFIX, g: LSTx, Keyboard: Return, Enter (keypad)"},
};

TEST_F(AccessibilityTest, KeysReadAsTheirFaces) {
    for (const auto& tc : keyCases) {
        SCOPED_TRACE(std::string(tc.model) + " " + std::to_string(keyNumber(tc.code)));
        // Model and language change in the same window from row to row, so the table also covers
        // keys being renamed after they were built, such as key 12 of the 15C going from "e to the
        // x" to "e hoch x".
        settings.setModelID(tc.model);
        Localization::shared().setLanguage(tc.language);
        EXPECT_EQ(key(tc.code)->text(QAccessible::Name).toStdString(), tc.name);
        EXPECT_EQ(key(tc.code)->text(QAccessible::Description).toStdString(), tc.description);
    }
}

TEST_F(AccessibilityTest, AKeyHeldReadsAsPressed) {
    EXPECT_FALSE(key(KeyCode::enter)->state().pressed);
    // Holds the key without the accessibility action; the pressed state must reflect the view's
    // own keys and not just presses by a screen reader.
    view->setKeyboardKeys({KeyCode::enter});
    EXPECT_TRUE(key(KeyCode::enter)->state().pressed);
    EXPECT_FALSE(key(KeyCode::plus)->state().pressed);
}

TEST_F(AccessibilityTest, PressingKeysComputesAndTheDisplayReadsTheResult) {
    // A fresh calculator shows this message. It is trimmed here because the display text keeps its
    // leading blanks, which later comparisons include.
    EXPECT_EQ(display()->text(QAccessible::Name).trimmed(), "Pr Error");
    // The first key only clears the message; then 2 ENTER 3 + gives 5.
    for (const KeyCode code :
         {KeyCode::back, Keyboard::digit(2), KeyCode::enter, Keyboard::digit(3), KeyCode::plus}) {
        press(key(code));
    }
    EXPECT_EQ(display()->text(QAccessible::Name), " 5.0000");
    QAccessibleTextInterface* text = display()->textInterface();
    ASSERT_NE(text, nullptr);
    // In Qt's text interface an end of -1 means up to the end of the text.
    EXPECT_EQ(text->text(0, -1), " 5.0000");
    // The leading blank counts: one blank and the six characters of "5.0000" make 7. With the end
    // offset exclusive, the range 1 to 2 is then the "5".
    EXPECT_EQ(text->characterCount(), 7);
    EXPECT_EQ(text->text(1, 2), "5");
    // Nothing was drained before, so exactly one announcement per key also means that opening the
    // window announced no change of the display.
    EXPECT_EQ(announced(), (std::vector<QString>{" 0.0000", " 2.", " 2.0000", " 3.", " 5.0000"}));
}

TEST_F(AccessibilityTest, APressOnAFirmwareModelGoesThroughItsKeyQueue) {
    settings.setModelID("hp11c");
    // The cast is not checked at run time. It holds because the fixture installed firmware for the
    // 11C, so the bank runs that model as a microcode calculator.
    const auto& calculator =
        static_cast<const MicrocodeCalculator&>((*bank)[CalculatorModel::hp11c()]);
    press(key(KeyCode::enter));
    // The sleeping firmware is woken by the press at once; the release waits until the
    // firmware has had time to read the key.
    EXPECT_TRUE(calculator.nut()->keyDown);
    // The one entry left is the release; the press has already reached the firmware.
    EXPECT_EQ(calculator.keyQueue().size(), 1U);
    // Simulated time is what lets the queue drain: without it the release would stay queued and
    // the key would stay down.
    run(0.2);
    EXPECT_TRUE(calculator.keyQueue().isEmpty());
    EXPECT_FALSE(calculator.nut()->keyDown);
    // Our key echo firmware shows the ENTER key's scan code.
    EXPECT_EQ(display()->text(QAccessible::Name), QString(9, ' ') + "84");
}

TEST_F(AccessibilityTest, TheDisplayIsAReadOnlyLabelOfItsTextThatHoldsTheFocus) {
    QAccessibleInterface* label = display();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->role(), QAccessible::StaticText);
    EXPECT_TRUE(label->state().readOnly);
    // It holds the focus in the active window, where screen readers speak what changes.
    EXPECT_TRUE(label->state().focusable);
    // Activation and focus arrive as events, so they are processed before the focused state is
    // read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(label->state().focused);
    EXPECT_EQ(label->text(QAccessible::Description), "Display");
    // Compared with the text made from the calculator's own display, so the test does not depend
    // on what a fresh start shows.
    EXPECT_EQ(label->text(QAccessible::Name),
              QString::fromStdString(DisplayText::of((*bank)[CalculatorModel::hp10c()].display())));
    ASSERT_NE(label->actionInterface(), nullptr);
    // The action interface exists but is empty, so the label offers nothing to press.
    EXPECT_TRUE(label->actionInterface()->actionNames().isEmpty());
}

TEST_F(AccessibilityTest, AChangedDisplayIsAnnouncedWithItsOldAndNewText) {
    // The first key only clears the "Pr Error" of a fresh start.
    press(key(KeyCode::back));
    // Drops the events of the first key; otherwise the change from "Pr Error" would stand at the
    // front of the list.
    heard();
    press(key(Keyboard::digit(2)));
    // The whole list is compared, so the order counts and nothing may be told twice: first the
    // text change with both texts, then the new name, then the notification of the status bar.
    EXPECT_EQ(heard(), (std::vector<Heard>{{lcdView(), QAccessible::TextUpdated, " 0.0000", " 2."},
                                           {lcdView(), QAccessible::NameChanged, {}, {}},
                                           {notification(), QAccessible::ObjectShow, {}, {}}}));
}

// Orca passes over a label's changes but speaks a notification that appears in a status bar,
// by its name alone, wherever the focus is.
TEST_F(AccessibilityTest, EveryNewReadingIsSaidByANotificationInAStatusBar) {
    QAccessibleInterface* bar =
        QAccessible::queryAccessibleInterface(view->findChild<AnnouncementBar*>());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::StatusBar);
    // Parent and child links are checked in both directions, since a screen reader walks the tree
    // both ways.
    EXPECT_EQ(bar->parent()->object(), view);
    ASSERT_EQ(bar->childCount(), 1);
    QAccessibleInterface* said = bar->child(0);
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->object(), notification());
    EXPECT_EQ(said->role(), QAccessible::Notification);
    EXPECT_EQ(said->parent(), bar);
    EXPECT_EQ(bar->indexOfChild(said), 0);
    EXPECT_FALSE(said->state().invisible);
    // Only the name is spoken, so a description would be text that goes unheard.
    EXPECT_TRUE(said->text(QAccessible::Description).isEmpty());

    // Drops what was said while the window opened. this-> is needed because the local variable
    // said hides the method.
    this->said();
    for (const KeyCode code :
         {KeyCode::back, Keyboard::digit(2), KeyCode::enter, Keyboard::digit(3), KeyCode::plus}) {
        press(key(code));
    }
    // The same five readings as in the text changes of the display, so the two channels agree.
    EXPECT_EQ(this->said(), (std::vector<QString>{" 0.0000", " 2.", " 2.0000", " 3.", " 5.0000"}));
    EXPECT_EQ(said->text(QAccessible::Name), " 5.0000");
}

TEST_F(AccessibilityTest, ADisplayGoneBlankIsSaidInWords) {
    said();
    // Handed straight to the accessibility object, so no calculator has to blank its display for
    // this.
    view->accessibility().showDisplay(LCDContent::blank);
    // A blank is held back at first and said only once it has stayed, so the wait has to come
    // before the check.
    ASSERT_TRUE(waitForSteadyBlank());
    EXPECT_EQ(said(), std::vector<QString>{"display blank"});
    Localization::shared().setLanguage(Language::german);
    // Drops anything the change of language itself made the bar say.
    said();
    // A reading in between makes the second blank a change again. The empty first position and
    // 0x6D in the second one read as " 5", which is said before the blank.
    view->accessibility().showDisplay(lcd({0, 0x6D}));
    view->accessibility().showDisplay(LCDContent::blank);
    ASSERT_TRUE(waitForSteadyBlank());
    EXPECT_EQ(said(), (std::vector<QString>{" 5", "Anzeige leer"}));
}

TEST_F(AccessibilityTest, TheFirstStartHintIsSaidWhenTheWindowBecomesActiveWhileItIsShown) {
    MemorySettingsStore fresh;
    FirstStartHint hint(fresh);
    ASSERT_TRUE(hint.isVisible());
    // Given the view as its parent, so nothing here deletes it.
    new FirstStartOverlay(hint, view);
    const auto activate = [this] {
        // The event is sent by hand, so the test does not depend on a window system activating the
        // window. The event loop then runs once for anything posted in response.
        QEvent activated(QEvent::WindowActivate);
        QCoreApplication::sendEvent(window.get(), &activated);
        QCoreApplication::processEvents();
    };
    said();
    activate();
    // Its two lines as two sentences.
    EXPECT_EQ(said(), std::vector<QString>{"A right-click opens the menu. \u201CPr Error\u201D "
                                           "means that the calculator\u2019s memory was reset; "
                                           "any key clears the message."});
    hint.dismiss();
    // With the hint dismissed, the same activation must stay silent; a hint said at each
    // activation regardless would fail here.
    activate();
    EXPECT_TRUE(said().empty());
}

TEST_F(AccessibilityTest, ABlinkIsNotAnnouncedButABlankThatStaysIs) {
    CalculatorAccessibility& accessibility = view->accessibility();
    // "running", then the display blinked off, with or without an annunciator lit.
    const LCDContent running = lcd({0, 0, 0x50, 0x1C, 0x54, 0x54, 0x10, 0x54, 0x6F});
    const LCDContent off = LCDContent::blank;
    // Only the eleventh position is set, and with nothing but the annunciator bit, so no character
    // shows and the display counts as blank for a reader.
    const LCDContent onlyPrgm = lcd({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, segAnnunciator});
    heard();
    for (const LCDContent& shown : {running, off, running, onlyPrgm, running, off}) {
        accessibility.showDisplay(shown);
        // Checked after each of the six contents: during a blink the last reading stays in force,
        // both as content and as the name of the display.
        EXPECT_EQ(accessibility.steadyDisplay(), running);
        EXPECT_EQ(display()->text(QAccessible::Name), "  running");
    }
    // One announcement for six contents: the returns to "running" are no news either, since the
    // blanks between them were never told.
    EXPECT_EQ(announced(), std::vector<QString>{"  running"});
    // The last content was a blank with nothing after it, so the hold is still going; the wait
    // below lets it run out.
    EXPECT_TRUE(accessibility.holdsBlank());

    ASSERT_TRUE(waitForSteadyBlank());
    EXPECT_EQ(accessibility.steadyDisplay(), off);
    EXPECT_EQ(display()->text(QAccessible::Name), "");
    // The display itself reports an empty text; the words "display blank" are used by the
    // announcement bar alone.
    EXPECT_EQ(announced(), std::vector<QString>{""});
}

TEST_F(AccessibilityTest, ADisplayThatReadsTheSameIsNoNews) {
    CalculatorAccessibility& accessibility = view->accessibility();
    // A blank and a 5 with its point. Shown once and then drained, so the next call is compared
    // with a known reading.
    const LCDContent five = lcd({0, 0x6D | segPoint});
    accessibility.showDisplay(five);
    heard();
    // Bits no character shows do not change what is read.
    LCDContent same = five;
    same.segments[0] = 0x0400;
    accessibility.showDisplay(same);
    EXPECT_TRUE(heard().empty());
    // No event does not mean that the content was ignored: the new bits are taken over as the
    // steady display, only silently.
    EXPECT_EQ(accessibility.steadyDisplay(), same);
}

TEST_F(AccessibilityTest, AModelWithoutItsFirmwareReadsAsTheHintOverItsDisplay) {
    heard();
    settings.setModelID("hp12c");
    // The hint comes in only after the hold of a blank display has ended, so the texts are read
    // after this wait.
    ASSERT_TRUE(waitForSteadyBlank());
    const QString english = "ROM file 12c.obj missing. Right-click \u203A Install ROM file\u2026";
    EXPECT_EQ(display()->text(QAccessible::Name), english);
    EXPECT_EQ(announced(), std::vector<QString>{english});
    // said() was not drained at the start, so only the last entry is compared.
    EXPECT_EQ(said().back(), english);

    // The hint follows the language of the interface, and so does what is read and told.
    Localization::shared().setLanguage(Language::german);
    // The new language starts the same wait again, and only then is the German text in place.
    ASSERT_TRUE(waitForSteadyBlank());
    const QString german =
        "ROM-Datei 12c.obj fehlt. Rechtsklick \u203A ROM-Datei installieren \u2026";
    EXPECT_EQ(display()->text(QAccessible::Name), german);
    // The English hint was taken by the earlier call, so this list holds just the German one.
    EXPECT_EQ(announced(), std::vector<QString>{german});
}

TEST_F(AccessibilityTest, TheWindowIsDescribedByItsModelAndAModelChangeIsTold) {
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window.get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    // The window's name is the program's; the model is told through the description, which is what
    // changes below.
    EXPECT_EQ(frame->text(QAccessible::Name), "Quillet");
    EXPECT_EQ(frame->text(QAccessible::Description), "HP-10C");
    heard();

    settings.setModelID("hp15c");
    EXPECT_EQ(frame->text(QAccessible::Description), "HP-15C");
    EXPECT_EQ(key(KeyCode::g)->text(QAccessible::Name), "g, blue shift");
    // Kept in a variable because heard() empties the list, while the counts below go through it
    // many times.
    const std::vector<Heard> told = heard();
    const auto count = [&](QObject* object, QAccessible::Event type) {
        return std::count_if(told.begin(), told.end(), [&](const Heard& heard) {
            return heard.object == object && heard.type == type;
        });
    };
    // Exactly one: a model change told twice would be read out twice.
    EXPECT_EQ(count(window.get(), QAccessible::DescriptionChanged), 1);
    // Each key code must have both events once, with no exception for keys whose text is alike on
    // the two models.
    for (const KeyCode code : Keyboard::allCodes) {
        SCOPED_TRACE(code);
        EXPECT_EQ(count(view->keys().at(code), QAccessible::NameChanged), 1);
        EXPECT_EQ(count(view->keys().at(code), QAccessible::DescriptionChanged), 1);
    }
}

TEST_F(AccessibilityTest, TheWindowButtonsAreNamedInTheInterfaceLanguageAndPressable) {
    WindowButton& close = window->container().closeButton();
    WindowButton& minimise = window->container().minimiseButton();
    QAccessibleInterface* closeButton = QAccessible::queryAccessibleInterface(&close);
    QAccessibleInterface* minimiseButton = QAccessible::queryAccessibleInterface(&minimise);
    EXPECT_EQ(closeButton->role(), QAccessible::Button);
    EXPECT_EQ(minimiseButton->role(), QAccessible::Button);
    EXPECT_EQ(closeButton->text(QAccessible::Name), "Close");
    EXPECT_EQ(minimiseButton->text(QAccessible::Name), "Minimise");

    heard();
    // The interfaces fetched above are asked again afterwards, so the names must be worked out
    // anew and not kept from the first query.
    Localization::shared().setLanguage(Language::german);
    EXPECT_EQ(closeButton->text(QAccessible::Name), "Schließen");
    EXPECT_EQ(minimiseButton->text(QAccessible::Name), "Minimieren");
    EXPECT_EQ(display()->text(QAccessible::Description), "Anzeige");
    const std::vector<Heard> told = heard();
    for (QObject* renamed : {static_cast<QObject*>(&close), static_cast<QObject*>(&minimise)}) {
        // Searches for the entry and does not compare the whole list, because the same change of
        // language renames other objects too.
        EXPECT_NE(
            std::find(told.begin(), told.end(), Heard{renamed, QAccessible::NameChanged, {}, {}}),
            told.end());
    }

    bool closeRequested = false;
    QObject::connect(&window->container(), &WindowContainerView::closeRequested,
                     [&] { closeRequested = true; });
    ASSERT_NE(closeButton->actionInterface(), nullptr);
    EXPECT_EQ(closeButton->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::pressAction()});
    closeButton->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Read straight after the action with no event loop in between, so the press must raise the
    // signal before doAction() returns.
    EXPECT_TRUE(closeRequested);
}

TEST_F(AccessibilityTest, TheWindowButtonsAreRenamedByTheLocalizationTheViewIsGiven) {
    // The texts follow the process's preferred language, whose change tells nobody; what the
    // view tells a screen reader learns of a new language from its own localization.
    Localization::shared().setLanguage(Language::automatic);
    const ChangedVariable preferred("LANGUAGE", "en");
    Localization own(test.store);
    // A second view and window over the same session, differing from the fixture's in the
    // localization they are given.
    auto* ownView = new CalculatorView(*session, settings, displaySettings, own, photos);
    CalculatorWindow ownWindow(ownView, displaySettings, own, settings);
    std::vector<Heard> told;
    // This view has its own sink; the fixture's record() hears only the fixture's view. The texts
    // are left empty, as a name change has none.
    ownView->accessibility().setEventSink([&told](QAccessibleEvent& event) {
        told.push_back({event.object(), event.type(), {}, {}});
    });
    WindowButton& close = ownWindow.container().closeButton();
    WindowButton& minimise = ownWindow.container().minimiseButton();
    QAccessibleInterface* closeButton = QAccessible::queryAccessibleInterface(&close);
    EXPECT_EQ(closeButton->text(QAccessible::Name), "Close");

    // Alone this only changes what the shared localization reads as the preferred language. The
    // call on own in the next step is the one that makes the view send its events.
    const ChangedVariable german("LANGUAGE", "de");
    own.setLanguage(Language::german);
    EXPECT_EQ(closeButton->text(QAccessible::Name), "Schließen");
    for (QObject* renamed : {static_cast<QObject*>(&close), static_cast<QObject*>(&minimise)}) {
        EXPECT_NE(
            std::find(told.begin(), told.end(), Heard{renamed, QAccessible::NameChanged, {}, {}}),
            told.end());
    }
}

} // namespace
} // namespace quillet::test

namespace quillet::test {
namespace {

TEST(AccessibleMenuTest, AnEntryThatOpensASubmenuIsNamedAsOneAndCountedByItsMenu) {
    AccessibleFactory::install();
    const Language before = Localization::shared().language();
    QMenu menu;
    QAction* plain = menu.addAction(QStringLiteral("Copy display"));
    // The ampersand marks the keyboard shortcut in a Qt menu title and must not show up in the
    // name, which is read as "Speed".
    QMenu* speeds = menu.addMenu(QStringLiteral("Spe&ed"));
    speeds->addAction(QStringLiteral("10\u00D7"));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&menu);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childCount(), 2);

    QAccessibleInterface* entry = list->child(1);
    ASSERT_NE(entry, nullptr);
    // The entry stands for the action in the parent menu; the submenu itself is its only child.
    EXPECT_EQ(entry->object(), speeds->menuAction());
    EXPECT_EQ(entry->role(), QAccessible::MenuItem);
    // A screen reader drops an object whose parent does not count it.
    EXPECT_EQ(list->indexOfChild(entry), 1);
    EXPECT_EQ(entry->parent(), list);
    ASSERT_EQ(entry->childCount(), 1);
    EXPECT_EQ(entry->child(0)->object(), speeds);
    EXPECT_EQ(entry->indexOfChild(entry->child(0)), 0);
    EXPECT_TRUE(entry->state().hasPopup);
    Localization::shared().setLanguage(Language::english);
    // The suffix follows the language at the time of the query: the same interface gives the
    // German word after the switch, without the menu being rebuilt.
    EXPECT_EQ(entry->text(QAccessible::Name), "Speed, submenu");
    Localization::shared().setLanguage(Language::german);
    EXPECT_EQ(entry->text(QAccessible::Name), "Speed, Untermen\u00FC");
    ASSERT_NE(entry->actionInterface(), nullptr);
    // The entry can only open its menu. Offering a press as well would suggest that it does
    // something of its own.
    EXPECT_EQ(entry->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::showMenuAction()});

    // Other entries keep Qt's own interface and their title.
    EXPECT_EQ(list->child(0)->object(), plain);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), "Copy display");
    Localization::shared().setLanguage(before);
}

// The inspector's registers are a table to a screen reader: named columns, and cells that read
// as their texts, a changed value saying so; its buttons are push buttons named by their words.
TEST(AccessibleInspectorTest, TheRegistersAreATableWithColumnHeadersAndNamedCells) {
    AccessibleFactory::install();
    const Language before = Localization::shared().language();
    Localization::shared().setLanguage(Language::english);
    {
        // The block ends the window and its session before the language is put back at the end of
        // the test.
        PrivateUserFolders folders;
        TestPlatform platform;
        MemorySettingsStore settingsStore;
        AppSettings settings{settingsStore};
        settings.setModelID("hp10c");
        CalculatorSession session{platform.platform, settings};
        session.start();
        InspectorWindow window(session, Localization::shared(), platform.timers);
        window.show();
        // The first key clears the message of a fresh start, and the second enters 4. Both come
        // after show() and before refresh(), and the X register then reads as changed.
        for (const KeyCode key : {KeyCode::back, Keyboard::digit(4)}) {
            session.current().keyDown(key);
            session.current().keyUp();
        }
        window.refresh();
        auto& registers =
            const_cast<InspectorTable&>(window.table(InspectorSection::Tab::registers));
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&registers);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->role(), QAccessible::Table);
        QAccessibleTableInterface* cells = table->tableInterface();
        ASSERT_NE(cells, nullptr);
        EXPECT_EQ(cells->rowCount(), registers.rowCount());
        EXPECT_EQ(cells->columnDescription(InspectorTable::nameColumn), "Name");
        EXPECT_EQ(cells->columnDescription(InspectorTable::valueColumn), "Value");
        // X is searched by its name, so the test does not depend on the order of the registers.
        // The loop stops at the first match; -1 remains when there is none and ends the test
        // before a cell is asked for.
        int x = -1;
        for (int row = 0; row < cells->rowCount() && x < 0; ++row) {
            if (cells->cellAt(row, 0)->text(QAccessible::Name) == "X") {
                x = row;
            }
        }
        ASSERT_GE(x, 0);
        QAccessibleInterface* value = cells->cellAt(x, InspectorTable::valueColumn);
        EXPECT_EQ(value->role(), QAccessible::Cell);
        // The 4 just entered, as a mantissa with nine decimals and exponent 0, followed by the
        // word for a changed value.
        EXPECT_EQ(value->text(QAccessible::Name), "4.000000000 E0, changed");
        QAccessibleTableCellInterface* cell = value->tableCellInterface();
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->columnIndex(), InspectorTable::valueColumn);
        EXPECT_EQ(cell->rowIndex(), x);

        const auto buttons = window.findChildren<QToolButton*>();
        const auto stepButton =
            std::ranges::find(buttons, &window.stepAction(), &QToolButton::defaultAction);
        ASSERT_NE(stepButton, buttons.end());
        QAccessibleInterface* step = QAccessible::queryAccessibleInterface(*stepButton);
        EXPECT_EQ(step->role(), QAccessible::Button);
        EXPECT_EQ(step->text(QAccessible::Name), "Step");
    }
    Localization::shared().setLanguage(before);
}

} // namespace
} // namespace quillet::test
