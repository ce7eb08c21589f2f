// The HP-10C's display as a user sees it, driven key by key: typing numbers in every display
// mode, the radix comma, messages and the key that clears them, the held-key displays, program
// mode, a running program, the self test and switching off.
#include "KeySequence.h"
#include "core/keys/KeyCode.h"
#include "core/keys/Keyboard.h"
#include "core/lcd/DisplayText.h"
#include "hp10c/HP10C.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillet::test {
namespace {

// The keys by the label a user reads; digits are typed as themselves.
constexpr std::array<std::pair<std::string_view, KeyCode>, 18> keyNames{{
    {"/", KeyCode{10}},
    {"CHS", KeyCode{16}},
    {"x", KeyCode{20}},
    {"GTO", KeyCode{22}},
    {"EEX", KeyCode{26}},
    {"-", KeyCode{30}},
    {"R/S", KeyCode{31}},
    {"SST", KeyCode{32}},
    {"CLx", KeyCode{35}},
    {"ENTER", KeyCode{36}},
    {"+", KeyCode{40}},
    {"ON", KeyCode{41}},
    {"f", KeyCode{42}},
    {"P/R", KeyCode{43}},
    {"STO", KeyCode{44}},
    {"RCL", KeyCode{45}},
    {".", KeyCode{48}},
    {"SUM+", KeyCode{49}},
}};

// A single digit goes to Keyboard::digit; other names are looked up in keyNames, so the
// one-character "x" or "+" falls through to the table. An unknown name records a failure and
// returns code 0 instead of stopping, so a misspelt key shows up as a failed test with its name.
KeyCode codeOf(std::string_view name) {
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        return Keyboard::digit(name[0] - '0');
    }
    for (const auto& [label, code] : keyNames) {
        if (label == name) {
            return code;
        }
    }
    ADD_FAILURE() << "no key named " << name;
    return KeyCode{0};
}

// Presses and releases each key of a blank-separated list. "ON+k" is key k pressed while ON
// is held down.
void type(HP10C& engine, std::string_view keys) {
    while (!keys.empty()) {
        // find gives npos when no blank is left, and the min turns that into the rest of the list.
        // With "f 7" the first pass takes "f" and drops two characters; the second finds no blank,
        // takes "7" and drops min(2, 1) = 1, because remove_prefix must not go past the end.
        const auto end = std::min(keys.find(' '), keys.size());
        const std::string_view name = keys.substr(0, end);
        keys.remove_prefix(std::min(end + 1, keys.size()));
        // Two blanks in a row give an empty name, which is skipped rather than looked up.
        if (name.empty()) {
            continue;
        }
        if (name.starts_with("ON+")) {
            // ON goes down first and is not released before the second key, which is what makes
            // this a combination and not a press of ON. A plain "ON" lacks the plus sign and takes
            // the other branch.
            engine.keyDown(KeyCode::on);
            engine.keyDown(codeOf(name.substr(3)));
        } else {
            engine.keyDown(codeOf(name));
        }
        // One release ends both forms. Tests that must look at the display while a key is down
        // therefore call keyDown themselves.
        engine.keyUp();
    }
}

std::string shownText(const HP10C& engine) {
    return DisplayText::of(engine.segments());
}

// The keys to type and the text expected after the last release. In shown, the first character is
// the sign position, blank or minus, and lit annunciators follow after two blanks.
struct KeysCase {
    const char* keys;
    const char* shown;
};

void expectShown(const std::vector<KeysCase>& cases) {
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.keys);
        // A new engine for each case keeps modes, stack and radix mark from leaking into the next
        // one.
        HP10C engine(dismissed());
        type(engine, testCase.keys);
        EXPECT_EQ(shownText(engine), testCase.shown);
    }
}

