// The HP-10C's keyboard: prefixes and how they complete or drop, GTO, stepping, the program-mode
// switch, clearing the program, holds, messages, the power key and its combinations, and codes
// that are no key.
#include "KeySequence.h"
#include "core/keys/KeyCode.h"
#include "hp10c/HP10CCodes.h"

#include <array>
#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace quillet::test {
namespace {

using State = HP10C::State;

// Held keys are tested through keyDown and keyUp separately, which needs a KeyCode; the key
// strings spell the same key as 32.
constexpr KeyCode sstKey{32};
// As X in the error table, this makes STO + overflow: once it is in R1, adding it to itself leaves
// the number range.
constexpr const char* maxText = "9.999999999e99";

// A calculator showing nothing special, with X = 5, Y = 3 and no entry.
State calm() {
    // A default engine shows "Pr Error" and spends its first key on clearing it. Starting from
    // dismissed() lets the first key of a test act at once.
    auto state = dismissed();
    state.x = num("5");
    state.y = num("3");
    return state;
}

// pc is the line being shown, so a key recorded now goes into the line after it. The line count
// defaults to the smallest program, which leaves all the data registers free.
State inProgramMode(int pc, int lines = HP10C::minLines) {
    auto state = calm();
    state.programMode = true;
    state.lines = lines;
    state.pc = pc;
    return state;
}

// Every line a program can hold, pressed by the keys its listing names, records exactly that
// line and leaves every other line as it was.
TEST(HP10CKeyboard, EveryOperationIsRecordedByTheKeysOfItsListing) {
    // A new engine for each operation keeps one recorded line from hiding a mistake in the next.
    for (const Op& op : hp10c::allOps()) {
        SCOPED_TRACE(std::string(Op::name(op.code)) + " " + std::to_string(op.payload));
        const State start = inProgramMode(4);
        HP10C engine(start);
        press(engine, {op});
        auto expected = start.program;
        expected[4] = op;
        EXPECT_EQ(engine.state().program, expected);
        EXPECT_EQ(engine.state().pc, 5);
        // In program mode the keys are stored instead of carried out, so even an operation that
        // would change X leaves it at 5.
        EXPECT_EQ(engine.state().x, num("5"));
        EXPECT_FALSE(engine.transient().prefix.has_value());
        EXPECT_FALSE(engine.state().message.has_value());
    }
}

// The second value of a prefix carries what has been typed so far: the code of the arithmetic key
// after STO (40 for +), or the first digit of a line number (1 after GTO 1). It is 0 for the other
// kinds.
struct PendingCase {
    const char* name;
    const char* keys;
    Prefix prefix;
};

TEST(HP10CKeyboard, PrefixKeysWaitForTheirCompletion) {
    static constexpr std::array<PendingCase, 17> cases{{
        {"f", "42", {Prefix::Kind::f, 0}},
        {"a second f keeps it", "42 42", {Prefix::Kind::f, 0}},
        {"FIX", "42 17", {Prefix::Kind::fix, 0}},
        {"SCI", "42 18", {Prefix::Kind::sci, 0}},
        {"ENG", "42 19", {Prefix::Kind::eng, 0}},
        {"STO", "44", {Prefix::Kind::sto, 0}},
        {"STO +", "44 40", {Prefix::Kind::stoArith, 40}},
        {"STO -", "44 30", {Prefix::Kind::stoArith, 30}},
        {"STO ×", "44 20", {Prefix::Kind::stoArith, 20}},
        {"STO ÷", "44 10", {Prefix::Kind::stoArith, 10}},
        {"RCL", "45", {Prefix::Kind::rcl, 0}},
        {"GTO", "22", {Prefix::Kind::gto, 0}},
        {"GTO 1", "22 37", {Prefix::Kind::gtoLine, 1}},
        {"GTO .", "22 48", {Prefix::Kind::gtoDot, 0}},
        {"GTO . 2", "22 48 38", {Prefix::Kind::gtoDotLine, 2}},
        {"f after STO replaces it", "44 42", {Prefix::Kind::f, 0}},
        {"GTO after RCL replaces it", "45 22", {Prefix::Kind::gto, 0}},
    }};
    // Every prefix is tried in both modes, because a prefix has to wait in the same way whether
    // its completed operation will be run or recorded.
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        for (const bool programMode : {false, true}) {
            SCOPED_TRACE(programMode ? "program mode" : "run mode");
            const State start = programMode ? inProgramMode(2) : calm();
            HP10C engine(start);
            tap(engine, testCase.keys);
            EXPECT_EQ(engine.transient().prefix, testCase.prefix);
            // A waiting prefix is found in transient() alone. Comparing the whole state shows that
            // no line was recorded, pc did not move and no entry began before the operation was
            // complete.
            EXPECT_TRUE(engine.state() == start);
        }
    }
}

