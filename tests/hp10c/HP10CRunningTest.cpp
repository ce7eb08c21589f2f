// HP-10C programs: recording lines and the memory they take from the registers, executing one
// line, and time: running, pauses, errors, the self test, the step repeat and switching off.
#include "KeySequence.h"
#include "core/keys/KeyCode.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <thread>

namespace quillet::test {
namespace {

using State = HP10C::State;

constexpr const char* maxText = "9.999999999e99";

// Lets the seconds pass in the host's ticks of 1/60 s, lines going at the factor.
void ticks(HP10C& engine, double seconds, double lineFactor = 1) {
    const auto count = std::lround(seconds * ticksPerSecond);
    for (long i = 0; i < count; ++i) {
        engine.advance(1, lineFactor);
    }
}

// Registers 0 to 9 hold 1 to 10, so that a register given to the program shows.
State withNumberedRegisters(State state = dismissed()) {
    for (int index = 0; index < HP10C::registerCount; ++index) {
        state.registers[index] = Num::fromDouble(index + 1);
    }
    return state;
}

// 1 + GTO 01: adds 1 to X every three lines.
const std::vector<Op> counter = {op::digit(1), op::add, op::gto(1)};

TEST(HP10CRunning, RecordingTakesARegisterForEverySevenLines) {
    auto start = withNumberedRegisters();
    start.programMode = true;
    HP10C engine(start);
    // In program mode the key is recorded, not executed. The first nine lines exist from the
    // start, so no register is touched yet.
    for (int line = 1; line <= 9; ++line) {
        press(engine, {op::sqrt});
    }
    EXPECT_EQ(engine.state().pc, 9);
    EXPECT_EQ(engine.state().lines, 9);
    EXPECT_EQ(engine.state().registers, start.registers);

    // The tenth line does not fit and takes R9, which brings seven lines, 10 to 16. R8 must keep
    // its 9.
    press(engine, {op::add});
    EXPECT_EQ(engine.state().pc, 10);
    EXPECT_EQ(engine.state().lines, 16);
    EXPECT_EQ(engine.registersAvailable(), 9);
    EXPECT_EQ(engine.state().registers[9], Num::zero);
    EXPECT_EQ(engine.state().registers[8], num("9"));
    EXPECT_EQ(engine.state().program[9], op::add);
    for (int slot = 10; slot < 16; ++slot) {
        EXPECT_EQ(engine.state().program[slot], op::gto(0));
    }
    // The memory display holds while the key is down.
    engine.keyDown(KeyCode::f);
    engine.keyUp();
    engine.keyDown(KeyCode::g);
    // Checked between keyDown and keyUp, since the display belongs to the held key.
    EXPECT_EQ(engine.transient().hold, (Hold{Hold::Kind::mem, 0}));
    engine.keyUp();

    for (int line = 11; line <= 17; ++line) {
        press(engine, {op::sqrt});
    }
    EXPECT_EQ(engine.state().lines, 23);
    EXPECT_EQ(engine.state().registers[8], Num::zero);
    EXPECT_EQ(engine.state().registers[7], num("8"));
}

TEST(HP10CRunning, RecordingFillsTheWholeMemory) {
    auto start = withNumberedRegisters();
    start.programMode = true;
    HP10C engine(start);
    // 79 lines are the nine free ones plus ten registers of seven lines each. The digit changes
    // from line to line, so a line written to the wrong slot would show in the comparison below.
    for (int line = 1; line <= HP10C::maxLines; ++line) {
        press(engine, {op::digit(line % 10)});
    }
    EXPECT_EQ(engine.state().lines, HP10C::maxLines);
    EXPECT_EQ(engine.registersAvailable(), 0);
    EXPECT_EQ(engine.state().registers, std::vector<Num>(HP10C::registerCount, Num::zero));
    EXPECT_FALSE(engine.state().message.has_value());

    const State full = engine.state();
    press(engine, {op::add});
    EXPECT_EQ(shown(engine.state().message), "Error 4");
    EXPECT_EQ(engine.state().program, full.program);
    EXPECT_EQ(engine.state().pc, HP10C::maxLines);
}

TEST(HP10CRunning, RecordingOverwritesTheLineAfterPc) {
    auto start = withProgram({op::digit(1), op::digit(2), op::digit(3), op::digit(4)});
    start.programMode = true;
    start.pc = 4;
    HP10C engine(start);
    tap(engine, "42 32 42 32");
    press(engine, {op::add});
    EXPECT_EQ(engine.state().pc, 3);
    EXPECT_EQ(engine.state().program[2], op::add);
    EXPECT_EQ(engine.state().program[3], op::digit(4));
    EXPECT_EQ(engine.state().lines, 9);
}

// A restored line count need not be 9 plus a multiple of seven; growing still stops at 79.
TEST(HP10CRunning, RecordingPastAnOddLineCountStaysInsideTheMemory) {
    // 73 + 7 would be 80, one line more than the memory holds, so growth has to be cut at 79. With
    // each of these counts R0 is the last register left, and it goes to the program.
    for (const int lines : {73, 75, 78}) {
        SCOPED_TRACE(lines);
        auto start = withNumberedRegisters();
        start.programMode = true;
        start.lines = lines;
        start.pc = lines;
        HP10C engine(start);
        press(engine, {op::add});
        EXPECT_EQ(engine.state().lines, HP10C::maxLines);
        EXPECT_EQ(engine.state().pc, lines + 1);
        EXPECT_EQ(engine.state().program[static_cast<std::size_t>(lines)], op::add);
        EXPECT_EQ(engine.state().registers[0], Num::zero);
        EXPECT_EQ(engine.registersAvailable(), 0);
    }
}

// x and y are put straight into the state, so the line under test is the first thing executed.
// nextPc and runState are what must hold after exactly that one line.
struct LineCase {
    const char* name;
    Op line; // at line pc (line 1 for pc 0); every other line is √x
    int pc;
    const char* x;
    const char* y;
    int nextPc;
    RunState runState;
    int error; // -1: none
};

TEST(HP10CRunning, ExecutingALineMovesPcByItsFlow) {
    constexpr RunState running{RunState::Kind::running, 0};
    constexpr RunState idle{RunState::Kind::idle, 0};
    constexpr RunState pausing{RunState::Kind::pausing, HP10C::pauseDuration};
    static constexpr std::array<LineCase, 15> cases{{
        {"an ordinary line", op::sqrt, 1, "16", "0", 2, running, -1},
        {"line 00 starts at line 1", op::sqrt, 0, "16", "0", 2, running, -1},
        {"x<=y true", op::xLessEqualY, 1, "3", "5", 2, running, -1},
        {"x<=y false skips", op::xLessEqualY, 1, "5", "3", 3, running, -1},
        {"x=0 true", op::xEqualZero, 1, "0", "3", 2, running, -1},
        {"x=0 false skips", op::xEqualZero, 1, "5", "3", 3, running, -1},
        {"a skip from the last line stops at 00", op::xLessEqualY, 9, "5", "3", 0, idle, -1},
        {"the last line runs off the end", op::sqrt, 9, "16", "0", 0, idle, -1},
        {"GTO 05", op::gto(5), 1, "5", "3", 5, running, -1},
        {"GTO 00 ends the program", op::gto(0), 1, "5", "3", 0, idle, -1},
        {"R/S stops after its line", op::runStop, 1, "5", "3", 2, idle, -1},
        {"PSE pauses", op::pause, 1, "5", "3", 2, pausing, -1},
        {"an error stays on its line", op::divide, 2, "0", "3", 2, idle, 0},
        {"GTO beyond the lines", op::gto(20), 2, "5", "3", 2, idle, 4},
        {"an overflow stops after its line", op::square, 1, "1e60", "0", 2, idle, -1},
    }};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto start = withProgram(std::vector<Op>(HP10C::minLines, op::sqrt));
        start.program[static_cast<std::size_t>(std::max(testCase.pc, 1) - 1)] = testCase.line;
        start.pc = testCase.pc;
        start.x = num(testCase.x);
        start.y = num(testCase.y);
        HP10C engine(start);
        // Starting the run executes no line by itself, so executeLine below runs the one under
        // test and nothing more.
        engine.dispatch(op::runStop);
        ASSERT_EQ(engine.transient().runState, RunState::running());
        engine.executeLine(false);
        EXPECT_EQ(engine.state().pc, testCase.nextPc);
        EXPECT_EQ(engine.transient().runState, testCase.runState);
        EXPECT_EQ(shown(engine.state().message),
                  testCase.error < 0 ? "" : "Error " + std::to_string(testCase.error));
    }
}

struct SingleStepCase {
    const char* name;
    Op line;
    int nextPc;
};

TEST(HP10CRunning, ASingleStepNeverRunsOn) {
    static constexpr std::array<SingleStepCase, 4> cases{{
        {"PSE does not pause", op::pause, 2},
        {"an ordinary line", op::sqrt, 2},
        {"a jump", op::gto(5), 5},
        {"x<=y false skips", op::xLessEqualY, 3},
    }};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto start = withProgram({testCase.line});
        start.y = num("-1");
        HP10C engine(start);
        tap(engine, "32");
        EXPECT_FALSE(engine.isRunning());
        EXPECT_EQ(engine.state().pc, testCase.nextPc);
        // Two seconds would be enough for twenty lines if the step had left the program running.
        ticks(engine, 2.0);
        EXPECT_EQ(engine.state().pc, testCase.nextPc);
    }
}

