// Copy and paste on the calculator window: Ctrl+C puts the display's number on the clipboard,
// Ctrl+V types the clipboard's number through the key queue or beeps and types nothing, and
// the context menu carries both in the interface language.
#include "app/menus/ClipboardActions.h"

#include "PrivateUserFolders.h"
#include "RecordingCalculator.h"
#include "core/keys/KeyCode.h"
#include "core/keys/Keyboard.h"
#include "core/lcd/DisplayText.h"
#include "core/model/CalculatorModel.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Localization.h"
#include "host/CalculatorBank.h"
#include "host/TestPlatform.h"
#include "support/DisplayMasks.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>
#include <array>
#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::test {
namespace {

// Tells queued keys from direct ones, and shows what the test puts on its display.
class QueueingCalculator : public RecordingCalculator {
public:
    using RecordingCalculator::RecordingCalculator;

    // Makes the protected setDisplay available to the tests, which have no running calculator to
    // produce a display.
    void show(const LCDContent& content) { setDisplay(content); }

protected:
    // Notes the key instead of pressing it, so a paste leaves the display of this calculator
    // unchanged. The prefix distinguishes these calls from keys pressed directly, and a paste that
    // bypassed the queue would not match the expected lists.
    void handleQueueKeyDown(KeyCode code) override {
        calls.push_back("queued " + std::to_string(keyNumber(code)));
    }
    void handleQueueKeyUp() override { calls.emplace_back("queued up"); }
};

// Bar patterns written out by hand.
constexpr uint16_t d1 = 0x06, d2 = 0x5B, d3 = 0x4F, d5 = 0x6D, d0 = 0x3F, letterE = 0x79,
                   letterr = 0x50, lettero = 0x5C;

using test::lcd;

std::string clipboardText() {
    return QGuiApplication::clipboard()->text().toStdString();
}

// The length is passed along because a string_view need not end in a null character.
void setClipboard(std::string_view text) {
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), text.size()));
}

class ClipboardActionsTest : public testing::Test {
protected:
    // Every model gets its recording up front, since recorded() looks them up with at(), which
    // throws for an unknown id. The model is set after the clipboard actions were constructed, so
    // they have to ask for the current one when triggered.
    ClipboardActionsTest() {
        for (const auto& model : CalculatorModel::all()) {
            recording.emplace(model.id, std::make_unique<QueueingCalculator>(model));
        }
        settings.setModelID("hp11c");
    }
    ~ClipboardActionsTest() override { Localization::shared().setLanguage(languageBefore); }

    QueueingCalculator& recorded(const CalculatorModel& model) { return *recording.at(model.id); }

    // The window's action for a shortcut, as a key press in any of its widgets triggers it.
    QAction& shortcut(const QKeySequence& keys) const {
        for (QAction* action : window.actions()) {
            // All three conditions count: an action with the right keys that is disabled, or that
            // works only while one widget has the focus, is treated as not there.
            if (action->shortcuts().contains(keys) &&
                action->shortcutContext() == Qt::WindowShortcut && action->isEnabled()) {
                return *action;
            }
        }
        // The method returns a reference and so cannot report a miss by null. GoogleTest turns the
        // exception into a failure that names the keys.
        throw std::runtime_error("no window shortcut " + keys.toString().toStdString());
    }
    void press(const QKeySequence& keys) const { shortcut(keys).trigger(); }
    void copy() const { press(QKeySequence(Qt::CTRL | Qt::Key_C)); }
    void paste() const { press(QKeySequence(Qt::CTRL | Qt::Key_V)); }

    Language languageBefore = Localization::shared().language();
    PrivateUserFolders folders;
    TestPlatform test;
    AppSettings settings{test.store};
    // Its own, so that the actions read the language they are given, not the shared one.
    Localization localization{test.store};
    CalculatorBank bank{test.platform};
    std::map<std::string, std::unique_ptr<QueueingCalculator>> recording;
    // The HP-10C of the bank instead of its recording, for the tests that read its display.
    bool realHP10C = false;
    QWidget window;
    // The lambda is called for each lookup and reads realHP10C then, so a test can set the flag
    // after the fixture is built. It uses bank, recording and the flag, which are therefore
    // declared above it.
    ClipboardActions clipboard{window, settings, localization,
                               [this](const CalculatorModel& model) -> Calculator& {
                                   if (realHP10C && model == CalculatorModel::hp10c()) {
                                       return bank[model];
                                   }
                                   return recorded(model);
                               }};
};