// CHS acts on what is being typed: the mantissa sign, the exponent sign once EEX was pressed, or X
// when no entry is open. So 12 EEX 3 CHS ENTER is 12 x 10^-3 = 0.0120. Leading zeros of an integer
// do not show, and an eleventh digit is dropped.
TEST(HP10CScreenKeys, TypedNumbersAndTheirResults) {
    expectShown({
        {"1 2 3 . 4", " 123.4"},
        {"1 2 3 . 4 ENTER", " 123.4000"},
        {"1 2 3 4 5", " 12,345."},
        {"1 2 3 4 5 ENTER", " 12,345.0000"},
        {"0 0 7", " 7."},
        {". 0 0 7", " 0.007"},
        {"1 2 CHS", "-12."},
        {"1 2 CHS CHS", " 12."},
        {"EEX", " 1.       00"},
        {"1 EEX 5 CHS", " 1.      -05"},
        {"1 EEX 5 CHS ENTER", " 1.0000  -05"},
        {"1 2 EEX 3 CHS ENTER", " 0.0120"},
        {"1 2 3 4 5 6 7 8 9 0 1", " 1,234,567,890."},
        {"1 ENTER 3 /", " 0.3333"},
        {"1 ENTER 3 / CHS", "-0.3333"},
        {"2 ENTER 3 /", " 0.6667"},
    });
}

// After f, the keys 7, 8 and 9 choose FIX, SCI and ENG, and the next digit is the digit count. FIX
// 0 rounds 0.667 to "1.", and 1e99 times 10 stops at the largest value, shown as 9.999999 99.
TEST(HP10CScreenKeys, DisplayModesChosenByKeys) {
    expectShown({
        {"f 7 2 1 ENTER 3 /", " 0.33"},
        {"f 7 9 1 ENTER 3 /", " 0.333333333"},
        {"f 7 0 2 ENTER 3 /", " 1."},
        // The format applies to X once the entry ends, not to the digits being typed.
        {"f 8 2 1 2 3 4 5 6", " 123,456."},
        {"f 8 2 1 2 3 4 5 6 ENTER", " 1.23     05"},
        {"f 8 2 1 2 3 4 5 6 CHS ENTER", "-1.23     05"},
        {"f 9 2 1 2 3 4 5 ENTER", " 12.3     03"},
        {"f 9 2 . 0 0 1 2 ENTER", " 1.20    -03"},
        {"f 8 9 1 ENTER 3 /", " 3.333333-01"},
        {"f 7 4 1 EEX 9 9 ENTER 1 0 x", " 9.999999 99"},
    });
}

// The f stays lit through f 7 or f 8 until the digit count arrives, then goes out as the new
// format takes effect. STO and GTO also wait for more keys but light nothing.
TEST(HP10CScreenKeys, PendingPrefixesLightTheF) {
    expectShown({
        {"f", " 0.0000  f"},
        {"f f", " 0.0000  f"},
        {"f 7", " 0.0000  f"},
        {"f 8", " 0.0000  f"},
        {"f 8 3", " 0.000    00"},
        {"STO", " 0.0000"},
        {"GTO", " 0.0000"},
        {"f 5", " 0.0000  RAD"},
        {"f 6", " 0.0000  G RAD"},
        {"f 6 f 4", " 0.0000"},
    });
}

// The combination is a toggle, so pressing it twice gives the point back. It swaps both marks,
// group and radix, in typed numbers as well as in results.
TEST(HP10CScreenKeys, RadixCommaSwitchedWithOnAndPoint) {
    expectShown({
        {"ON+. 1 2 3 4 . 5", " 1.234,5"},
        {"ON+. 1 2 3 4 . 5 ENTER", " 1.234,5000"},
        {"ON+. 1 2 3 4 5 6 7", " 1.234.567,"},
        {"ON+. f 8 2 1 2 3 4 5 6 ENTER", " 1,23     05"},
        {"ON+. ON+. 1 2 3 4 . 5", " 1,234.5"},
    });
}