TEST(HP10CRunning, TheCounterAddsOneEveryThreeLinesUntilAKey) {
    HP10C engine(withProgram(counter));
    tap(engine, "31");
    ticks(engine, 0.05);
    EXPECT_EQ(engine.state().pc, 1);
    ticks(engine, 0.05);
    EXPECT_EQ(engine.state().pc, 2);
    EXPECT_EQ(engine.state().x, num("1"));
    ticks(engine, 0.2);
    EXPECT_EQ(engine.state().x, num("1"));
    EXPECT_EQ(engine.state().pc, 1);
    // Three seconds in all are thirty lines or ten rounds, so X is 10. The last of them is a jump,
    // so no digit is left half typed.
    ticks(engine, 2.7);
    EXPECT_EQ(engine.state().x, num("10"));
    EXPECT_TRUE(engine.isRunning());

    // The key that stops the program does nothing else; its own function would have changed X.
    tap(engine, "37");
    EXPECT_FALSE(engine.isRunning());
    EXPECT_EQ(engine.state().x, num("10"));
    ticks(engine, 1.0);
    EXPECT_EQ(engine.state().x, num("10"));
}

struct StepCase {
    const char* name;
    int ticks;
    int64_t clockTicks;
    int pc;
    const char* x;
    const char* y;
};