// r3 and x are the contents expected afterwards, when R3 held 10 and X held 5 before the keys.
struct StoreCase {
    const char* name;
    const char* keys;
    const char* r3;
    const char* x;
};

TEST(HP10CKeyboard, StoreAndRecallCompleteWithARegisterDigit) {
    // The register is the left operand and also receives the result: STO - 3 gives 10 - 5 = 5 and
    // STO ÷ 3 gives 10 / 5 = 2. X keeps its 5 except for RCL, which brings in the 10.
    static constexpr std::array<StoreCase, 6> cases{{
        {"STO 3", "44 39", "5", "5"},
        {"STO + 3 adds X", "44 40 39", "15", "5"},
        {"STO - 3 subtracts X", "44 30 39", "5", "5"},
        {"STO × 3 multiplies by X", "44 20 39", "50", "5"},
        {"STO ÷ 3 divides by X", "44 10 39", "2", "5"},
        {"RCL 3", "45 39", "10", "10"},
    }};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto start = calm();
        start.registers[3] = num("10");
        HP10C engine(start);
        tap(engine, testCase.keys);
        EXPECT_EQ(engine.state().registers[3], num(testCase.r3));
        EXPECT_EQ(engine.state().x, num(testCase.x));
        EXPECT_FALSE(engine.transient().prefix.has_value());
    }
}

TEST(HP10CKeyboard, ShiftedKeysInRunMode) {
    HP10C squared(calm());
    // The second 42 must not cancel the first. If it did, 11 would act as an unshifted key and X
    // would not become 5 × 5 = 25.
    tap(squared, "42 42 11");
    EXPECT_EQ(squared.state().x, num("25"));
    EXPECT_FALSE(squared.transient().prefix.has_value());

    HP10C formatted(calm());
    // SCI takes one more digit after the shifted key, and that digit becomes the number of display
    // digits instead of starting an entry.
    tap(formatted, "42 18 39");
    EXPECT_EQ(formatted.state().displayMode, HP10C::DisplayMode::sci);
    EXPECT_EQ(formatted.state().displayDigits, 3);
}

// The prefix is pressed in full first, then the key that cannot complete it.
struct DroppedCase {
    const char* name;
    const char* prefix;
    const char* key;
};

// A key that does not complete the pending prefix acts exactly as if it had been pressed alone.
TEST(HP10CKeyboard, AKeyThatDoesNotCompleteAPrefixDropsIt) {
    // The rows leave each kind of prefix at a different depth, so a partly typed line number such
    // as GTO 1 or GTO . 1 has to be forgotten as well, not just the first key.
    static constexpr std::array<DroppedCase, 16> cases{{
        {"STO ENTER", "44", "36"},
        {"STO .", "44", "48"},
        {"STO + ENTER", "44 40", "36"},
        {"STO + CHS", "44 40", "16"},
        {"RCL +", "45", "40"},
        {"FIX ENTER", "42 17", "36"},
        {"SCI CHS", "42 18", "16"},
        {"ENG .", "42 19", "48"},
        {"GTO +", "22", "40"},
        {"GTO 1 ENTER", "22 37", "36"},
        {"GTO 1 .", "22 37", "48"},
        {"GTO . .", "22 48", "48"},
        {"GTO . 1 ENTER", "22 48 37", "36"},
        {"f and the code between the rows", "42", "46"},
        {"f and a code outside the keyboard", "42", "99"},
        {"STO and SST", "44", "32"},
    }};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        for (const bool programMode : {false, true}) {
            SCOPED_TRACE(programMode ? "program mode" : "run mode");
            const State start = programMode ? inProgramMode(2) : calm();
            // The expected result comes from a second engine that gets the key without the prefix.
            // The table therefore need not say what each key does in each mode.
            HP10C alone(start);
            tap(alone, testCase.key);
            HP10C dropped(start);
            tap(dropped, testCase.prefix);
            tap(dropped, testCase.key);
            EXPECT_TRUE(dropped.state() == alone.state());
            // The prefix is not part of state(), so it is compared separately. A leftover prefix
            // would otherwise go unnoticed until the next key.
            EXPECT_EQ(dropped.transient().prefix, alone.transient().prefix);
        }
    }
}