struct CopyCase {
    const char* why;
    LCDContent content;
    const char* text;
};

TEST_F(ClipboardActionsTest, CtrlCPutsTheDisplaysNumberOnTheClipboard) {
    // Each cell is one position of the display, the first being the sign. In the first case a lone
    // point is the radix, giving "-1.235". In the third the cell with segComma is the radix, so
    // the point after the 1 only groups digits and is dropped: "1235.0". In the second, the blanks
    // and the later middle bar set off the exponent, written as "e-05". An error message is copied
    // as text.
    static constexpr std::array cases = {
        CopyCase{"negative number", lcd({segMiddle, d1 | segPoint, d2, d3, d5}), "-1.235"},
        CopyCase{"mantissa and exponent",
                 lcd({0, d1 | segPoint, d2, d3, 0, 0, 0, 0, segMiddle, d0, d5}), "1.23e-05"},
        CopyCase{"radix comma with an annunciator lit",
                 lcd({0, d1 | segPoint, d2, d3, d5 | segPoint | segComma | segAnnunciator, d0}),
                 "1235.0"},
        CopyCase{"error message", lcd({0, 0, letterE, letterr, letterr, lettero, letterr, 0, d1}),
                 "Error 1"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.why);
        recorded(CalculatorModel::hp11c()).show(tc.content);
        copy();
        EXPECT_EQ(clipboardText(), tc.text);
    }
}

TEST_F(ClipboardActionsTest, CopyingNothingLeavesTheClipboardAsItWas) {
    // The recording starts with a blank display, so the first copy has nothing to take and must
    // not empty the clipboard.
    setClipboard("kept");
    copy();
    EXPECT_EQ(clipboardText(), "kept") << "blank display";

    auto& calculator = recorded(CalculatorModel::hp11c());
    // Puts a valid number on the display, so that only the unavailability can be what stops the
    // second copy.
    calculator.show(lcd({0, d1 | segPoint}));
    calculator.available = false;
    copy();
    EXPECT_EQ(clipboardText(), "kept") << "unavailable calculator";
}

TEST_F(ClipboardActionsTest, CtrlVQueuesEveryKeyOfTheNumberForTheCurrentModel) {
    // The surrounding blanks and the line break are ignored. The number is typed as .0025 with the
    // sign last: 48 is the point, 47 twice the zeros, 38 the 2, 28 the 5 and 16 the change of
    // sign. No exponent key is needed.
    setClipboard("  -2.5e-3\n");
    paste();
    EXPECT_EQ(recorded(CalculatorModel::hp11c()).calls,
              (std::vector<std::string>{"queued 48", "queued up", "queued 47", "queued up",
                                        "queued 47", "queued up", "queued 38", "queued up",
                                        "queued 28", "queued up", "queued 16", "queued up"}));

    // The same actions now serve another model, whose own key numbers apply: the change of sign is
    // 49 here, not 16 as on the HP-11C.
    settings.setModelID("hp16c");
    setClipboard("-5");
    paste();
    EXPECT_EQ(recorded(CalculatorModel::hp16c()).calls,
              (std::vector<std::string>{"queued 28", "queued up", "queued 49", "queued up"}));
}

TEST_F(ClipboardActionsTest, WhatIsNoNumberForTheModelTypesNothing) {
    // In turn: no digits, nothing at all, an exponent of three digits, two points, two signs, and
    // words after a number. A text is refused as a whole; its valid beginning is not typed.
    static constexpr std::array<std::string_view, 6> refused = {"abc",   "",    "1e100",
                                                                "1.2.3", "--1", "1,5 and 2"};
    for (const auto text : refused) {
        SCOPED_TRACE(text);
        setClipboard(text);
        paste();
    }
    setClipboard("1e20");
    settings.setModelID("hp16c");
    paste();
    // The calls only accumulate, so this one check covers all six texts pasted in the loop.
    EXPECT_TRUE(recorded(CalculatorModel::hp11c()).calls.empty());
    EXPECT_TRUE(recorded(CalculatorModel::hp16c()).calls.empty()) << "the HP-16C has no EEX key";

    auto& unavailable = recorded(CalculatorModel::hp16c());
    unavailable.available = false;
    // A number the HP-16C would accept, so that only the unavailability can refuse it.
    setClipboard("5");
    paste();
    EXPECT_TRUE(unavailable.calls.empty()) << "unavailable calculator";
}