// The counter from X = 0: one line has typed 1 and ten lines have added three times, then typed
// 1 again.
TEST(HP10CRunning, AdvanceClampsItsStepToOneSecond) {
    constexpr int second = ticksPerSecond;
    // Ten lines a second make three rounds, which add up to 3, and a tenth line that types 1 and
    // lifts the 3 to Y, so pc is 2. Anything above sixty ticks counts as sixty and anything below
    // zero as none. The two int limits would overflow or run backwards if they were used before
    // being clamped.
    static constexpr std::array<StepCase, 7> cases{{
        {"a tenth", second / 10, second / 10, 2, "1", "0"},
        {"one second", second, second, 2, "1", "3"},
        {"five seconds count as one", 5 * second, second, 2, "1", "3"},
        {"the most ticks", std::numeric_limits<int>::max(), second, 2, "1", "3"},
        {"zero", 0, 0, 1, "0", "0"},
        {"negative", -3 * second, 0, 1, "0", "0"},
        {"the fewest ticks", std::numeric_limits<int>::min(), 0, 1, "0", "0"},
    }};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        HP10C engine(withProgram(counter));
        tap(engine, "31");
        engine.advance(testCase.ticks);
        EXPECT_EQ(engine.transient().clockTicks, testCase.clockTicks);
        EXPECT_EQ(engine.state().pc, testCase.pc);
        EXPECT_EQ(engine.state().x, num(testCase.x));
        EXPECT_EQ(engine.state().y, num(testCase.y));
        EXPECT_TRUE(engine.isRunning());
        // A NaN would spread through any later sum made with it, and comparisons with it are
        // false, so the run could stall for good.
        EXPECT_FALSE(std::isnan(engine.transient().runCredit));
    }
    // Sixty ticks make the same ten lines as one second.
    HP10C ticked(withProgram(counter));
    tap(ticked, "31");
    // Each tick is worth a sixth of a line, so the fractions have to be carried from call to call
    // and still make ten whole lines after sixty ticks.
    ticks(ticked, 1.0);
    EXPECT_EQ(ticked.state().pc, 2);
    EXPECT_EQ(ticked.state().y, num("3"));
}