struct GotoCase {
    const char* name;
    bool programMode;
    int lines;
    const char* keys;
    int pc;
    bool refused;
    int recorded; // the target of the GTO line recorded as line 4, or -1
};

TEST(HP10CKeyboard, GoToLineForms) {
    // In run mode GTO nn jumps, so the target must lie within the current lines: 12 fails with 9
    // lines and works with 16. In program mode it is recorded, and 12 is accepted even with 9
    // lines, while 85 is refused. GTO . nn jumps in both modes and is checked against the current
    // lines in both.
    static constexpr std::array<GotoCase, 13> cases{{
        {"GTO 05 in run mode", false, 9, "22 47 28", 5, false, -1},
        {"GTO 09, the last line", false, 9, "22 47 19", 9, false, -1},
        {"GTO 12 beyond 9 lines", false, 9, "22 37 38", 3, true, -1},
        {"GTO 12 within 16 lines", false, 16, "22 37 38", 12, false, -1},
        {"GTO 00", false, 9, "22 47 47", 0, false, -1},
        {"GTO 12 is recorded in program mode", true, 9, "22 37 38", 4, false, 12},
        {"GTO 79 is recorded", true, 9, "22 17 19", 4, false, 79},
        {"GTO 85 is refused in program mode", true, 9, "22 18 28", 3, true, -1},
        {"GTO . 05 in run mode", false, 9, "22 48 47 28", 5, false, -1},
        {"GTO . 05 in program mode", true, 9, "22 48 47 28", 5, false, -1},
        {"GTO . 00 in program mode", true, 9, "22 48 47 47", 0, false, -1},
        {"GTO . 12 beyond 9 lines", false, 9, "22 48 37 38", 3, true, -1},
        {"GTO . 12 in program mode", true, 9, "22 48 37 38", 3, true, -1},
    }};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto start = calm();
        start.programMode = testCase.programMode;
        start.lines = testCase.lines;
        start.pc = 3;
        HP10C engine(start);
        tap(engine, testCase.keys);
        EXPECT_EQ(engine.state().pc, testCase.pc);
        // shown() yields an empty text when there is no message, so one comparison covers both
        // outcomes.
        EXPECT_EQ(shown(engine.state().message), testCase.refused ? "Error 4" : "");
        auto program = start.program;
        if (testCase.recorded >= 0) {
            program[3] = op::gto(testCase.recorded);
        }
        EXPECT_EQ(engine.state().program, program);
        EXPECT_FALSE(engine.transient().prefix.has_value());
    }
}

TEST(HP10CKeyboard, GoToLineEndsTheEntryInRunMode) {
    // The three sequences are GTO 03, GTO . 03 and GTO 12. The last is refused for lack of lines,
    // yet it has to end the entry too.
    for (const char* keys : {"22 47 39", "22 48 47 39", "22 37 38"}) {
        SCOPED_TRACE(keys);
        HP10C engine(calm());
        // Typing 1 and 2 leaves an open entry of 12, which must become the plain value of X.
        tap(engine, "37 38");
        tap(engine, keys);
        EXPECT_FALSE(engine.state().entry.has_value());
        EXPECT_EQ(engine.state().x, num("12"));
    }
}

// steppedTo is the line expected right after the key goes down, before its release.
struct StepCase {
    const char* name;
    int pc;
    int lines;
    bool back;
    int steppedTo;
};