TEST_F(ClipboardActionsTest, ThePastedNumberShowsOnTheHP10C) {
    realHP10C = true;
    settings.setModelID("hp10c");
    // The clipboard actions reach this same object through the fixture's lambda, so what they type
    // shows on the display read here.
    Calculator& hp10c = bank[CalculatorModel::hp10c()];
    // The first key only dismisses the message of a fresh start.
    hp10c.keyDown(KeyCode::enter);
    hp10c.keyUp();

    setClipboard("-2.5e-3");
    paste();
    EXPECT_EQ(DisplayText::of(hp10c.display()), "-0.0025");
    hp10c.keyDown(KeyCode::enter);
    hp10c.keyUp();

    // Twelve decimals do not fit on the display, so the number is entered as 1 with the exponent
    // -12. The number before it, -2.5e-3, fits and was typed without one.
    setClipboard("0.000000000001");
    paste();
    EXPECT_EQ(DisplayText::of(hp10c.display()), " 1.      -12");

    // A refused text must leave the number just entered as it is, not even ending or clearing the
    // entry.
    for (const std::string_view text : {"abc", "1e100", ""}) {
        SCOPED_TRACE(text);
        setClipboard(text);
        paste();
        EXPECT_EQ(DisplayText::of(hp10c.display()), " 1.      -12");
    }

    // What is copied reads back as the same number.
    copy();
    EXPECT_EQ(clipboardText(), "1e-12");
    hp10c.keyDown(KeyCode::enter);
    hp10c.keyUp();
    paste();
    EXPECT_EQ(DisplayText::of(hp10c.display()), " 1.      -12");
}

TEST_F(ClipboardActionsTest, CtrlCOnTheHP10CCopiesXInFullNotTheRoundedDisplay) {
    realHP10C = true;
    settings.setModelID("hp10c");
    Calculator& hp10c = bank[CalculatorModel::hp10c()];
    // The first key only dismisses the message of a fresh start.
    for (const KeyCode key : {KeyCode::enter, Keyboard::digit(2), KeyCode::enter,
                              Keyboard::digit(3), KeyCode::divide}) {
        hp10c.keyDown(key);
        hp10c.keyUp();
    }
    // Confirms that the display is rounded to four decimals; otherwise the copied text below would
    // not prove that the digits come from X.
    ASSERT_EQ(DisplayText::of(hp10c.display()), " 0.6667");
    copy();
    EXPECT_EQ(clipboardText(), "0.6666666667");
}

// A paste on the HP-10C starts a new number, whatever the display showed before.
TEST_F(ClipboardActionsTest, APasteOnTheHP10CIsANewNumber) {
    realHP10C = true;
    settings.setModelID("hp10c");
    Calculator& hp10c = bank[CalculatorModel::hp10c()];
    // Presses the key directly, not through the queue that a paste uses, so the test can mix
    // typing and pasting.
    const auto tap = [&hp10c](KeyCode code) {
        hp10c.keyDown(code);
        hp10c.keyUp();
    };

    // "Pr Error" of a fresh start: the paste clears it and enters all of the number.
    setClipboard("25");
    paste();
    EXPECT_EQ(DisplayText::of(hp10c.display()), " 25.");

    // Pasted again, the second number is X and the first Y.
    setClipboard("4");
    paste();
    EXPECT_EQ(DisplayText::of(hp10c.display()), " 4.");
    tap(KeyCode::swap);
    EXPECT_EQ(DisplayText::of(hp10c.display()), " 25.0000");

    // 7, then 3 pasted, then +.
    tap(Keyboard::digit(7));
    setClipboard("3");
    paste();
    tap(KeyCode::plus);
    EXPECT_EQ(DisplayText::of(hp10c.display()), " 10.0000");

    // "Error 0" (1 ÷ 0): the paste clears it and enters all of the number.
    tap(KeyCode::divide);
    tap(Keyboard::digit(0));
    tap(KeyCode::divide);
    ASSERT_EQ(DisplayText::of(hp10c.display()), "  Error 0");
    setClipboard("25");
    paste();
    EXPECT_EQ(DisplayText::of(hp10c.display()), " 25.");

    // Switched off it takes nothing.
    tap(KeyCode::on);
    setClipboard("6");
    paste();
    tap(KeyCode::on);
    EXPECT_EQ(DisplayText::of(hp10c.display()), " 25.0000");
}