// Lines go at the factor; the counter adds 1 every three lines.
TEST(HP10CRunning, LinesRunAtTheFactorOfRealTime) {
    struct Case {
        double factor;
        double seconds;
        const char* x;
    };
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // X is the lines run divided by three: a factor of 10 for 0.3 s makes 10 × 10 × 0.3 = 30
    // lines, so 10, and 2.5 for 1.2 s makes the same 30. At 10000 about 1667 lines are due in a
    // single tick. Zero, negative and infinite factors fall back to the normal pace and its three
    // lines.
    static constexpr std::array<Case, 8> cases{{
        {1, 0.3, "1"},
        {10, 0.3, "10"},
        {100, 0.3, "100"},
        {10000, 0.3, "10000"},
        {2.5, 1.2, "10"},
        // No factor of its own: the real pace.
        {0, 0.3, "1"},
        {-10, 0.3, "1"},
        {infinity, 0.3, "1"},
    }};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.factor);
        HP10C engine(withProgram(counter));
        tap(engine, "31");
        ticks(engine, testCase.seconds, testCase.factor);
        // The line that is due at the very end of the time may or may not have run; the
        // counter's third line is a jump, so X shows none of that.
        EXPECT_EQ(engine.state().x, num(testCase.x));
        EXPECT_EQ(engine.transient().clockTicks, std::lround(testCase.seconds * ticksPerSecond))
            << "the clock keeps real time";
        EXPECT_TRUE(engine.isRunning());
    }
}

TEST(HP10CRunning, PausesTheSelfTestAndTheStepRepeatKeepRealTimeAtAnyFactor) {
    HP10C paused(withProgram({op::digit(5), op::pause, op::digit(6)}));
    tap(paused, "31");
    // At this factor the first two lines are done in the first tick, so practically all of the
    // 0.95 s is pause. 57 ticks are fewer than the sixty it lasts; the four more below carry it
    // past the end, and the last line runs at once.
    ticks(paused, 0.95, 100);
    EXPECT_EQ(paused.transient().runState.kind, RunState::Kind::pausing);
    EXPECT_EQ(paused.state().x, num("5"));
    ticks(paused, 0.07, 100);
    EXPECT_EQ(paused.state().x, num("6")) << "the pause is one real second";

    HP10C testing(dismissed());
    testing.pressWithON(KeyCode::times);
    ticks(testing, 3.9, 100);
    EXPECT_TRUE(testing.transient().selfTestRemaining.has_value());
    ticks(testing, 0.1, 100);
    EXPECT_TRUE(testing.transient().selfTestDone);

    auto start = dismissed();
    start.programMode = true;
    start.pc = 3;
    HP10C stepping(start);
    stepping.keyDown(KeyCode{32});
    // The press itself steps from 3 to 4 and the repeat to 5. A repeat hurried by the factor would
    // have gone much further.
    ticks(stepping, 0.7, 100); // the first repeat
    EXPECT_EQ(stepping.state().pc, 5);
}

TEST(HP10CRunning, RunLinesRunsARunningProgramAtOnceUpToAPauseOrStop) {
    struct Case {
        const char* name;
        std::vector<Op> program;
        bool start;
        int count;
        int ran;
        const char* x;
        RunState::Kind after;
    };
    const std::vector<Op> paused = {op::digit(5), op::pause, op::digit(6)};
    const std::vector<Op> stopped = {op::digit(7), op::runStop, op::digit(8)};
    // Thirty lines of the counter are ten rounds. PSE and R/S count among the lines that ran, so 2
    // is returned for the digit and the stopping line, and the digit behind it is not typed.
    // Without a started run or with a count of 0 nothing is executed.
    const std::vector<Case> cases = {
        {"the counter, thirty lines", counter, true, 30, 30, "10", RunState::Kind::running},
        {"up to a pause", paused, true, 10, 2, "5", RunState::Kind::pausing},
        {"up to R/S", stopped, true, 10, 2, "7", RunState::Kind::idle},
        {"not started", counter, false, 10, 0, "0", RunState::Kind::idle},
        {"no count", counter, true, 0, 0, "0", RunState::Kind::running},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HP10C engine(withProgram(c.program));
        if (c.start) {
            tap(engine, "31");
        }
        // Noted before the lines run, because they must leave the clock alone.
        const int64_t clock = engine.transient().clockTicks;
        EXPECT_EQ(engine.runLines(c.count), c.ran);
        EXPECT_EQ(engine.state().x, num(c.x));
        EXPECT_EQ(engine.transient().runState.kind, c.after);
        EXPECT_EQ(engine.transient().clockTicks, clock) << "no time passes for them";
    }
}