TEST(HP10CKeyboard, StepKeysInProgramModeMoveAndWrap) {
    static constexpr std::array<StepCase, 6> cases{{
        {"SST", 3, 9, false, 4},
        {"SST from line 00", 0, 9, false, 1},
        {"SST from the last line wraps to 00", 9, 9, false, 0},
        {"BST", 4, 9, true, 3},
        {"BST from 00 wraps to the last line", 0, 9, true, 9},
        {"BST from 00 with 16 lines", 0, 16, true, 16},
    }};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        HP10C engine(
            withProgram({op::digit(7), op::digit(8)}, inProgramMode(testCase.pc, testCase.lines)));
        if (testCase.back) {
            // SST and BST share one key; a preceding f turns the step backwards.
            tap(engine, "42");
        }
        engine.keyDown(sstKey);
        EXPECT_EQ(engine.state().pc, testCase.steppedTo);
        // Holding the key arms a repeat in the direction of the step, with the full delay to go
        // before it. Releasing the key sets the direction back to 0, which disarms it.
        EXPECT_EQ(engine.transient().repeatDirection, testCase.back ? -1 : 1);
        EXPECT_DOUBLE_EQ(engine.transient().repeatTimer, HP10C::repeatDelay);
        // Run mode uses a hold to show the line. Here the step moves pc itself and sets no hold.
        EXPECT_FALSE(engine.transient().hold.has_value());
        engine.keyUp();
        EXPECT_EQ(engine.transient().repeatDirection, 0);
        // The release must neither step again nor run the line. Running it would put a 7 or an 8
        // into X.
        EXPECT_EQ(engine.state().pc, testCase.steppedTo);
        EXPECT_EQ(engine.state().x, num("5"));
        EXPECT_FALSE(engine.state().entry.has_value());
    }
}

TEST(HP10CKeyboard, SingleStepInRunModeShowsTheLineAndRunsItOnRelease) {
    HP10C engine(withProgram({op::digit(7), op::digit(8), op::divide}, calm()));
    engine.keyDown(sstKey);
    EXPECT_EQ(engine.state().pc, 1);
    EXPECT_EQ(engine.transient().hold, (Hold{Hold::Kind::line, 1}));
    EXPECT_EQ(engine.state().x, num("5"));
    engine.keyUp();
    EXPECT_FALSE(engine.transient().hold.has_value());
    EXPECT_FALSE(engine.transient().pendingSST);
    // The release ran the digit 7, which started an entry and lifted the 5 into Y. pc is now 2,
    // the line that the next press shows and runs.
    EXPECT_EQ(engine.state().x, num("7"));
    EXPECT_EQ(engine.state().pc, 2);
    EXPECT_FALSE(engine.isRunning());

    tap(engine, "32");
    EXPECT_EQ(engine.state().x, num("78"));
    EXPECT_EQ(engine.state().y, num("5"));

    // The line divides by zero once X is cleared: the error shows and pc stays on it.
    tap(engine, "35 32");
    EXPECT_EQ(shown(engine.state().message), "Error 0");
    EXPECT_EQ(engine.state().pc, 3);
}

TEST(HP10CKeyboard, BackStepInRunModeShowsTheLineWithoutRunningIt) {
    auto start = withProgram({op::digit(7), op::digit(8)}, calm());
    start.pc = 2;
    HP10C engine(start);
    tap(engine, "42");
    engine.keyDown(sstKey);
    EXPECT_EQ(engine.state().pc, 1);
    EXPECT_EQ(engine.transient().hold, (Hold{Hold::Kind::line, 1}));
    // In run mode a step back arms no repeat, unlike in program mode, where the direction would be
    // -1.
    EXPECT_EQ(engine.transient().repeatDirection, 0);
    engine.keyUp();
    EXPECT_FALSE(engine.transient().hold.has_value());
    EXPECT_EQ(engine.state().x, num("5"));
    EXPECT_EQ(engine.state().pc, 1);

    tap(engine, "42 32");
    EXPECT_EQ(engine.state().pc, 0);
    tap(engine, "42 32");
    EXPECT_EQ(engine.state().pc, 9);
}