struct LoneCommaCase {
    Language language;
    std::vector<std::string> keys;
};

TEST_F(ClipboardActionsTest, ALoneCommaBeforeThreeDigitsIsReadAsTheInterfaceLanguageWritesIt) {
    // English takes the comma as grouping and types 1234 as 37, 38, 39, 27. German takes it as the
    // decimal comma and types 1.234, with the point key 48 after the 1.
    const std::array cases = {
        LoneCommaCase{Language::english,
                      {"queued 37", "queued up", "queued 38", "queued up", "queued 39", "queued up",
                       "queued 27", "queued up"}},
        LoneCommaCase{Language::german,
                      {"queued 37", "queued up", "queued 48", "queued up", "queued 38", "queued up",
                       "queued 39", "queued up", "queued 27", "queued up"}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.language == Language::german ? "German" : "English");
        localization.setLanguage(tc.language);
        // The shared language is set to the opposite one, so actions that read it instead of the
        // localization they were given would type the other case's keys.
        Localization::shared().setLanguage(tc.language == Language::german ? Language::english
                                                                           : Language::german);
        auto& calculator = recorded(CalculatorModel::hp11c());
        // Both cases use the same recording, so the keys of the first must go before the second is
        // compared.
        calculator.calls.clear();
        setClipboard("1,234");
        paste();
        EXPECT_EQ(calculator.calls, tc.keys);
    }
}

struct MenuCase {
    Language language;
    const char* copyTitle;
    const char* pasteTitle;
};

TEST_F(ClipboardActionsTest, TheContextMenuOffersBothInTheInterfaceLanguage) {
    static constexpr std::array cases = {
        MenuCase{Language::english, "Copy display", "Paste number"},
        MenuCase{Language::german, "Anzeige kopieren", "Zahl einf\u00FCgen"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.copyTitle);
        // The titles follow the shared language, unlike the reading of a lone comma, which follows
        // the localization passed to the constructor.
        Localization::shared().setLanguage(tc.language);
        QMenu menu;
        clipboard.addItems(menu);
        const auto actions = menu.actions();
        // Stops the test before the entries are reached by index. The separator is part of what
        // addItems adds, so a menu filled earlier keeps its own entries apart from these.
        ASSERT_EQ(actions.size(), 3);
        EXPECT_TRUE(actions[0]->isSeparator());
        EXPECT_EQ(actions[1]->text().toStdString(), tc.copyTitle);
        EXPECT_EQ(actions[2]->text().toStdString(), tc.pasteTitle);
        EXPECT_EQ(actions[1]->shortcut(), QKeySequence(QKeySequence::Copy));
        EXPECT_EQ(actions[2]->shortcut(), QKeySequence(QKeySequence::Paste));
    }

    // The entries do what the shortcuts do.
    QMenu menu;
    clipboard.addItems(menu);
    // A point with no digits after it is left out of the copied text, so "5." arrives as "5".
    recorded(CalculatorModel::hp11c()).show(lcd({0, d5 | segPoint}));
    menu.actions()[1]->trigger();
    EXPECT_EQ(clipboardText(), "5");
    setClipboard("12");
    menu.actions()[2]->trigger();
    // Holds the keys for 1 and 2 and nothing else, so copying pressed no key on the calculator.
    EXPECT_EQ(recorded(CalculatorModel::hp11c()).calls,
              (std::vector<std::string>{"queued 37", "queued up", "queued 38", "queued up"}));
}

} // namespace
} // namespace quillet::test