TEST(HP10CRunning, AProgramWithoutAJumpRunsOffTheEnd) {
    const std::vector<Op> ones(HP10C::minLines, op::digit(1));
    HP10C engine(withProgram(ones));
    tap(engine, "31");
    ticks(engine, 0.9);
    EXPECT_FALSE(engine.isRunning());
    EXPECT_EQ(engine.state().pc, 0);
    EXPECT_EQ(engine.state().x, num("111111111"));
}

TEST(HP10CRunning, APauseHoldsTheProgramForOneSecond) {
    HP10C engine(withProgram({op::digit(5), op::pause, op::digit(6)}));
    tap(engine, "31");
    ticks(engine, 0.2);
    EXPECT_EQ(engine.transient().runState.kind, RunState::Kind::pausing);
    EXPECT_TRUE(engine.isRunning());
    // The pause takes one second of this, and what remains is too short for the next line, so the
    // program runs again but 6 is not typed yet.
    ticks(engine, 1.05);
    EXPECT_EQ(engine.transient().runState, RunState::running());
    EXPECT_EQ(engine.state().x, num("5"));
    EXPECT_EQ(engine.state().pc, 3);
    ticks(engine, 0.05);
    // The pause ended the entry of the 5, so 6 starts a new number and lifts 5 to Y instead of
    // making 56.
    EXPECT_EQ(engine.state().x, num("6"));
    EXPECT_EQ(engine.state().y, num("5"));

    // A key during the pause stops the program as well.
    HP10C stopped(withProgram({op::digit(5), op::pause, op::digit(6)}));
    tap(stopped, "31");
    ticks(stopped, 0.5);
    // The key ends the run, not just the pause: two seconds later the 6 has still not been typed.
    tap(stopped, "36");
    EXPECT_FALSE(stopped.isRunning());
    ticks(stopped, 2.0);
    EXPECT_EQ(stopped.state().x, num("5"));
}

struct ProgramErrorCase {
    const char* name;
    Op line;
    int lines;
    int error;
};

TEST(HP10CRunning, EveryErrorNumberStopsARunningProgram) {
    static constexpr std::array<ProgramErrorCase, 6> cases{{
        {"÷ by zero", op::divide, 9, 0},
        {"STO + overflows", op::stoAdd(1), 9, 1},
        {"mean without points", op::mean, 9, 2},
        {"Σ+ without R5", op::sigmaPlus, 44, 3},
        {"GTO beyond the lines", op::gto(50), 9, 4},
        {"RCL of a register given to the program", op::rcl(9), 16, 5},
    }};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto start = withProgram({op::sqrt, testCase.line});
        start.lines = testCase.lines;
        // The largest number in both X and R1 makes the STO + row overflow. The division row needs
        // X at zero.
        start.x = testCase.error == 0 ? Num::zero : num(maxText);
        start.registers[1] = num(maxText);
        HP10C engine(start);
        tap(engine, "22 48 47 38 31");
        ticks(engine, 0.1);
        EXPECT_EQ(shown(engine.state().message), "Error " + std::to_string(testCase.error));
        EXPECT_FALSE(engine.isRunning());
        EXPECT_EQ(engine.state().pc, 2);
        EXPECT_EQ(engine.state().registers[1], num(maxText));
        ticks(engine, 1.0);
        EXPECT_EQ(engine.state().pc, 2);
    }
}

TEST(HP10CRunning, RunStopAfterAnErrorRunsTheFailingLineAgain) {
    auto start = withProgram({op::divide, op::digit(7)});
    start.y = num("6");
    HP10C engine(start);
    tap(engine, "31");
    ticks(engine, 0.1);
    ASSERT_EQ(shown(engine.state().message), "Error 0");
    // The first key after an error clears the message and has no other effect, which is why the
    // same key is tapped again below.
    tap(engine, "35");
    EXPECT_EQ(shown(engine.state().message), "");
    // Clears X, types 2 and starts again. pc is still on the division, and Y still holds 6 because
    // the refused line left the stack alone, so 6 ÷ 2 = 3.
    tap(engine, "35 38 31");
    ticks(engine, 0.1);
    EXPECT_EQ(engine.state().x, num("3"));
    EXPECT_EQ(engine.state().pc, 2);
}