TEST(HP10CKeyboard, ProgramModeSwitchEndsTheEntry) {
    HP10C engine(calm());
    // GTO . 05 sets pc, 37 38 type 12 and 43 switches to program mode. The switch closes the entry
    // but keeps pc at 5.
    tap(engine, "22 48 47 28 37 38 43");
    EXPECT_TRUE(engine.state().programMode);
    EXPECT_EQ(engine.state().pc, 5);
    EXPECT_FALSE(engine.state().entry.has_value());
    EXPECT_EQ(engine.state().x, num("12"));

    tap(engine, "32 43");
    EXPECT_FALSE(engine.state().programMode);
    EXPECT_EQ(engine.state().pc, 0);
    EXPECT_EQ(engine.state().program, State{}.program);
}

TEST(HP10CKeyboard, ClearProgramGivesBackTheRegisters) {
    // 23 lines are 14 more than the smallest program. At one register for each 7 lines, the
    // program holds two registers.
    auto start = withProgram({op::sqrt, op::add}, inProgramMode(12, 23));
    for (int index = 0; index < HP10C::registerCount; ++index) {
        // The values go straight into the state, including the registers that the program has
        // taken, which the STO key could not reach.
        start.registers[index] = Num::fromDouble(index + 1);
    }
    HP10C inRunMode(start);
    // The first 43 leaves program mode. There the same shifted key just sends pc back to 00 and
    // leaves program and line count alone.
    tap(inRunMode, "43 42 33");
    EXPECT_EQ(inRunMode.state().program, start.program);
    EXPECT_EQ(inRunMode.state().lines, 23);
    EXPECT_EQ(inRunMode.state().pc, 0);

    HP10C engine(start);
    tap(engine, "42 33");
    EXPECT_TRUE(engine.state().programMode);
    EXPECT_EQ(engine.state().program, State{}.program);
    EXPECT_EQ(engine.state().lines, HP10C::minLines);
    EXPECT_EQ(engine.state().pc, 0);
    EXPECT_EQ(engine.registersAvailable(), HP10C::registerCount);
    // Clearing hands the registers back with their contents as they stood in the state; it does
    // not set them to zero.
    EXPECT_EQ(engine.state().registers, start.registers);
}

TEST(HP10CKeyboard, ClearProgramEndsTheEntry) {
    HP10C engine(calm());
    // This is run mode, where the clearing key leaves the program alone but still closes the open
    // entry 1.
    tap(engine, "37 42 33");
    EXPECT_FALSE(engine.state().entry.has_value());
    tap(engine, "38");
    // The 2 begins a new number and pushes the 1 into Y. Had the entry stayed open, X would read
    // 12.
    EXPECT_EQ(engine.state().x, num("2"));
    EXPECT_EQ(engine.state().y, num("1"));
}

// An empty hold means that the key shows nothing special in that mode.
struct HoldCase {
    const char* name;
    bool programMode;
    KeyCode key; // after f
    std::optional<Hold> hold;
};

TEST(HP10CKeyboard, HeldDisplaysLastWhileTheKeyIsDown) {
    static constexpr std::array<HoldCase, 4> cases{{
        {"mantissa in run mode", false, KeyCode{35}, Hold{Hold::Kind::mantissa, 0}},
        {"no mantissa in program mode", true, KeyCode{35}, std::nullopt},
        {"memory in run mode", false, KeyCode{43}, Hold{Hold::Kind::mem, 0}},
        {"memory in program mode", true, KeyCode{43}, Hold{Hold::Kind::mem, 0}},
    }};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const State start = testCase.programMode ? inProgramMode(2) : calm();
        HP10C engine(start);
        tap(engine, "42");
        // The key is pressed without being released, because the hold exists just between keyDown
        // and keyUp. tap would be over before it could be seen.
        engine.keyDown(testCase.key);
        EXPECT_EQ(engine.transient().hold, testCase.hold);
        EXPECT_FALSE(engine.transient().prefix.has_value());
        engine.keyUp();
        EXPECT_FALSE(engine.transient().hold.has_value());
        // The shift is used up and the key leaves no trace: f 43 does not switch the mode, and f
        // 35 in program mode is not recorded.
        EXPECT_TRUE(engine.state() == start);
    }
}