TEST(HP10CScreenKeys, MessagesAndTheKeyThatClearsThem) {
    // Each message is cleared by the next key, which does nothing else.
    struct Case {
        const char* keys;
        const char* message;
        const char* afterAKey;
        // The key 7 is typed twice. If the first one did more than clear the message, this text
        // would be 77 instead of 7.
        const char* afterTheNextKey;
    };
    // X survives the error: dividing by zero leaves the 0 in X, and the overflow in register 1
    // (9e99 + 9e99) leaves 9e99. GTO 12 fails because the program has only nine lines.
    static constexpr std::array cases = {
        Case{"1 ENTER 0 /", "  Error 0", " 0.0000", " 7."},
        Case{"9 EEX 9 9 STO 1 STO + 1", "  Error 1", " 9.0000   99", " 7."},
        Case{"f 0", "  Error 2", " 0.0000", " 7."},
        Case{"GTO 1 2", "  Error 4", " 0.0000", " 7."},
        Case{"f 5 1 ENTER 0 /", "  Error 0  RAD", " 0.0000  RAD", " 7.  RAD"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.keys);
        HP10C engine(dismissed());
        type(engine, testCase.keys);
        EXPECT_EQ(shownText(engine), testCase.message);
        type(engine, "7");
        EXPECT_EQ(shownText(engine), testCase.afterAKey);
        type(engine, "7");
        EXPECT_EQ(shownText(engine), testCase.afterTheNextKey);
    }
}

TEST(HP10CScreenKeys, ErrorsOfAProgramThatTookRegisters) {
    HP10C engine(dismissed());
    type(engine, "P/R");
    // Nine lines leave all ten registers free, and each further seven cost one. 44 lines therefore
    // cost (44 - 9) / 7 = 5 registers, which leaves 0 to 4.
    for (int line = 0; line < 44; ++line) {
        type(engine, "1");
    }
    type(engine, "P/R RCL 9");
    EXPECT_EQ(shownText(engine), "  Error 5");
    // CLx is used up by clearing Error 5; without it, SUM+ would only clear the message and never
    // run. The sums need a register that is gone, which has its own error number.
    type(engine, "CLx SUM+");
    EXPECT_EQ(shownText(engine), "  Error 3");
}

// The only test here that starts from a default engine instead of dismissed(), because the message
// of a fresh memory is its subject. The first 5 is swallowed by that message, so X still shows
// zero.
TEST(HP10CScreenKeys, AFreshCalculatorShowsPrErrorUntilAKey) {
    HP10C engine;
    EXPECT_EQ(shownText(engine), "  Pr Error");
    type(engine, "5");
    EXPECT_EQ(shownText(engine), " 0.0000");

    // Clearing the memory brings it back.
    type(engine, "5 ENTER ON+-");
    EXPECT_EQ(shownText(engine), "  Pr Error");
    type(engine, "ENTER");
    EXPECT_EQ(shownText(engine), " 0.0000");
}

TEST(HP10CScreenKeys, HeldKeysShowWhileDown) {
    HP10C engine(dismissed());
    type(engine, "2 ENTER 3 / f");
    // Pressed without type(), which would release the key before the display could be read. After
    // f this key shows the ten mantissa digits, with no radix mark or exponent, until it is let
    // go.
    engine.keyDown(codeOf("CLx"));
    EXPECT_EQ(shownText(engine), " 6666666667");
    engine.keyUp();
    EXPECT_EQ(shownText(engine), " 0.6667");

    type(engine, "f");
    engine.keyDown(codeOf("P/R"));
    EXPECT_EQ(shownText(engine), "  P-09 r-10");
    engine.keyUp();
    EXPECT_EQ(shownText(engine), " 0.6667");
}

TEST(HP10CScreenKeys, MemoryDisplayFollowsTheProgramSize) {
    HP10C engine(dismissed());
    type(engine, "P/R");
    // recorded is the total number of lines so far, not the number to add, since the steps share
    // one engine.
    struct Step {
        int recorded;
        const char* memory;
    };
    static constexpr std::array steps = {
        Step{9, "  P-09 r-10  PRGM"},
        Step{10, "  P-16 r-09  PRGM"},
        Step{17, "  P-23 r-08  PRGM"},
    };
    int recorded = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.recorded);
        // Types only the missing lines: 9, then 1, then 7. The tenth line no longer fits in nine,
        // so a register is turned into seven lines (P-16 r-09), and the seventeenth takes the next
        // one (P-23 r-08).
        for (; recorded < step.recorded; ++recorded) {
            type(engine, "+");
        }
        type(engine, "f");
        engine.keyDown(codeOf("P/R"));
        EXPECT_EQ(shownText(engine), step.memory);
        engine.keyUp();
    }
}