TEST(HP10CRunning, AnOverflowStopsTheProgramWithoutAMessage) {
    auto start = withProgram({op::square, op::square});
    start.x = num("1e60");
    HP10C engine(start);
    tap(engine, "31");
    // Time for five lines, yet just the first square runs. A second one would saturate as well and
    // leave the same X, so it is pc, still 2, that shows the stop.
    ticks(engine, 0.5);
    EXPECT_FALSE(engine.isRunning());
    EXPECT_EQ(engine.state().x, num(maxText));
    EXPECT_EQ(engine.state().pc, 2);
    EXPECT_FALSE(engine.state().message.has_value());
}

TEST(HP10CRunning, TheSelfTestLastsFourSeconds) {
    HP10C engine;
    engine.pressWithON(KeyCode::times);
    EXPECT_TRUE(engine.isRunning());
    ticks(engine, 3.9);
    EXPECT_TRUE(engine.transient().selfTestRemaining.has_value());
    EXPECT_FALSE(engine.transient().selfTestDone);
    // The idle count stands still during the test, so the time before switching off starts when
    // the test ends.
    EXPECT_EQ(engine.transient().idleTicks, 0);
    ticks(engine, 0.1);
    EXPECT_FALSE(engine.isRunning());
    EXPECT_TRUE(engine.transient().selfTestDone);
    // The tick that ends the test already counts towards switching off.
    ticks(engine, 1.0);
    EXPECT_EQ(engine.transient().idleTicks, ticksPerSecond + 1);
}

TEST(HP10CRunning, AnUntouchedCalculatorSwitchesOffAfterTenMinutes) {
    auto start = withProgram({op::sqrt});
    start.message = Message::error(4);
    start.x = num("9");
    HP10C engine(start);
    // One second short of ten minutes, so the single advance after the loop is the one that
    // switches off.
    for (int second = 0; second < 599; ++second) {
        engine.advance(ticksPerSecond);
    }
    EXPECT_TRUE(engine.state().isOn);
    engine.advance(ticksPerSecond);
    EXPECT_FALSE(engine.state().isOn);
    // Switching off clears Error 4 but keeps the stack and the program. The default engine below
    // still has its Pr Error after the same ten minutes.
    EXPECT_FALSE(engine.state().message.has_value());
    EXPECT_EQ(engine.state().x, num("9"));
    EXPECT_EQ(engine.state().program, start.program);

    HP10C lost;
    for (int second = 0; second < 600; ++second) {
        lost.advance(ticksPerSecond);
    }
    EXPECT_FALSE(lost.state().isOn);
    EXPECT_EQ(shown(lost.state().message), "Pr Error");
}

TEST(HP10CRunning, KeysAProgramAndTheSelfTestKeepItOn) {
    HP10C touched(dismissed());
    // The two waits make 1000 seconds, more than the 600 allowed, so the engine stays on only if
    // the key between them starts the count again.
    ticks(touched, 500);
    tap(touched, "99");
    ticks(touched, 500);
    EXPECT_TRUE(touched.state().isOn);

    HP10C running(withProgram(counter));
    tap(running, "31");
    // Longer than the ten minutes without a key; the running program has to hold off the switch.
    for (int second = 0; second < 700; ++second) {
        running.advance(ticksPerSecond);
    }
    EXPECT_TRUE(running.state().isOn);
    EXPECT_TRUE(running.isRunning());

    HP10C testing(dismissed());
    testing.pressWithON(KeyCode::times);
    testing.advance(ticksPerSecond);
    EXPECT_TRUE(testing.state().isOn);
    EXPECT_EQ(testing.transient().idleTicks, 0) << "the self test is no idle time";
}

// held is how many seconds the key stays down, and pc is where it stands by then, starting from 3.
struct RepeatCase {
    const char* name;
    bool back;
    double held;
    int pc;
};