TEST(HP10CKeyboard, AKeyWhileAMessageShowsOnlyClearsIt) {
    // The codes mix keys that would type, shift, step, run, clear or switch modes with 99, which
    // is no key. Even 99 must clear the message.
    for (const int key : {37, 36, 42, 22, 32, 43, 31, 35, 99}) {
        SCOPED_TRACE(key);
        for (const bool programMode : {false, true}) {
            SCOPED_TRACE(programMode ? "program mode" : "run mode");
            State start = programMode ? inProgramMode(2) : calm();
            start.message = Message::error(0);
            HP10C engine(start);
            tap(engine, std::to_string(key));
            // The expected state is the start without its message, so any effect of the key beyond
            // that fails the comparison.
            State expected = start;
            expected.message.reset();
            EXPECT_TRUE(engine.state() == expected);
            EXPECT_FALSE(engine.transient().prefix.has_value());
            EXPECT_FALSE(engine.transient().hold.has_value());
            EXPECT_FALSE(engine.isRunning());
        }
    }
    HP10C fresh;
    EXPECT_EQ(shown(fresh.state().message), "Pr Error");
    // The digit 5 is spent on the message, so X stays zero.
    tap(fresh, "28");
    EXPECT_EQ(shown(fresh.state().message), "");
    EXPECT_EQ(fresh.state().x, Num::zero);
}

// lines sets the program's size, which decides how many registers are left for data.
struct KeyboardErrorCase {
    const char* name;
    int lines;
    const char* keys;
    int error;
};

TEST(HP10CKeyboard, EveryErrorNumberFromTheKeyboard) {
    static constexpr std::array<KeyboardErrorCase, 7> cases{{
        {"1/x of zero", 9, "35 15", 0},
        {"STO + overflows", 9, "44 37 44 40 37", 1},
        {"mean without points", 9, "42 47", 2},
        {"Σ+ without R5", 44, "49", 3},
        {"GTO beyond the lines", 9, "22 37 38", 4},
        {"program memory full", 79, "43 22 48 17 19 40", 4},
        {"STO into a register given to the program", 16, "44 19", 5},
    }};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto start = calm();
        start.x = num(maxText);
        start.lines = testCase.lines;
        HP10C engine(start);
        tap(engine, testCase.keys);
        EXPECT_EQ(shown(engine.state().message), "Error " + std::to_string(testCase.error));
        // Any later key has to find the keyboard usable again, so one press must be enough to
        // remove the error.
        tap(engine, "38");
        EXPECT_EQ(shown(engine.state().message), "");
    }
}

TEST(HP10CKeyboard, AnyKeyStopsARunningProgramAndDoesNothingElse) {
    for (const int key : {37, 31, 42, 32, 43, 99}) {
        SCOPED_TRACE(key);
        // The program loops on 1, + and GTO 01 without an end, so if it stops, the key stopped it.
        HP10C engine(withProgram({op::digit(1), op::add, op::gto(1)}, calm()));
        tap(engine, "31");
        ASSERT_TRUE(engine.isRunning());
        engine.advance(ticksPerSecond / 4);
        // The state is copied after the program has run for a quarter of a second, since the
        // program changes it. From here on the key may change nothing but the running itself: no
        // mode switch, no digit, no step.
        const State before = engine.state();
        tap(engine, std::to_string(key));
        EXPECT_FALSE(engine.isRunning());
        EXPECT_TRUE(engine.state() == before);
        EXPECT_FALSE(engine.transient().prefix.has_value());
    }
}

TEST(HP10CKeyboard, TheOnKeySwitchesOffAndOnKeepingTheMemory) {
    auto start = withProgram({op::sqrt}, calm());
    start.registers[2] = num("42");
    HP10C engine(start);
    // This types 12 and then enters program mode, so the power key has a mode to end, while X
    // already holds the finished 12.
    tap(engine, "37 38 43");
    tap(engine, "41");
    EXPECT_FALSE(engine.state().isOn);
    EXPECT_FALSE(engine.state().programMode);
    EXPECT_FALSE(engine.state().entry.has_value());
    // This snapshot is the reference for both later steps: keys pressed while off must leave it as
    // it is, and switching on may change isOn alone.
    const State off = engine.state();
    EXPECT_EQ(off.x, num("12"));
    EXPECT_EQ(off.registers, start.registers);
    EXPECT_EQ(off.program, start.program);

    // Switched off, keys other than ON do nothing.
    tap(engine, "37 42 22 31 32 99");
    EXPECT_TRUE(engine.state() == off);
    EXPECT_FALSE(engine.transient().prefix.has_value());

    tap(engine, "41");
    State on = off;
    on.isOn = true;
    EXPECT_TRUE(engine.state() == on);
    // The first key after switching on acts at once, as no message is there to take it.
    tap(engine, "28");
    EXPECT_EQ(engine.state().x, num("5"));
}

