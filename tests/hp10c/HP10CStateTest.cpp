#include "hp10c/HP10C.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillet {
namespace {

using State = HP10C::State;

const Op emptyLine{Op::Code::gto, 0};

// A state that differs from the default in every persisted field.
State sampleState() {
    State state;
    state.x = Num{false, 1234567890, 2};
    state.y = Num{true, 5000000000, -3};
    state.z = Num{false, 1000000000, 0};
    state.t = Num{false, 9999999999, 99};
    state.lastX = Num{true, 2000000000, 1};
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
    state.entry = Entry{"12", 1, true, 5, true, true};
    state.programMode = true;
    state.isOn = false;
    state.message = Message::error(4);
    return state;
}

// Gives every transient field a non-start value.
void disturb(HP10C& engine) {
    engine.prefix = Prefix{Prefix::Kind::gtoLine, 3};
    engine.hold = Hold{Hold::Kind::line, 5};
    engine.runState = RunState::pausing(0.5);
    engine.runCredit = 0.25;
    engine.pendingSST = true;
    engine.repeatDirection = -1;
    engine.repeatTimer = 0.3;
    engine.selfTestRemaining = 2.0;
    engine.selfTestDone = true;
    engine.onHeld = true;
    engine.idleTime = 12;
    engine.clock = 34;
}

void expectTransientFresh(const HP10C& engine) {
    EXPECT_EQ(engine.prefix, std::nullopt);
    EXPECT_EQ(engine.hold, std::nullopt);
    EXPECT_EQ(engine.runState, RunState::idle());
    EXPECT_EQ(engine.runCredit, 0);
    EXPECT_FALSE(engine.pendingSST);
    EXPECT_EQ(engine.repeatDirection, 0);
    EXPECT_EQ(engine.repeatTimer, 0);
    EXPECT_EQ(engine.selfTestRemaining, std::nullopt);
    EXPECT_FALSE(engine.selfTestDone);
    EXPECT_FALSE(engine.isRunning());
}

TEST(HP10CStateTest, FreshEngineIsTheDefaultStateShowingPrError) {
    const HP10C engine;
    EXPECT_EQ(engine.state(), State{});
    EXPECT_EQ(engine.message, Message::prError());
    EXPECT_EQ(State{}.message, Message::prError());
    EXPECT_EQ(engine.program[0], emptyLine);
    EXPECT_EQ(engine.program[78], emptyLine);
    EXPECT_EQ(engine.lines, 9);
    EXPECT_EQ(engine.displayDigits, 4);
    EXPECT_TRUE(engine.stackLift);
    EXPECT_TRUE(engine.isOn);
    expectTransientFresh(engine);
}

TEST(HP10CStateTest, ValidStateIsTakenAsItIs) {
    const auto state = sampleState();
    const HP10C engine(state);
    EXPECT_EQ(engine.state(), state);
}

TEST(HP10CStateTest, SetterClampsCounters) {
    struct Case {
        int lines, pc, displayDigits;
        int expectedLines, expectedPc, expectedDigits;
    };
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
        EXPECT_EQ(engine.lines, c.expectedLines);
        EXPECT_EQ(engine.pc, c.expectedPc);
        EXPECT_EQ(engine.displayDigits, c.expectedDigits);
    }
}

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
        state.program.assign(c.program, Op{Op::Code::sto, 1});
        const HP10C engine(state);
        for (std::size_t index = 0; index < engine.registers.size(); ++index) {
            EXPECT_EQ(engine.registers[index],
                      c.registers == 10 ? state.registers[index] : Num::zero);
        }
        const Op expectedLine = c.program == 79 ? Op{Op::Code::sto, 1} : emptyLine;
        for (const auto& line : engine.program) {
            EXPECT_EQ(line, expectedLine);
        }
    }
}

TEST(HP10CStateTest, StoredNumbersAreNotNormalised) {
    State state;
    state.x = Num{true, 0, 5};
    state.registers[3] = Num{false, 12, 1000};
    const HP10C engine(state);
    EXPECT_EQ(engine.x, state.x);
    EXPECT_EQ(engine.registers[3], state.registers[3]);
}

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
        EXPECT_EQ(engine.entry, c.expected);
    }
}

TEST(HP10CStateTest, ProgramLinesWithBadPayloadsBecomeEmpty) {
    struct Case {
        Op stored;
        Op expected;
    };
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
        state.program[40] = c.stored;
        const HP10C engine(state);
        EXPECT_EQ(engine.program[40], c.expected);
        EXPECT_EQ(engine.program[39], emptyLine);
    }
}

TEST(HP10CStateTest, RestoringResetsTheTransientPartButKeepsKeyAndClocks) {
    HP10C engine;
    disturb(engine);
    ASSERT_TRUE(engine.isRunning());
    engine.setState(sampleState());
    expectTransientFresh(engine);
    EXPECT_TRUE(engine.onHeld);
    EXPECT_EQ(engine.idleTime, 12);
    EXPECT_EQ(engine.clock, 34);
}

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
    HP10C engine;
    EXPECT_FALSE(engine.isRunning());
    engine.runState = RunState::running();
    EXPECT_TRUE(engine.isRunning());
    engine.runState = RunState::pausing(1.0);
    EXPECT_TRUE(engine.isRunning());
    engine.runState = RunState::idle();
    engine.selfTestRemaining = 0.0;
    EXPECT_TRUE(engine.isRunning());
}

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
        state.isOn = true;
        state.message = c.before;
        HP10C engine(state);
        disturb(engine);
        engine.switchOff();
        EXPECT_EQ(engine.message, c.after);
        EXPECT_FALSE(engine.isOn);
        EXPECT_EQ(engine.entry, std::nullopt);
        EXPECT_FALSE(engine.programMode);
        expectTransientFresh(engine);

        // Stack, memory and modes survive.
        auto expected = state;
        expected.isOn = false;
        expected.entry.reset();
        expected.programMode = false;
        expected.message = c.after;
        EXPECT_EQ(engine.state(), expected);
    }
}

TEST(HP10CStateTest, PushLiftsTheStackOnlyWhenLiftIsOn) {
    const Num one{false, 1000000000, 0};
    const Num two{false, 2000000000, 0};
    const Num three{false, 3000000000, 0};
    const Num four{false, 4000000000, 0};
    const Num five{false, 5000000000, 0};
    for (const bool lift : {true, false}) {
        SCOPED_TRACE(lift);
        HP10C engine;
        engine.x = one;
        engine.y = two;
        engine.z = three;
        engine.t = four;
        engine.stackLift = lift;
        engine.push(five);
        EXPECT_EQ(engine.x, five);
        EXPECT_EQ(engine.y, lift ? one : two);
        EXPECT_EQ(engine.z, lift ? two : three);
        EXPECT_EQ(engine.t, lift ? three : four);
        EXPECT_TRUE(engine.stackLift);
    }
}

} // namespace
} // namespace quillet