TEST(HP10CRunning, HeldStepKeysRepeatInProgramMode) {
    // The press steps at once, the first repeat comes at 0.7 s and the next ones 0.15 s apart.
    // With nine lines pc goes round ten places, 0 to 9: held for 1.7 s, the key makes one step and
    // seven repeats, so 3 + 8 = 11 wraps to 1. Backwards the steps lead over 2, 1 and 0 to 9.
    static constexpr std::array<RepeatCase, 6> cases{{
        {"SST just before the repeat", false, 0.65, 4},
        {"SST at the first repeat", false, 0.7, 5},
        {"SST wraps through 00 after seven repeats", false, 1.7, 1},
        {"BST at the first repeat", true, 0.7, 1},
        {"BST at the second repeat", true, 0.85, 0},
        {"BST wraps to the last line", true, 1.0, 9},
    }};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto start = dismissed();
        start.programMode = true;
        start.pc = 3;
        HP10C engine(start);
        if (testCase.back) {
            // The shift has to be tapped before the step key goes down, since that is what turns
            // the held key into a back step.
            tap(engine, "42");
        }
        engine.keyDown(KeyCode{32});
        ticks(engine, testCase.held);
        EXPECT_EQ(engine.state().pc, testCase.pc);
        // The release ends the repeating; the second that follows must not move pc.
        engine.keyUp();
        ticks(engine, 1.0);
        EXPECT_EQ(engine.state().pc, testCase.pc);
    }
}

TEST(HP10CRunning, StepKeysDoNotRepeatInRunMode) {
    auto start = withProgram({op::sqrt, op::sqrt});
    start.x = num("16");
    HP10C engine(start);
    // In run mode the press merely shows the line that is due, and the release executes it: pc
    // stands on 1 with X still 16, then moves to 2 with √16 = 4.
    engine.keyDown(KeyCode{32});
    ticks(engine, 2.0);
    EXPECT_EQ(engine.state().pc, 1);
    EXPECT_EQ(engine.state().x, num("16"));
    engine.keyUp();
    EXPECT_EQ(engine.state().pc, 2);
    EXPECT_EQ(engine.state().x, num("4"));

    // A back step moves pc on the press, and its release executes nothing, so X stays 4.
    tap(engine, "42");
    engine.keyDown(KeyCode{32});
    ticks(engine, 2.0);
    EXPECT_EQ(engine.state().pc, 1);
    engine.keyUp();
    EXPECT_EQ(engine.state().pc, 1);
    EXPECT_EQ(engine.state().x, num("4"));
}

TEST(HP10CRunning, EachEngineKeepsItsOwnOverflow) {
    // Interleaved on one thread: what one engine does never changes what the other reports.
    HP10C overflowing = run({"10", op::enter, "100", op::power});
    HP10C plain = run({"1", op::enter, "2", op::add});
    EXPECT_TRUE(overflowing.overflowed());
    EXPECT_FALSE(plain.overflowed());
    press(plain, {"3", op::add});
    EXPECT_TRUE(overflowing.overflowed());
    // The engine's own next key clears its report. The addition on the other engine did not.
    press(overflowing, {op::enter});
    EXPECT_FALSE(overflowing.overflowed());
    // X and Y both hold the largest number after the ENTER, so the product overflows again.
    press(overflowing, {op::multiply});
    press(plain, {op::enter});
    EXPECT_TRUE(overflowing.overflowed());
    EXPECT_FALSE(plain.overflowed());
}

TEST(HP10CRunning, AnotherThreadsOverflowsDoNotStopAProgram) {
    // One engine overflows again and again on its own thread while this one runs a program
    // that never does; the run must not take another engine's overflow for its own.
    std::atomic<bool> started = false;
    std::atomic<bool> done = false;
    std::thread other([&] {
        HP10C engine = run({"10", op::enter, "100"});
        while (!done) {
            // ENTER copies X to Y and the power raises it to itself: 100 to the 100th at first and
            // the saturated result after that, so each round overflows.
            press(engine, {op::enter, op::power});
            started = true;
        }
    });
    // Waits for the first overflow on the other thread, so that the two engines really work at the
    // same time during the run.
    while (!started) {
        std::this_thread::yield();
    }
    HP10C engine(withProgram(counter));
    press(engine, {op::runStop});
    // A hundred thousand rounds of the counter leave X near 1e5, far from an overflow of its own.
    constexpr int lines = 300000;
    int ran = 0;
    // The isRunning check is needed to get out if the program stops: runLines then returns 0 and
    // ran would never reach the goal.
    while (ran < lines && engine.isRunning()) {
        ran += engine.runLines(1000);
        std::this_thread::yield();
    }
    // Set and joined before the expectations. Destroying a std::thread that is still joinable ends
    // the whole process, and the other thread uses variables that live in this function.
    done = true;
    other.join();
    EXPECT_EQ(ran, lines);
    EXPECT_TRUE(engine.isRunning());
    EXPECT_FALSE(engine.overflowed());
}

} // namespace
} // namespace quillet::test