TEST(HP10CKeyboard, SwitchingOffClearsAnErrorButNotALostMemory) {
    auto start = calm();
    start.message = Message::error(4);
    HP10C engine(start);
    // The first 41 switches off and the second on again. The error is gone after that.
    tap(engine, "41 41");
    EXPECT_EQ(shown(engine.state().message), "");

    HP10C fresh;
    // The message about the lost memory survives the same two presses, so the user still sees it
    // after a power cycle.
    tap(fresh, "41 41");
    EXPECT_EQ(shown(fresh.state().message), "Pr Error");
}

// The key is the one pressed while ON is held down.
struct OnCase {
    const char* name;
    KeyCode key;
};

TEST(HP10CKeyboard, KeysHeldWithOn) {
    static constexpr std::array<OnCase, 5> cases{{
        {"× starts the self test", KeyCode::times},
        {"- clears the memory", KeyCode::minus},
        {". swaps point and comma", KeyCode::point},
        {"another key only cycles the power", KeyCode::enter},
        {"a code that is no key only cycles the power", KeyCode{99}},
    }};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Typing 12 in program mode, with an error shown: all of it ends with the power cycle.
        auto start = withProgram({op::sqrt}, calm());
        start.x = num("12");
        // Entry and X agree on 12, so closing the entry leaves X unchanged and the expected state
        // needs no other value there.
        start.entry = Entry{"12", std::nullopt, false, std::nullopt, false, false};
        start.programMode = true;
        start.message = Message::error(2);
        // The combination must end in the same state from either side, switched on, although ON
        // alone would switch a running calculator off.
        for (const bool wasOn : {true, false}) {
            SCOPED_TRACE(wasOn ? "from on" : "from off");
            start.isOn = wasOn;
            HP10C engine(start);
            // A while without keys first, which the combination ends.
            for (int second = 0; second < 100; ++second) {
                // These 100 seconds pass without a key, so that the check for zero idle ticks
                // below has something to reset.
                engine.advance(ticksPerSecond);
            }
            engine.keyDown(KeyCode::on);
            engine.keyDown(testCase.key);
            // One keyUp ends the whole combination, ON included, which is why onHeld must be false
            // after it.
            engine.keyUp();
            EXPECT_FALSE(engine.transient().onHeld);
            EXPECT_EQ(engine.transient().idleTicks, 0);

            HP10C menu(start);
            // pressWithON is the shortcut for the same two presses and must give an equal state.
            menu.pressWithON(testCase.key);
            EXPECT_TRUE(menu.state() == engine.state());

            // The expected state is built from the start: power on, entry, mode and message gone.
            // The key's own effect is added after that.
            State expected = start;
            expected.isOn = true;
            expected.entry.reset();
            expected.programMode = false;
            expected.message.reset();
            if (testCase.key == KeyCode::minus) {
                // Clearing the memory replaces everything with a default state, including its
                // message about the lost memory.
                expected = State{};
            } else if (testCase.key == KeyCode::point) {
                expected.decimalComma = true;
            }
            EXPECT_TRUE(engine.state() == expected);
            EXPECT_EQ(engine.transient().selfTestRemaining.has_value(),
                      testCase.key == KeyCode::times);
            // The self test and the lost-memory message each swallow the next key.
            tap(engine, "31");
            // The run state is examined instead of isRunning(), because isRunning() is true during
            // the self test as well.
            EXPECT_EQ(engine.transient().runState.kind == RunState::Kind::running,
                      testCase.key != KeyCode::times && testCase.key != KeyCode::minus);
        }
    }
}

TEST(HP10CKeyboard, OnStopsAProgramAndTheSelfTest) {
    HP10C engine(withProgram({op::digit(1), op::add, op::gto(1)}, calm()));
    tap(engine, "31");
    // ON stops the program and switches off in the same press, whereas other keys just stop it.
    tap(engine, "41");
    EXPECT_FALSE(engine.isRunning());
    EXPECT_FALSE(engine.state().isOn);

    // The calculator is off here, so the combination has to switch it on before the self test can
    // start.
    engine.pressWithON(KeyCode::times);
    ASSERT_TRUE(engine.isRunning());
    tap(engine, "41");
    EXPECT_FALSE(engine.isRunning());
    EXPECT_FALSE(engine.state().isOn);
}

