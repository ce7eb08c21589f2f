/*
 * Builds HP10C engines from prepared states and checks what they make of them: values in range
 * come back unchanged, bad counters, lists, entries, program lines and modes are repaired, and
 * stored numbers are left alone. An engine holds a persisted State, set through the constructor or
 * setState, and a Transient with keys, timers and the run state. Restoring and switching off both
 * reduce the Transient to what restarted() returns. sampleState() and disturbed() supply values
 * away from the defaults, so that a lost or leftover field shows up in a comparison, and
 * runningEngine() supplies an engine in the middle of a program.
 */
#include "core/keys/KeyCode.h"
#include "hp10c/HP10C.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillet {
namespace {

using State = HP10C::State;

// GTO 00 marks an unused program slot. It is also what a line that cannot be restored turns into.
constexpr Op emptyLine{Op::Code::gto, 0};

// A state that differs from the default in every persisted field.
State sampleState() {
    // Values here must stay within the restore limits, or ValidStateIsTakenAsItIs would compare
    // against a repaired copy. A new persisted field needs a non-default value here, or losing it
    // on restore would go unnoticed.
    State state;
    // A mantissa of ten digits has its point after the first, so 1234567890 with exponent 2 is
    // 123.456789, and y below is -0.005.
    state.x = Num{false, 1234567890, 2};
    state.y = Num{true, 5000000000, -3};
    state.z = Num{false, 1000000000, 0};
    state.t = Num{false, 9999999999, 99};
    state.lastX = Num{true, 2000000000, 1};
    // Mantissa and exponent both depend on the index, so registers restored in the wrong order
    // compare unequal.
    for (int index = 0; index < HP10C::registerCount; ++index) {
        state.registers[index] = Num{false, 1000000000ULL + index, index};
    }
    state.program[0] = Op{Op::Code::sto, 3};
    state.program[1] = Op{Op::Code::add, 0};
    state.program[78] = Op{Op::Code::gto, 79};
    state.lines = 23;
    state.pc = 2;
    state.displayMode = HP10C::DisplayMode::sci;
    state.displayDigits = 7;
    state.angleMode = HP10C::AngleMode::grads;
    state.decimalComma = true;
    state.stackLift = false;
    // The point position 1 lies within the two digits and the exponent 5 within 0 to 99, so a
    // restore changes neither.
    state.entry = Entry{"12", 1, true, 5, true, true};
    state.programMode = true;
    state.isOn = false;
    state.message = Message::error(4);
    return state;
}

// Every transient field away from its start value.
HP10C::Transient disturbed() {
    // A field left at its default here could not show whether restarted() resets it. A new
    // transient field therefore needs a value of its own.
    HP10C::Transient transient;
    transient.prefix = Prefix{Prefix::Kind::gtoLine, 3};
    transient.hold = Hold{Hold::Kind::line, 5};
    transient.runState = RunState::pausing(0.5);
    transient.runCredit = 0.25;
    transient.pendingSST = true;
    transient.repeatDirection = -1;
    transient.repeatTimer = 0.3;
    transient.selfTestRemaining = 2.0;
    transient.selfTestDone = true;
    transient.onHeld = true;
    transient.idleTicks = 12;
    transient.clockTicks = 34;
    return transient;
}

// What a restore or a power-off leaves of disturbed(): the real key and time go on, the rest
// starts afresh.
HP10C::Transient restartedFromDisturbed() {
    // Starts from a default Transient rather than from disturbed(), so a field not named here is
    // expected to be reset. The three values must match those in disturbed().
    HP10C::Transient transient;
    transient.onHeld = true;
    transient.idleTicks = 12;
    transient.clockTicks = 34;
    return transient;
}

TEST(HP10CStateTest, FreshEngineIsTheDefaultStateShowingPrError) {
    const HP10C engine;
    EXPECT_EQ(engine.state(), State{});
    EXPECT_EQ(engine.state().message, Message::prError());
    EXPECT_EQ(State{}.message, Message::prError());
    EXPECT_EQ(engine.state().program[0], emptyLine);
    EXPECT_EQ(engine.state().program[78], emptyLine);
    EXPECT_EQ(engine.state().lines, 9);
    EXPECT_EQ(engine.state().displayDigits, 4);
    EXPECT_TRUE(engine.state().stackLift);
    EXPECT_TRUE(engine.state().isOn);
    EXPECT_EQ(engine.transient(), HP10C::Transient{});
    EXPECT_FALSE(engine.isRunning());
}

// The constructor applies the same kind of repair as the tests below exercise; this one guards
// against it touching values that are in range.
TEST(HP10CStateTest, ValidStateIsTakenAsItIs) {
    const auto state = sampleState();
    const HP10C engine(state);
    EXPECT_EQ(engine.state(), state);
}

// Lines are held to 9 to 79, pc to 0 up to the line count, and digits to 0 to 9. The line count
// has to be settled before pc: with 100 lines and pc 120, limiting pc by the raw count would leave
// 100 instead of 79.
TEST(HP10CStateTest, SetterClampsCounters) {
    struct Case {
        int lines, pc, displayDigits;
        int expectedLines, expectedPc, expectedDigits;
    };
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
    // negating it would give a wider type.
    static constexpr std::array cases{
        Case{100, 120, 4, 79, 79, 4},
        Case{3, 0, 4, 9, 0, 4},
        Case{9, 10, 4, 9, 9, 4},
        Case{40, -5, 4, 40, 0, 4},
        Case{-2147483647 - 1, 2147483647, 4, 9, 9, 4},
        Case{9, 0, -1, 9, 0, 0},
        Case{9, 0, 10, 9, 0, 9},
        Case{79, 79, 9, 79, 79, 9},
        Case{9, 0, 0, 9, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "lines " << c.lines << " pc " << c.pc << " digits " << c.displayDigits);
        State state;
        state.lines = c.lines;
        state.pc = c.pc;
        state.displayDigits = c.displayDigits;
        HP10C engine;
        engine.setState(state);
        EXPECT_EQ(engine.state().lines, c.expectedLines);
        EXPECT_EQ(engine.state().pc, c.expectedPc);
        EXPECT_EQ(engine.state().displayDigits, c.expectedDigits);
    }
}

// A list of the wrong length is replaced as a whole, neither padded nor cut: nine stored registers
// come back as zeros, not as nine values and a zero. The two lists are judged separately, so 12
// registers with 79 slots lose the registers but keep the program.
TEST(HP10CStateTest, ListsOfTheWrongLengthAreReplaced) {
    struct Case {
        std::size_t registers, program;
    };
    static constexpr std::array cases{Case{12, 79}, Case{9, 79},  Case{0, 79},
                                      Case{10, 80}, Case{10, 78}, Case{10, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.registers << " registers, " << c.program << " program slots");
        State state;
        state.registers.assign(c.registers, Num{false, 5000000000, 0});
        // STO 1 is a valid line, so a slot that comes back empty was replaced for the length of
        // its list and not for its payload.
        state.program.assign(c.program, Op{Op::Code::sto, 1});
        const HP10C engine(state);
        // The stored list is indexed only when it had ten entries; a shorter one would be read
        // past its end.
        for (std::size_t index = 0; index < engine.state().registers.size(); ++index) {
            EXPECT_EQ(engine.state().registers[index],
                      c.registers == 10 ? state.registers[index] : Num::zero);
        }
        const Op expectedLine = c.program == 79 ? Op{Op::Code::sto, 1} : emptyLine;
        for (const auto& line : engine.state().program) {
            EXPECT_EQ(line, expectedLine);
        }
    }
}

// Unlike counters, numbers pass through a restore unchanged, even a negative zero with exponent 5
// or a two-digit mantissa with exponent 1000. Arithmetic must therefore cope with such values.
TEST(HP10CStateTest, StoredNumbersAreNotNormalised) {
    State state;
    state.x = Num{true, 0, 5};
    state.registers[3] = Num{false, 12, 1000};
    const HP10C engine(state);
    EXPECT_EQ(engine.state().x, state.x);
    EXPECT_EQ(engine.state().registers[3], state.registers[3]);
}

// The digits decide whether an entry survives: more than ten, or a character other than 0 to 9,
// drops it entirely. Otherwise only the numbers are clamped, the point to 0 up to the digit count
// and the exponent to 0 to 99. An exponent of -3 becomes 0, not 3 with a sign, and the flags stay
// as stored.
TEST(HP10CStateTest, RestoredEntryIsDroppedOrClamped) {
    struct Case {
        const char* name;
        Entry stored;
        std::optional<Entry> expected;
    };
    const std::vector<Case> cases{
        {"valid", Entry{"123", 1, true, 12, true, false}, Entry{"123", 1, true, 12, true, false}},
        {"empty with point", Entry{"", 0, false, {}, false, false},
         Entry{"", 0, false, {}, false, false}},
        {"ten digits", Entry{"1234567890", {}, false, {}, false, true},
         Entry{"1234567890", {}, false, {}, false, true}},
        {"eleven digits", Entry{"12345678901", {}, false, {}, false, false}, std::nullopt},
        {"letter", Entry{"12a", {}, false, {}, false, false}, std::nullopt},
        {"sign in digits", Entry{"-12", {}, false, {}, false, false}, std::nullopt},
        {"point in digits", Entry{"1.2", {}, false, {}, false, false}, std::nullopt},
        {"non-ASCII", Entry{"1\xc2\xb2", {}, false, {}, false, false}, std::nullopt},
        {"negative point", Entry{"12", -1, false, {}, false, false},
         Entry{"12", 0, false, {}, false, false}},
        {"point past digits", Entry{"12", 5, false, {}, false, false},
         Entry{"12", 2, false, {}, false, false}},
        {"exponent too big", Entry{"1", {}, false, 150, false, false},
         Entry{"1", {}, false, 99, false, false}},
        {"negative exponent", Entry{"1", {}, false, -3, true, false},
         Entry{"1", {}, false, 0, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        State state;
        state.entry = c.stored;
        const HP10C engine(state);
        EXPECT_EQ(engine.state().entry, c.expected);
    }
}

TEST(HP10CStateTest, ProgramLinesWithBadPayloadsBecomeEmpty) {
    struct Case {
        Op stored;
        Op expected;
    };
    // Register and digit operands run from 0 to 9 and GTO targets from 0 to 79, so GTO 80 is
    // emptied and GTO 79 kept. An operation without an operand is not emptied for a stray payload:
    // ADD with 5 stays ADD, with the payload set to 0.
    static constexpr std::array cases{
        Case{Op{Op::Code::sto, 57}, emptyLine},
        Case{Op{Op::Code::rcl, -1}, emptyLine},
        Case{Op{Op::Code::stoDivide, 10}, emptyLine},
        Case{Op{Op::Code::digit, 10}, emptyLine},
        Case{Op{Op::Code::fix, -2147483647 - 1}, emptyLine},
        Case{Op{Op::Code::gto, 80}, emptyLine},
        Case{Op{Op::Code::gto, -1}, emptyLine},
        Case{Op{static_cast<Op::Code>(63), 0}, emptyLine},
        Case{Op{static_cast<Op::Code>(-1), 0}, emptyLine},
        Case{Op{Op::Code::add, 5}, Op{Op::Code::add, 0}},
        Case{Op{Op::Code::gto, 79}, Op{Op::Code::gto, 79}},
        Case{Op{Op::Code::sto, 9}, Op{Op::Code::sto, 9}},
        Case{Op{Op::Code::digit, 0}, Op{Op::Code::digit, 0}},
        Case{Op{Op::Code::eng, 9}, Op{Op::Code::eng, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(c.stored.code) << "(" << c.stored.payload << ")");
        State state;
        // Slot 40 lies beyond the nine lines of a default state, so slots are repaired whether or
        // not the program reaches them.
        state.program[40] = c.stored;
        const HP10C engine(state);
        EXPECT_EQ(engine.state().program[40], c.expected);
        EXPECT_EQ(engine.state().program[39], emptyLine);
    }
}

// Each field falls back by itself: display to fix, angle to degrees, and an unknown message kind
// to Pr Error rather than to no message. Valid modes are 0 to 2 and valid kinds 0 and 1, so 3 and
// 2 are the first values past the end.
TEST(HP10CStateTest, ModesAndMessagesOutsideTheirCasesFallBack) {
    struct Case {
        int displayMode, angleMode, messageKind;
        HP10C::DisplayMode expectedDisplayMode;
        HP10C::AngleMode expectedAngleMode;
        Message expectedMessage;
    };
    static constexpr std::array cases{
        Case{3, 3, 2, HP10C::DisplayMode::fix, HP10C::AngleMode::degrees, Message::prError()},
        Case{-1, -1, -1, HP10C::DisplayMode::fix, HP10C::AngleMode::degrees, Message::prError()},
        Case{2, 2, 0, HP10C::DisplayMode::eng, HP10C::AngleMode::grads, Message::error(7)},
        Case{1, 1, 1, HP10C::DisplayMode::sci, HP10C::AngleMode::radians, Message::prError()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.displayMode << " " << c.angleMode << " " << c.messageKind);
        State state;
        state.displayMode = static_cast<HP10C::DisplayMode>(c.displayMode);
        state.angleMode = static_cast<HP10C::AngleMode>(c.angleMode);
        // The number 7 matters only for kind 0, which restores as error 7. With kind 1 or an
        // unknown kind the result must equal a plain Pr Error.
        state.message = Message{static_cast<Message::Kind>(c.messageKind), 7};
        const HP10C engine(state);
        EXPECT_EQ(engine.state().displayMode, c.expectedDisplayMode);
        EXPECT_EQ(engine.state().angleMode, c.expectedAngleMode);
        EXPECT_EQ(engine.state().message, c.expectedMessage);
    }
}

// Checks restarted() without an engine. The restore and switch-off tests use its result as their
// expected value, so they depend on this one.
TEST(HP10CStateTest, ARestartKeepsOnlyTheKeyAndTheClocks) {
    EXPECT_EQ(disturbed().restarted(), restartedFromDisturbed());
}

// Running a program that loops on line 1 (GTO 01), two and a half seconds into the clock.
HP10C runningEngine() {
    State state;
    // A default state shows Pr Error; it is removed so that R/S meets no message waiting to be
    // dismissed.
    state.message.reset();
    state.program[0] = Op{Op::Code::gto, 1};
    HP10C engine(state);
    // The clock runs for two seconds before R/S and half a second after it, so the clock count
    // differs from the time the program has run.
    for (int second = 0; second < 2; ++second) {
        engine.advance(ticksPerSecond);
    }
    engine.dispatch(Op{Op::Code::runStop});
    engine.advance(ticksPerSecond / 2);
    return engine;
}

TEST(HP10CStateTest, RestoringResetsTheTransientPartButKeepsKeyAndClocks) {
    HP10C engine = runningEngine();
    // A copy, because setState replaces the engine's own transient part.
    const HP10C::Transient before = engine.transient();
    ASSERT_TRUE(engine.isRunning());
    // Multiplying first gives the same integer as two seconds plus the halved second in
    // runningEngine(), even for an odd tick rate.
    ASSERT_EQ(before.clockTicks, ticksPerSecond * 5 / 2);
    engine.setState(sampleState());
    EXPECT_EQ(engine.transient(), before.restarted());
    EXPECT_FALSE(engine.isRunning());
}

// The expected values follow 10 - (lines - 9) / 7, rounded down: 15 lines give 10 - 0 = 10, 16
// give 10 - 1 = 9, and 79 give 10 - 10 = 0. The pairs 15 and 16, 22 and 23, and 78 and 79 sit on
// either side of a step.
TEST(HP10CStateTest, RegistersAvailableShrinksPerSevenLines) {
    struct Case {
        int lines, registers;
    };
    static constexpr std::array cases{Case{9, 10}, Case{15, 10}, Case{16, 9}, Case{22, 9},
                                      Case{23, 8}, Case{72, 1},  Case{78, 1}, Case{79, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        State state;
        state.lines = c.lines;
        EXPECT_EQ(HP10C(state).registersAvailable(), c.registers);
    }
}

TEST(HP10CStateTest, IsRunningWhileAProgramOrTheSelfTestRuns) {
    HP10C::Transient transient;
    EXPECT_FALSE(transient.isRunning());
    transient.runState = RunState::running();
    EXPECT_TRUE(transient.isRunning());
    transient.runState = RunState::pausing(1.0);
    EXPECT_TRUE(transient.isRunning());
    // Back to idle first, so that only the self-test can make the next check true.
    transient.runState = RunState::idle();
    // A remaining time of 0.0 still counts as running, while the default does not: what matters is
    // that the time is set, not that it is above zero.
    transient.selfTestRemaining = 0.0;
    EXPECT_TRUE(transient.isRunning());

    EXPECT_FALSE(HP10C().isRunning());
    EXPECT_TRUE(runningEngine().isRunning());
    HP10C testing;
    // This key held with ON starts the self-test, even though the new engine still shows Pr Error.
    testing.pressWithON(KeyCode::times);
    EXPECT_TRUE(testing.isRunning());
}

// Pr Error outlasts switching off, while a numbered error is dropped, including error 0, which
// must not be mistaken for no message.
TEST(HP10CStateTest, SwitchingOffKeepsOnlyALostMemoryMessage) {
    struct Case {
        std::optional<Message> before, after;
    };
    const std::array cases{Case{Message::prError(), Message::prError()},
                           Case{Message::error(4), std::nullopt},
                           Case{Message::error(0), std::nullopt}, Case{std::nullopt, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before ? static_cast<int>(c.before->kind) : -1);
        auto state = sampleState();
        // sampleState() is switched off, so without this the engine would already be off before
        // switchOff() is called.
        state.isOn = true;
        state.message = c.before;
        HP10C engine(state);
        engine.switchOff();
        EXPECT_EQ(engine.state().message, c.after);
        EXPECT_FALSE(engine.state().isOn);
        EXPECT_EQ(engine.state().entry, std::nullopt);
        EXPECT_FALSE(engine.state().programMode);

        // Stack, memory and modes survive.
        auto expected = state;
        // Only these four fields may differ from the starting state. Comparing the whole state
        // also catches side effects, such as pc moving from 2 or stackLift turning on when the
        // entry is dropped.
        expected.isOn = false;
        expected.entry.reset();
        expected.programMode = false;
        expected.message = c.after;
        EXPECT_EQ(engine.state(), expected);
    }

    // A running program ends; the clocks go on.
    HP10C engine = runningEngine();
    const HP10C::Transient before = engine.transient();
    engine.switchOff();
    EXPECT_EQ(engine.transient(), before.restarted());
    EXPECT_FALSE(engine.isRunning());
}

// With lift on, pushing 5 onto x=1, y=2, z=3, t=4 gives 5, 1, 2, 3 and loses the 4. With lift off,
// 5 overwrites the 1 and the others stay.
TEST(HP10CStateTest, PushLiftsTheStackOnlyWhenLiftIsOn) {
    const Num one{false, 1000000000, 0};
    const Num two{false, 2000000000, 0};
    const Num three{false, 3000000000, 0};
    const Num four{false, 4000000000, 0};
    const Num five{false, 5000000000, 0};
    for (const bool lift : {true, false}) {
        SCOPED_TRACE(lift);
        State state;
        state.x = one;
        state.y = two;
        state.z = three;
        state.t = four;
        state.stackLift = lift;
        HP10C engine(state);
        engine.push(five);
        EXPECT_EQ(engine.state().x, five);
        EXPECT_EQ(engine.state().y, lift ? one : two);
        EXPECT_EQ(engine.state().z, lift ? two : three);
        EXPECT_EQ(engine.state().t, lift ? three : four);
        // A push turns lift on even when it was off, so a second push would move the 5 up to y
        // instead of overwriting it.
        EXPECT_TRUE(engine.state().stackLift);
    }
}

} // namespace
} // namespace quillet
