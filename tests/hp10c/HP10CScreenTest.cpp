// What the HP-10C shows for a given state: the number formats, the number being keyed in,
// program lines, messages, holds, the running blink, the self test and the annunciators.
#include "hp10c/HP10CScreen.h"

#include "KeySequence.h"
#include "core/lcd/DisplayText.h"
#include "hp10c/HP10C.h"
#include "hp10c/HP10CCodes.h"
#include "hp10c/OverflowWatch.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace quillet::test {
namespace {

using State = HP10C::State;
using DisplayMode = HP10C::DisplayMode;
using AngleMode = HP10C::AngleMode;

using Transient = HP10C::Transient;

std::string shownText(const HP10C& engine) {
    return DisplayText::of(engine.segments());
}

// What an engine holding state shows with this run state.
LCDContent segmentsOf(const State& state, const Transient& transient) {
    // The state goes through an engine first, so the screen is given what an engine would hold.
    // The transient is passed separately, which lets tests set holds, prefixes and clock readings
    // directly instead of reaching them through keys and time.
    return hp10cScreen(HP10C(state).state(), transient).segments();
}

std::string shownText(const State& state, const Transient& transient) {
    return DisplayText::of(segmentsOf(state, transient));
}

State showingX(const Num& x, DisplayMode mode, int digits, bool decimalComma = false) {
    // dismissed() has no message, which would otherwise cover X.
    State state = dismissed();
    state.x = x;
    state.displayMode = mode;
    state.displayDigits = digits;
    state.decimalComma = decimalComma;
    return state;
}

// One number and its format. x is text that num() parses, and digits is the count given to the
// display mode, which may ask for more digits than the display can hold.
struct NumberCase {
    const char* name;
    DisplayMode mode;
    int digits;
    const char* x;
    bool decimalComma;
    const char* shown;
};

TEST(HP10CScreen, NumbersShowInTheirDisplayMode) {
    using enum HP10C::DisplayMode;
    // FIX gives way to SCI when the number has more than ten integer digits or would round to
    // zero: at FIX 4, 0.00005 still shows as 0.0001 but 0.00001 becomes 1.0000 -05. Integer digits
    // come first, so FIX 9 has room for only seven decimals of 123.456789. ENG takes the next
    // lower multiple of three, so an exponent of -98 becomes -99 and not -96, with 12.0 in front.
    static constexpr std::array cases = {
        NumberCase{"FIX 4 zero", fix, 4, "0", false, " 0.0000"},
        NumberCase{"FIX 0 zero", fix, 0, "0", false, " 0."},
        NumberCase{"FIX 4 groups thousands", fix, 4, "1234.5", false, " 1,234.5000"},
        NumberCase{"FIX 4 radix comma", fix, 4, "1234.5", true, " 1.234,5000"},
        NumberCase{"FIX 0 rounds half up", fix, 0, "1234.5", false, " 1,235."},
        NumberCase{"FIX 2 negative", fix, 2, "-0.005", false, "-0.01"},
        NumberCase{"FIX 8 rounding adds an integer digit", fix, 8, "9.999999999", false,
                   " 10.00000000"},
        NumberCase{"FIX 9 all ten digits", fix, 9, "1.234567891", false, " 1.234567891"},
        NumberCase{"FIX 9 limited by the integer digits", fix, 9, "123.456789", false,
                   " 123.4567890"},
        NumberCase{"FIX 4 ten integer digits", fix, 4, "1234567890", false, " 1,234,567,890."},
        NumberCase{"FIX 4 ten integer digits, radix comma", fix, 4, "1234567890", true,
                   " 1.234.567.890,"},
        NumberCase{"FIX 4 negative with groups", fix, 4, "-9876543.21", false, "-9,876,543.210"},
        NumberCase{"FIX 4 too small for FIX", fix, 4, "0.00001", false, " 1.0000  -05"},
        NumberCase{"FIX 4 small but visible", fix, 4, "0.00005", false, " 0.0001"},
        NumberCase{"FIX 2 rounds to zero", fix, 2, "-0.004", false, "-4.00    -03"},
        NumberCase{"FIX 2 too large for FIX", fix, 2, "12345678900", false, " 1.23     10"},
        NumberCase{"FIX 4 largest value", fix, 4, "9.999999999e99", false, " 9.999999 99"},
        NumberCase{"FIX 4 most negative value", fix, 4, "-9.999999999e99", false, "-9.999999 99"},
        NumberCase{"SCI 2 negative", sci, 2, "-123456", false, "-1.23     05"},
        NumberCase{"SCI 0", sci, 0, "5", false, " 5.       00"},
        NumberCase{"SCI 4 zero", sci, 4, "0", false, " 0.0000   00"},
        NumberCase{"SCI 9 shows seven digits, cut", sci, 9, "1.2345678", false, " 1.234567 00"},
        NumberCase{"SCI 6 rounds", sci, 6, "1.2345678", false, " 1.234568 00"},
        NumberCase{"SCI 3 rounding carries into the exponent", sci, 3, "9.9996", false,
                   " 1.000    01"},
        NumberCase{"SCI 2 negative exponent", sci, 2, "0.00012345", false, " 1.23    -04"},
        NumberCase{"SCI 2 radix comma", sci, 2, "0.00012345", true, " 1,23    -04"},
        NumberCase{"SCI 2 smallest exponent", sci, 2, "1.5e-99", false, " 1.50    -99"},
        NumberCase{"ENG 2 two integer digits", eng, 2, "12345", false, " 12.3     03"},
        NumberCase{"ENG 2 negative exponent", eng, 2, "0.0012", false, " 1.20    -03"},
        NumberCase{"ENG 2 three integer digits", eng, 2, "123456", false, " 123.     03"},
        NumberCase{"ENG 0 keeps its integer digits", eng, 0, "123456", false, " 100.     03"},
        NumberCase{"ENG 4 radix comma", eng, 4, "12345", true, " 12,345   03"},
        NumberCase{"ENG exponent rounds down below -96", eng, 2, "1.2e-98", false, " 12.0    -99"},
        NumberCase{"ENG 9 seven digits", eng, 9, "-123456.789", false, "-123.4567 03"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // SCI and ENG round at the digit count asked for and then cut to the seven mantissa cells.
        // That is why 1.2345678 ends in 7 at SCI 9, where the seventh digit is merely cut, but in
        // 8 at SCI 6, where it is rounded.
        const HP10C engine(
            showingX(num(testCase.x), testCase.mode, testCase.digits, testCase.decimalComma));
        EXPECT_EQ(shownText(engine), testCase.shown);
    }
}

// Checks the bits themselves. Index 0 is the sign, so the digits of 1234.5 start at index 1, and a
// mark belongs to the digit before it.
TEST(HP10CScreen, GroupMarksAndRadixMarkAreDistinctMasks) {
    const uint16_t one = Screen::glyph('1');
    const uint16_t two = Screen::glyph('2');
    const uint16_t four = Screen::glyph('4');
    // A comma is the point plus its tail, so the tail bit alone tells the two marks apart.
    const uint16_t comma = segPoint | segComma;

    // 1,234.5: a point with its tail after the 1, a bare point after the 4.
    const auto plain = HP10C(showingX(num("1234.5"), DisplayMode::fix, 1)).segments();
    EXPECT_EQ(plain.segments[1], one | comma);
    // The digit next to the group mark must carry no mark of its own.
    EXPECT_EQ(plain.segments[2], two);
    EXPECT_EQ(plain.segments[4], four | segPoint);

    // 1.234,5: the marks swap.
    const auto swapped = HP10C(showingX(num("1234.5"), DisplayMode::fix, 1, true)).segments();
    EXPECT_EQ(swapped.segments[1], one | segPoint);
    EXPECT_EQ(swapped.segments[4], four | comma);
}

TEST(HP10CScreen, DisplayRoundingLeavesTheOverflowFlagAlone) {
    // Rounding the largest value to five digits overflows; the flag must come back as it was.
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before);
        const HP10C engine(showingX(Num::max, DisplayMode::sci, 4));
        const OverflowWatch watch;
        if (before) {
            OverflowWatch::raise();
        }
        EXPECT_EQ(shownText(engine), " 9.999999 99");
        EXPECT_EQ(watch.raised(), before);
    }
}