TEST(HP10CKeyboard, KeysDuringAndAfterTheSelfTest) {
    HP10C engine(calm());
    engine.pressWithON(KeyCode::times);
    // A digit, the shift and R/S are all ignored during the self test: X stays 5 and no prefix is
    // left waiting.
    tap(engine, "37 42 31");
    engine.advance(ticksPerSecond);
    EXPECT_TRUE(engine.transient().selfTestRemaining.has_value());
    EXPECT_EQ(engine.state().x, num("5"));
    EXPECT_FALSE(engine.transient().prefix.has_value());

    // Three more seconds make four in all, by which time the test has finished by itself.
    for (int second = 0; second < 3; ++second) {
        engine.advance(ticksPerSecond);
    }
    EXPECT_FALSE(engine.isRunning());
    EXPECT_TRUE(engine.transient().selfTestDone);
    // The result stays until a key is pressed, and that key is used up. The second 37 is the first
    // one to type a 1.
    tap(engine, "37");
    EXPECT_FALSE(engine.transient().selfTestDone);
    EXPECT_EQ(engine.state().x, num("5"));
    tap(engine, "37");
    EXPECT_EQ(engine.state().x, num("1"));
}

TEST(HP10CKeyboard, CodesThatAreNoKeyDoNothing) {
    // The values cover both ends of int, negative numbers including the code of ON with its sign
    // reversed, numbers on either side of the keyboard's range, and 46, a gap inside it.
    static constexpr std::array<int, 11> codes{INT_MIN, -41, -1, 0,    1,      9,
                                               46,      50,  99, 1000, INT_MAX};
    // The empty prefix tests the code by itself. The others must be dropped by it, including the
    // digit already typed in GTO 1 and GTO . 1.
    static constexpr std::array<const char*, 8> prefixes{"",   "42",    "44",    "44 40",
                                                         "45", "42 17", "22 37", "22 48 37"};
    for (const int code : codes) {
        SCOPED_TRACE(code);
        for (const char* prefix : prefixes) {
            SCOPED_TRACE(prefix);
            for (const bool programMode : {false, true}) {
                const State start = programMode ? inProgramMode(2) : calm();
                HP10C engine(start);
                tap(engine, prefix);
                // The code goes to keyDown directly, without a detour through the text of a key
                // string.
                engine.keyDown(KeyCode{code});
                engine.keyUp();
                EXPECT_TRUE(engine.state() == start);
                EXPECT_FALSE(engine.transient().prefix.has_value());
                EXPECT_FALSE(engine.transient().hold.has_value());
                EXPECT_FALSE(engine.isRunning());
            }
        }
    }
}

TEST(HP10CKeyboard, RunStopStartsTheProgramFromTheKeyboard) {
    // From line 00 the program starts at line 1.
    HP10C engine(withProgram({op::sqrt}, calm()));
    // 3 ENTER leaves 3 in X and Y with the old 5 above them, and R/S then starts the program.
    tap(engine, "39 36 31");
    EXPECT_EQ(engine.transient().runState, RunState::running());
    // No time has been advanced, so no line has run yet and X still holds the 3.
    EXPECT_EQ(engine.transient().runCredit, 0);
    EXPECT_EQ(engine.state().pc, 1);
    EXPECT_FALSE(engine.state().entry.has_value());
    // Starting and stopping leave stack lift off after ENTER.
    tap(engine, "37 38");
    EXPECT_FALSE(engine.isRunning());
    EXPECT_EQ(engine.state().x, num("2"));
    EXPECT_EQ(engine.state().y, num("3"));
    EXPECT_EQ(engine.state().z, num("5"));

    HP10C recording(inProgramMode(2));
    tap(recording, "31");
    EXPECT_FALSE(recording.isRunning());
    EXPECT_EQ(recording.state().program[2], op::runStop);
}

} // namespace
} // namespace quillet::test