TEST(HP10CScreenKeys, ProgramModeShowsEachRecordedLine) {
    HP10C engine(dismissed());
    type(engine, "P/R");
    EXPECT_EQ(shownText(engine), " 00-  PRGM");
    struct Step {
        const char* keys;
        const char* shown;
    };
    static constexpr std::array steps = {
        Step{"1", " 01-      1  PRGM"},         Step{"+", " 02-     40  PRGM"},
        Step{"STO + 3", " 03-44 40 3  PRGM"},   Step{"f 7 2", " 04- 42 7 2  PRGM"},
        Step{"GTO 0 1", " 05-  22 01  PRGM"},   Step{"f", " 05-  22 01  f PRGM"},
        Step{"SST", " 04- 42 7 2  PRGM"},       Step{"SST SST", " 06-  22 00  PRGM"},
        Step{"GTO . 0 2", " 02-     40  PRGM"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.keys);
        type(engine, step.keys);
        EXPECT_EQ(shownText(engine), step.shown);
    }
    type(engine, "P/R");
    EXPECT_EQ(shownText(engine), " 0.0000");

    // A single step in run mode shows the line while the key is down, then its result.
    engine.keyDown(codeOf("SST"));
    EXPECT_EQ(shownText(engine), " 01-      1");
    engine.keyUp();
    EXPECT_EQ(shownText(engine), " 1.");
}

TEST(HP10CScreenKeys, ARunningProgramBlinksUntilAKeyStopsIt) {
    HP10C engine(dismissed());
    type(engine, "P/R 1 + GTO 0 1 P/R R/S");
    // The g of "running" has the bars of a 9.
    EXPECT_EQ(shownText(engine), "  runnin9");
    engine.advance(ticksPerSecond / 10);
    EXPECT_EQ(shownText(engine), "  runnin9");
    // The clock stands at 6 + 15 = 21 ticks of 1/60 s, in the dark part of the blink (18 to 29).
    // The next 12 ticks bring it to 33, three into the following period, so the word is back.
    engine.advance(ticksPerSecond / 4);
    EXPECT_EQ(shownText(engine), "");
    engine.advance(ticksPerSecond / 5);
    EXPECT_EQ(shownText(engine), "  runnin9");
    // Lines ran at 0.1 to 0.5 s: 1, +, GTO 01, 1, +.
    type(engine, "R/S");
    // The loop adds 1 to X on each pass and has passed the + twice by 0.55 s, so stopping it shows
    // 2.
    EXPECT_EQ(shownText(engine), " 2.0000");
}

TEST(HP10CScreenKeys, SelfTestThenAnyKey) {
    HP10C engine(dismissed());
    // Radians are set first so that the test can see RAD hidden while the self test runs and
    // restored afterwards.
    type(engine, "f 5 ON+x");
    EXPECT_EQ(shownText(engine), "  runnin9");
    engine.advance(ticksPerSecond * 2 / 5);
    EXPECT_EQ(shownText(engine), "");
    // Four more seconds carry the self test past its end, to the picture with everything lit.
    for (int second = 0; second < 4; ++second) {
        engine.advance(ticksPerSecond);
    }
    EXPECT_EQ(shownText(engine), "-8,8,8,8,8,8,8,8,8,8,  USER f g BEGIN G RAD D.MY C PRGM");
    type(engine, "5");
    EXPECT_EQ(shownText(engine), " 0.0000  RAD");
}

TEST(HP10CScreenKeys, OnSwitchesTheDisplayOffAndBack) {
    HP10C engine(dismissed());
    type(engine, "f 5 1 2 ENTER ON");
    // Compares the raw segments, so an annunciator or bar left on would be caught.
    EXPECT_EQ(engine.segments(), LCDContent::blank);
    type(engine, "5");
    EXPECT_EQ(engine.segments(), LCDContent::blank);
    // The 5 pressed while off is ignored, and X and the angle mode survive being switched off.
    type(engine, "ON");
    EXPECT_EQ(shownText(engine), " 12.0000  RAD");
}

} // namespace
} // namespace quillet::test