// A Num in form has a ten-digit mantissa read as d.ddddddddd, so a mantissa of 5 with exponent 0
// is worth 5 x 10^-9. Values outside the range show as the largest value with their sign, or as
// zero, and a zero loses its sign and exponent.
TEST(HP10CScreen, ValuesStoredOutOfFormShowAsTheirValue) {
    struct Case {
        const char* name;
        Num x;
        const char* shown;
    };
    // The limits of the integer types are the hard cases. UINT64_MAX has twenty digits, ten more
    // than the form allows, so bringing it into form would raise the exponent by ten, which
    // INT64_MAX has no room for.
    static constexpr std::array cases = {
        Case{"short mantissa", Num{false, 5, 0}, " 5.0000  -09"},
        Case{"negative zero", Num{true, 0, 42}, " 0.0000"},
        Case{"long mantissa far out of range", Num{true, UINT64_MAX, INT64_MAX}, "-9.999999 99"},
        Case{"exponent far below the range", Num{false, 1234567890, INT64_MIN}, " 0.0000"},
        Case{"exponent just out of range", Num{false, 1500000000, 100}, " 9.999999 99"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        State state = dismissed();
        state.x = testCase.x;
        const HP10C engine(state);
        const OverflowWatch watch;
        EXPECT_EQ(shownText(engine), testCase.shown);
        // Showing an out-of-range value must not count as an overflow of the calculation.
        EXPECT_FALSE(watch.raised());
    }
}

// An entry with the fields in their order, the ones not given at their start values.
Entry keyed(std::string digits, std::optional<int> point = std::nullopt, bool negative = false,
            std::optional<int> exponent = std::nullopt, bool exponentNegative = false) {
    // point is the number of digits before the radix mark, so "1234" with 3 reads 123.4, and no
    // value means that no point was typed. An exponent of 0 differs from none: it means EEX was
    // pressed, so the exponent cells show 00.
    return Entry{std::move(digits), point, negative, exponent, exponentNegative, false};
}

struct EntryCase {
    const char* name;
    Entry entry;
    bool decimalComma;
    const char* shown;
};

// The entry is shown without regard to the display mode: 123.4 stays as typed, though X would show
// four decimals. Its sign shows even on an empty entry ("-0."), unlike a stored negative zero.
TEST(HP10CScreen, TheNumberBeingKeyedInShowsAsTyped) {
    // With an exponent the mantissa gets seven cells and is cut, not rounded: 1.234567891 shows as
    // 1.234567. The digits beyond that stay in the entry.
    const std::array cases = {
        EntryCase{"digits and point", keyed("1234", 3), false, " 123.4"},
        EntryCase{"radix mark before a point is typed", keyed("12"), false, " 12."},
        EntryCase{"nothing typed yet", keyed(""), false, " 0."},
        EntryCase{"point typed first", keyed("007", 0), false, " 0.007"},
        EntryCase{"groups while typing", keyed("1234567"), false, " 1,234,567."},
        EntryCase{"groups while typing, radix comma", keyed("1234567"), true, " 1.234.567,"},
        EntryCase{"ten digits", keyed("1234567890"), false, " 1,234,567,890."},
        EntryCase{"negative", keyed("5", std::nullopt, true), false, "-5."},
        EntryCase{"negative zero", keyed("", std::nullopt, true), false, "-0."},
        EntryCase{"EEX with a negative exponent", keyed("1", std::nullopt, false, 5, true), false,
                  " 1.      -05"},
        EntryCase{"EEX with no exponent digit yet", keyed("25", 1, false, 0), false,
                  " 2.5      00"},
        EntryCase{"EEX keeps seven mantissa cells", keyed("1234567891", 1, false, 12), false,
                  " 1.234567 12"},
        EntryCase{"EEX after groups", keyed("1234567", std::nullopt, true, 99), false,
                  "-1,234,567. 99"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        State state = dismissed();
        state.entry = testCase.entry;
        state.decimalComma = testCase.decimalComma;
        EXPECT_EQ(shownText(HP10C(state)), testCase.shown);
    }
}

struct LineCase {
    const char* name;
    Op op;
    const char* shown;
};

TEST(HP10CScreen, ProgramModeListsTheLineAtPc) {
    // A register or digit count is listed as one digit, but the target of a GTO keeps two, so
    // gto(7) ends in 07.
    static constexpr std::array cases = {
        LineCase{"one key", op::add, " 05-     40  PRGM"},
        LineCase{"digit", op::digit(7), " 05-      7  PRGM"},
        LineCase{"register", op::sto(3), " 05-   44 3  PRGM"},
        LineCase{"fills the cells", op::stoAdd(3), " 05-44 40 3  PRGM"},
        LineCase{"shifted", op::lastX, " 05-  42 36  PRGM"},
        LineCase{"shifted digit key", op::degrees, " 05-   42 4  PRGM"},
        LineCase{"digit count", op::fix(2), " 05- 42 7 2  PRGM"},
        LineCase{"line number with its zero", op::gto(7), " 05-  22 07  PRGM"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        State state = dismissed();
        state.programMode = true;
        state.program[4] = testCase.op;
        state.pc = 5;
        EXPECT_EQ(shownText(HP10C(state)), testCase.shown);
    }
}

TEST(HP10CScreen, ProgramModeAtTheTopAndAtTheLastLine) {
    State state = dismissed();
    state.programMode = true;
    // Position 0 is the top, before the first line, so only its number and dash appear and there
    // are no keycodes to list.
    state.pc = 0;
    EXPECT_EQ(shownText(HP10C(state)), " 00-  PRGM");

    state.lines = HP10C::maxLines;
    state.pc = HP10C::maxLines;
    state.program[HP10C::maxLines - 1] = op::xEqualZero;
    EXPECT_EQ(shownText(HP10C(state)), " 79-  42 20  PRGM");
}

TEST(HP10CScreen, EveryOpIsListedByItsOwnKeys) {
    // Distinct program lines must list differently, or a program could not be read back.
    std::set<std::vector<std::string>> seen;
    int ops = 0;
    for (int code = 0; code < Op::codeCount; ++code) {
        const auto opCode = static_cast<Op::Code>(code);
        // maxPayload is the last valid value, not a count, hence <=. A code without a choice of
        // payload still gets its one pass with 0.
        for (int payload = 0; payload <= Op::maxPayload(opCode); ++payload) {
            const Op line{opCode, payload};
            const auto keys = hp10c::keycodes(line);
            SCOPED_TRACE(std::string(Op::name(opCode)) + " " + std::to_string(payload));
            EXPECT_FALSE(keys.empty());
            // insert reports false when the same key list came up before, and the trace above
            // names the op that repeats it.
            EXPECT_TRUE(seen.insert(keys).second);
            ++ops;
        }
    }
    EXPECT_EQ(static_cast<int>(seen.size()), ops);
    // Spot checks of the exact lists: a register op gives three entries, a GTO gives its line as
    // one two-digit entry, and a digit gives itself without a leading zero.
    EXPECT_EQ(hp10c::keycodes(op::stoDivide(9)), (std::vector<std::string>{"44", "10", "9"}));
    EXPECT_EQ(hp10c::keycodes(op::gto(79)), (std::vector<std::string>{"22", "79"}));
    EXPECT_EQ(hp10c::keycodes(op::digit(0)), (std::vector<std::string>{"0"}));
    // A code one past the last is not an op, and the answer is an empty list rather than a
    // failure.
    EXPECT_TRUE(hp10c::keycodes(Op{static_cast<Op::Code>(Op::codeCount), 0}).empty());
}

TEST(HP10CScreen, MessagesStartInTheSecondCell) {
    struct Case {
        Message message;
        const char* shown;
    };
    static constexpr std::array cases = {
        Case{Message::prError(), "  Pr Error"}, Case{Message::error(0), "  Error 0"},
        Case{Message::error(1), "  Error 1"},   Case{Message::error(2), "  Error 2"},
        Case{Message::error(3), "  Error 3"},   Case{Message::error(4), "  Error 4"},
        Case{Message::error(5), "  Error 5"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.shown);
        State state = dismissed();
        state.message = testCase.message;
        const auto segments = HP10C(state).segments();
        EXPECT_EQ(DisplayText::of(segments), testCase.shown);
        // Index 0 is the sign and index 1 the first cell. The text alone shows two blanks, so this
        // pins down that the first cell is really dark.
        EXPECT_EQ(segments.segments[1], 0);
    }
}

TEST(HP10CScreen, AFreshCalculatorShowsPrError) {
    EXPECT_EQ(shownText(HP10C()), "  Pr Error");
}

TEST(HP10CScreen, HeldKeysShowMemoryMantissaAndLine) {
    // The number after Hold::Kind::line is the program line to show. Cases that ask for the memory
    // or the mantissa leave it out.
    struct Case {
        const char* name;
        Hold hold;
        int lines;
        const char* x;
        const char* shown;
    };
    // The register count follows from the lines: 16 lines cost (16 - 9) / 7 = 1 register, and 79
    // lines cost all ten. The mantissa keeps the sign of X but drops its exponent, so
    // 1.234567891e-50 shows the same digits as it would without one.
    static constexpr std::array cases = {
        Case{"memory, fresh", {Hold::Kind::mem}, 9, "0", "  P-09 r-10"},
        Case{"memory, one register taken", {Hold::Kind::mem}, 16, "0", "  P-16 r-09"},
        Case{"memory, all registers taken", {Hold::Kind::mem}, 79, "0", "  P-79 r-00"},
        Case{"mantissa", {Hold::Kind::mantissa}, 9, "-1.5", "-1500000000"},
        Case{"mantissa of a small number",
             {Hold::Kind::mantissa},
             9,
             "1.234567891e-50",
             " 1234567891"},
        Case{"mantissa of zero", {Hold::Kind::mantissa}, 9, "0", " 0000000000"},
        Case{"line in run mode", {Hold::Kind::line, 3}, 9, "0", " 03-     40"},
        Case{"line 00", {Hold::Kind::line, 0}, 9, "0", " 00-"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        State state = dismissed();
        state.lines = testCase.lines;
        state.x = num(testCase.x);
        state.program[2] = op::add;
        Transient transient;
        transient.hold = testCase.hold;
        EXPECT_EQ(shownText(state, transient), testCase.shown);
    }
}

TEST(HP10CScreen, RunningBlinksTwiceASecond) {
    // In ticks of 1/60 s: shown for 18 of every 30.
    struct Case {
        int64_t clockTicks;
        bool shown;
    };
    // The readings sit on both sides of each change, 17 and 18, 29 and 30. Later periods behave
    // the same: 615 is 15 ticks into its period and shown, 624 is 24 ticks in and dark.
    static constexpr std::array cases = {
        Case{0, true},   Case{6, true},  Case{17, true},  Case{18, false},
        Case{29, false}, Case{30, true}, Case{615, true}, Case{624, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.clockTicks);
        State state = dismissed();
        state.angleMode = AngleMode::radians;
        Transient transient;
        transient.runState = RunState::running();
        transient.clockTicks = testCase.clockTicks;
        // The g of "running" has the bars of a 9.
        EXPECT_EQ(shownText(state, transient), testCase.shown ? "  runnin9  RAD" : "  RAD");
    }
}

TEST(HP10CScreen, APausingProgramShowsX) {
    State state = dismissed();
    state.x = num("2.5");
    Transient transient;
    transient.runState = RunState::pausing(0.5);
    // At 24 ticks a running program would be in the dark part of its blink, so seeing X here shows
    // that a pause does not blink.
    transient.clockTicks = 24;
    EXPECT_EQ(shownText(state, transient), " 2.5000");
}

TEST(HP10CScreen, SelfTestBlinksWithoutAnnunciatorsThenLightsEverything) {
    State state = dismissed();
    // Grads and program mode would light three annunciators; they are set so that their absence
    // during the self test means something.
    state.angleMode = AngleMode::grads;
    state.programMode = true;
    Transient transient;
    transient.selfTestRemaining = 2.0;
    transient.clockTicks = 6;
    EXPECT_EQ(shownText(state, transient), "  runnin9");
    transient.clockTicks = 24;
    // In the dark part nothing at all is lit, unlike a running program, which keeps its
    // annunciators.
    EXPECT_EQ(segmentsOf(state, transient), LCDContent::blank);

    // The finished test is a state of its own: the remaining time is gone and selfTestDone selects
    // the picture with everything lit.
    transient.selfTestRemaining.reset();
    transient.selfTestDone = true;
    const auto segments = segmentsOf(state, transient);
    EXPECT_EQ(DisplayText::of(segments), "-8,8,8,8,8,8,8,8,8,8,  USER f g BEGIN G RAD D.MY C PRGM");
    EXPECT_EQ(segments.segments[0], segMiddle);
    EXPECT_EQ(segments.segments[1], Screen::glyph('8') | segPoint | segComma);
    // The sign position has only its bar, and the first cell has no annunciator, so the nine
    // annunciators sit at positions 2 to 10 and are checked from there.
    for (std::size_t position = 2; position < segments.segments.size(); ++position) {
        SCOPED_TRACE(position);
        EXPECT_EQ(segments.segments[position],
                  Screen::glyph('8') | segPoint | segComma | segAnnunciator);
    }
}

TEST(HP10CScreen, SwitchedOffEverySegmentIsDark) {
    State state = dismissed();
    state.isOn = false;
    state.angleMode = AngleMode::radians;
    // A message, an angle mode and a pending prefix would each light something, so a dark display
    // here proves that being off outranks them.
    state.message = Message::prError();
    Transient transient;
    transient.prefix = Prefix{Prefix::Kind::f};
    EXPECT_EQ(segmentsOf(state, transient), LCDContent::blank);
    // The screen must also say that it is blank, beside giving blank segments.
    EXPECT_TRUE(hp10cScreen(HP10C(state).state(), transient).blank);
}

TEST(HP10CScreen, AnnunciatorsShowPrefixAngleModeAndProgramMode) {
    struct Case {
        const char* name;
        std::optional<Prefix> prefix;
        AngleMode angle;
        bool programMode;
        // lit holds display positions, the same numbers that index the segments. Grads light two
        // of them, G at 6 and RAD at 7, which together read as G RAD.
        std::set<int> lit;
        const char* labels;
    };
    using enum Prefix::Kind;
    const std::array cases = {
        Case{"nothing", std::nullopt, AngleMode::degrees, false, {}, " 0.0000"},
        Case{"f", Prefix{f}, AngleMode::degrees, false, {3}, " 0.0000  f"},
        Case{"FIX waiting", Prefix{fix}, AngleMode::degrees, false, {3}, " 0.0000  f"},
        Case{"SCI waiting", Prefix{sci}, AngleMode::degrees, false, {3}, " 0.0000  f"},
        Case{"ENG waiting", Prefix{eng}, AngleMode::degrees, false, {3}, " 0.0000  f"},
        Case{"STO shows nothing", Prefix{sto}, AngleMode::degrees, false, {}, " 0.0000"},
        Case{"GTO shows nothing", Prefix{gtoLine, 2}, AngleMode::degrees, false, {}, " 0.0000"},
        Case{"radians", std::nullopt, AngleMode::radians, false, {7}, " 0.0000  RAD"},
        Case{"grads", std::nullopt, AngleMode::grads, false, {6, 7}, " 0.0000  G RAD"},
        Case{"program mode", std::nullopt, AngleMode::degrees, true, {10}, " 00-  PRGM"},
        Case{"all at once", Prefix{f}, AngleMode::grads, true, {3, 6, 7, 10}, " 00-  f G RAD PRGM"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        State state = dismissed();
        state.angleMode = testCase.angle;
        state.programMode = testCase.programMode;
        Transient transient;
        transient.prefix = testCase.prefix;
        // The positions are checked on the Screen and the labels on the finished segments, so a
        // mix-up in either step is seen.
        EXPECT_EQ(hp10cScreen(HP10C(state).state(), transient).annunciators, testCase.lit);
        EXPECT_EQ(shownText(state, transient), testCase.labels);
    }
}

// Everything is set at once and then taken away from the top down, so each check shows what the
// removed layer was covering.
TEST(HP10CScreen, WhatCoversWhat) {
    State state = dismissed();
    state.programMode = true;
    state.entry = keyed("5");
    state.message = Message::error(4);
    Transient held;
    held.hold = Hold{Hold::Kind::mem};
    // A held key covers the message, the message covers the program line, the program line
    // covers the entry; the annunciators stay.
    EXPECT_EQ(shownText(state, held), "  P-09 r-10  PRGM");
    // The empty braces are a default Transient: nothing held, no prefix and no running program.
    EXPECT_EQ(shownText(state, {}), "  Error 4  PRGM");

    state.message.reset();
    EXPECT_EQ(shownText(state, {}), " 00-  PRGM");
    // Only now does the entry appear; it was there from the start, hidden by the layers above it.
    state.programMode = false;
    EXPECT_EQ(shownText(state, {}), " 5.");

    // A message also covers a running program.
    state.message = Message::error(0);
    Transient running;
    running.runState = RunState::running();
    EXPECT_EQ(shownText(state, running), "  Error 0");
}

TEST(HP10CScreen, ShowingChangesNothing) {
    State state = showingX(num("-123.456"), DisplayMode::eng, 3);
    state.entry = keyed("12", 1, false, 3);
    HP10C engine(state);
    // Brings the clock to 60 + 60 + 60 + 18 = 198 ticks, away from its start value, so that a
    // display that reset it would be noticed.
    for (const int ticks : {60, 60, 60, 18}) {
        engine.advance(ticks);
    }
    tap(engine, "42");
    // These are assertions because the comparison below proves little unless the clock has moved
    // and a prefix is pending.
    ASSERT_EQ(engine.transient().clockTicks, 198);
    ASSERT_EQ(engine.transient().prefix, Prefix{Prefix::Kind::f});
    // auto makes copies here even if the engine returns references. With references, the later
    // checks would compare the engine with itself.
    const auto before = engine.state();
    const auto transientBefore = engine.transient();
    (void)engine.segments();
    EXPECT_EQ(engine.state(), before);
    EXPECT_EQ(engine.transient(), transientBefore);
}

// Cell n lands at index n + 1, since index 0 is the minus sign: cells[9] fills segments[10].
TEST(HP10CScreen, SegmentsOfAScreen) {
    Screen screen;
    screen.minus = true;
    screen.cells[0] = Cell{'E'};
    // A character without a glyph leaves its bars dark but keeps its marks.
    screen.cells[1] = Cell{'x', false, true}; // no bars; a tail always comes with its point
    screen.cells[9] = Cell{'9', true};
    // Only 5 lights anything. The positions 0, 11 and -3 have no annunciator and are ignored
    // instead of writing outside the array.
    screen.annunciators = {0, 5, 11, -3};
    LCDContent expected;
    expected.segments[0] = segMiddle;
    expected.segments[1] = 0x79;
    expected.segments[2] = segPoint | segComma;
    expected.segments[5] = segAnnunciator;
    expected.segments[10] = 0x6F | segPoint;
    EXPECT_EQ(screen.segments(), expected);

    // The blank flag wins over the cells, sign and annunciators, which are still set.
    screen.blank = true;
    EXPECT_EQ(screen.segments(), LCDContent::blank);
}

} // namespace
} // namespace quillet::test
