// The HP-10C's calculator: the engine behind the calculator interface, its time from the
// timer, its display and its continuous memory as JSON.
#include "host/HP10CCalculator.h"

#include "CounterProgram.h"
#include "TestPlatform.h"
#include "core/keys/KeyCode.h"
#include "core/keys/Keyboard.h"
#include "core/lcd/DisplayText.h"
#include "hp10c/HP10CStateCoding.h"
#include "support/KeyPresses.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace quillet::test {
namespace {

class HP10CCalculatorTest : public testing::Test, protected TestPlatform {
protected:
    // Each call constructs another calculator on the same platform, so a second one finds in the
    // store what the first one saved.
    std::unique_ptr<HP10CCalculator> make() {
        return std::make_unique<HP10CCalculator>(CalculatorModel::hp10c(), platform);
    }

    static std::string text(const Calculator& calculator) {
        return DisplayText::of(calculator.display());
    }

    // Stored as bytes, the only form the calculator reads back; the same JSON stored as a text is
    // ignored.
    void storeJSON(const std::string& json) {
        store.setData("state.hp10c", SettingsStore::Bytes(json.begin(), json.end()));
    }

    // One tick of 1/60 s.
    void tick() {
        // The clock moves first, so that the timer's callback finds a sixtieth of a second gone
        // by.
        clock.advance(1.0 / 60);
        timers.fire();
    }

    // The switch-off alarm falls due at this instant: at it, not after it, and not noticeably
    // before it.
    void expectAlarmAt(double instant) const {
        ASSERT_TRUE(timers.nextSingleShot());
        EXPECT_LE(*timers.nextSingleShot(), instant);
        EXPECT_GT(*timers.nextSingleShot(), instant - 1e-7);
    }

    // Active, after the one tick that parks its timer.
    std::unique_ptr<HP10CCalculator> makeParked(const HP10C::State& state) {
        storeJSON(HP10CStateCoding::encode(state));
        auto calculator = make();
        calculator->setActive(true);
        tick();
        return calculator;
    }
};

TEST_F(HP10CCalculatorTest, AFirstStartShowsPrErrorUntilAKey) {
    const auto calculator = make();
    EXPECT_TRUE(calculator->isAvailable());
    EXPECT_EQ(text(*calculator), "  Pr Error");
    press(*calculator, Keyboard::digit(7));
    EXPECT_EQ(text(*calculator), " 0.0000") << "the first key only clears the message";
    press(*calculator, Keyboard::digit(7));
    EXPECT_EQ(text(*calculator), " 7.");
}

TEST_F(HP10CCalculatorTest, AStoredValueThatIsNoStateGivesAFreshEngineAndStaysStored) {
    static constexpr std::array<std::string_view, 4> broken = {
        "not json", "{}", R"({"x":{"negative":false}})", "[1,2,3]"};
    for (const auto json : broken) {
        SCOPED_TRACE(json);
        storeJSON(std::string(json));
        const auto before = store.values();
        const auto calculator = make();
        EXPECT_EQ(calculator->engine().state(), HP10C().state());
        EXPECT_EQ(text(*calculator), "  Pr Error");
        EXPECT_EQ(store.values(), before);
    }
    store.setText("state.hp10c", HP10CStateCoding::encode(counterProgram()));
    EXPECT_EQ(make()->engine().state(), HP10C().state()) << "a text is not the stored bytes";
}

TEST_F(HP10CCalculatorTest, SavingAndRestoringKeepsTheStateButNotTheKeyboard) {
    auto state = counterProgram();
    state.x = Num::fromDouble(42);
    state.registers[3] = Num::fromDouble(-2.5);
    state.displayMode = HP10C::DisplayMode::sci;
    state.displayDigits = 2;
    storeJSON(HP10CStateCoding::encode(state));
    auto first = make();
    ASSERT_EQ(first->engine().state(), state);

    first->keyDown(KeyCode::f); // a prefix waiting for its key is not continuous memory
    first->keyUp();
    ASSERT_TRUE(first->engine().transient().prefix);
    first->saveContinuousMemory();
    const auto saved = first->engine().state();
    const auto shown = first->display();
    first.reset();

    const auto second = make();
    EXPECT_EQ(second->engine().state(), saved);
    EXPECT_FALSE(second->engine().transient().prefix);
    EXPECT_NE(second->display(), shown) << "the f annunciator is gone";
}

TEST_F(HP10CCalculatorTest, TicksPassTheEngineAtMostOneSecond) {
    storeJSON(HP10CStateCoding::encode(counterProgram()));
    auto calculator = make();
    HP10C reference(counterProgram());
    calculator->setActive(true);
    calculator->setActive(true);
    EXPECT_EQ(timers.runningCount(), 1);
    EXPECT_DOUBLE_EQ(timers.lastInterval(), 1.0 / 60);

    press(*calculator, KeyCode::runStop);
    reference.keyDown(KeyCode::runStop);
    reference.keyUp();
    ASSERT_TRUE(calculator->engine().isRunning());

    clock.advance(5.0);
    timers.fire();
    reference.advance(ticksPerSecond);
    EXPECT_EQ(calculator->engine().state(), reference.state());
    EXPECT_EQ(calculator->engine().transient(), reference.transient());

    clock.advance(-2.0); // a clock going backwards passes no time
    timers.fire();
    EXPECT_EQ(calculator->engine().state(), reference.state());
    EXPECT_EQ(calculator->engine().transient(), reference.transient());
}

// The counter adds 1 every three lines: 0.3 s of ticks make 3 lines at the real speed.
TEST_F(HP10CCalculatorTest, LinesRunAtTheSpeedFactor) {
    struct Case {
        double factor;
        const char* shown;
    };
    static constexpr std::array<Case, 4> cases{{
        {1, " 1.0000"},
        {10, " 10.0000"},
        {100, " 100.0000"},
        {10000, " 10,000.0000"},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        storeJSON(HP10CStateCoding::encode(counterProgram()));
        auto calculator = make();
        calculator->setSpeedFactor(c.factor);
        calculator->setActive(true);
        press(*calculator, KeyCode::runStop);
        for (int i = 0; i < 18; ++i) {
            clock.advance(1.0 / 60);
            timers.fire();
        }
        press(*calculator, KeyCode::runStop);
        EXPECT_EQ(text(*calculator), c.shown);
    }
}

TEST_F(HP10CCalculatorTest, AtTheFastestSpeedATickRunsLinesForHalfItsPeriod) {
    // Every read of the clock costs a millisecond: half a tick is 8.3 ms, so eight stretches of
    // lines run, and none in real time, as the first line is due 0.1 s after the start.
    SteppingClock stepping(1000.0, 0.001);
    storeJSON(HP10CStateCoding::encode(counterProgram()));
    HP10CCalculator calculator(CalculatorModel::hp10c(), timedBy(stepping));
    calculator.setSpeedFactor(std::numeric_limits<double>::infinity());
    calculator.setActive(true);
    press(calculator, KeyCode::runStop);
    stepping.advance(1.0 / 60);
    timers.fire();
    press(calculator, KeyCode::runStop);
    // 800 lines: 266 rounds of the counter, then 1 and + once more.
    EXPECT_EQ(text(calculator), " 267.0000");

    // A pause keeps real time, so the tick stops there.
    auto paused = counterProgram();
    paused.program[0] = Op{Op::Code::digit, 5};
    paused.program[1] = Op{Op::Code::pause, 0};
    paused.program[2] = Op{Op::Code::digit, 6};
    storeJSON(HP10CStateCoding::encode(paused));
    HP10CCalculator pausing(CalculatorModel::hp10c(), timedBy(stepping));
    pausing.setSpeedFactor(std::numeric_limits<double>::infinity());
    pausing.setActive(true);
    press(pausing, KeyCode::runStop);
    stepping.advance(0.1);
    timers.fire();
    EXPECT_EQ(pausing.engine().transient().runState.kind, RunState::Kind::pausing);
    EXPECT_EQ(pausing.engine().state().x, Num::fromDouble(5));
}

TEST_F(HP10CCalculatorTest, AtTheFastestSpeedAClockThatStandsStillStopsAtTheLimit) {
    storeJSON(HP10CStateCoding::encode(counterProgram()));
    auto calculator = make();
    calculator->setSpeedFactor(std::numeric_limits<double>::infinity());
    calculator->setActive(true);
    press(*calculator, KeyCode::runStop);
    clock.advance(1.0 / 60);
    timers.fire();
    press(*calculator, KeyCode::runStop);
    // The limit of 100,000 lines: 33,333 rounds and a 1 typed.
    EXPECT_EQ(calculator->engine().state().x, Num::fromDouble(1));
    EXPECT_EQ(calculator->engine().state().y, Num::fromDouble(33333));
}

TEST_F(HP10CCalculatorTest, AnInactiveCalculatorStandsStill) {
    storeJSON(HP10CStateCoding::encode(counterProgram()));
    auto calculator = make();
    calculator->setActive(true);
    press(*calculator, KeyCode::runStop);
    clock.advance(0.5);
    timers.fire();
    const auto frozen = calculator->engine().transient();

    calculator->setActive(false);
    EXPECT_EQ(timers.runningCount(), 0);
    clock.advance(30.0);
    timers.fire();
    calculator->setActive(true);
    EXPECT_EQ(calculator->engine().transient(), frozen);
    EXPECT_TRUE(calculator->engine().isRunning()) << "the program goes on when it comes back";

    calculator.reset();
    EXPECT_EQ(timers.runningCount(), 0);
}

// The engine takes keys directly, so typed keys reach it at once and in their order, also one
// pressed before the last came up; no tick passes in between.
TEST_F(HP10CCalculatorTest, TypedKeysReachTheEngineAtOnceInOrder) {
    const auto calculator = make();
    press(*calculator, KeyCode::enter); // clears Pr Error
    calculator->queueKeyDown(Keyboard::digit(1));
    calculator->queueKeyUp();
    calculator->queueKeyDown(Keyboard::digit(2));
    // Pressed while the 2 is still down; the two releases follow together.
    calculator->queueKeyDown(KeyCode::point);
    calculator->queueKeyUp();
    calculator->queueKeyUp();
    calculator->queueKeyDown(Keyboard::digit(5));
    calculator->queueKeyUp();
    // Read without firing a timer, so the keys cannot have waited for a tick.
    EXPECT_EQ(text(*calculator), " 12.5");
}

TEST_F(HP10CCalculatorTest, ObserversHearOnlyOfRealChanges) {
    const auto calculator = make();
    int changes = 0;
    const auto subscription = calculator->changes().subscribe([&] { ++changes; });
    press(*calculator, KeyCode::enter); // clears Pr Error
    // The press and its release together make a single notification.
    EXPECT_EQ(changes, 1);
    calculator->setActive(true);
    clock.advance(1.0 / 60);
    // An idle tick moves the engine's time on but changes nothing an observer needs to hear of, so
    // the count stays at 1.
    timers.fire();
    press(*calculator, KeyCode{46}); // no such key
    EXPECT_EQ(changes, 1);
}

// --- Parking

TEST_F(HP10CCalculatorTest, AnIdleCalculatorParksAfterOneTickWithOnlyTheSwitchOffTimer) {
    storeJSON(HP10CStateCoding::encode(counterProgram()));
    auto calculator = make();
    calculator->setActive(true);
    EXPECT_EQ(timers.runningCount(), 1);
    tick();
    EXPECT_EQ(timers.runningCount(), 0);
    // The tick's sixtieth already counted as idle.
    expectAlarmAt(clock.now() + 600 - 1.0 / 60);
}

TEST_F(HP10CCalculatorTest, EveryEventStartsTheParkedTimerAgainAndTheNextIdleTickParks) {
    const HP10C::State counter = counterProgram();
    struct Case {
        const char* name;
        std::function<void(HP10CCalculator&)> event;
    };
    // One case for each way in from outside; each must wake the timer by itself.
    const std::vector<Case> cases = {
        {"a key", [](HP10CCalculator& c) { press(c, Keyboard::digit(4)); }},
        {"a typed key", [](HP10CCalculator& c) { c.queueKeyDown(Keyboard::digit(4)); }},
        {"an ON combination", [](HP10CCalculator& c) { c.pressWithON(KeyCode::point); }},
        {"a paste", [](HP10CCalculator& c) { c.enterNumber({Keyboard::digit(2)}); }},
        {"a program load",
         [](HP10CCalculator& c) { ASSERT_TRUE(c.loadProgram(*c.readProgram())); }},
        {"the model chosen again",
         [](HP10CCalculator& c) {
             // Becoming inactive drops the single shot, and becoming active starts the ticks
             // again.
             c.setActive(false);
             c.setActive(true);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto calculator = makeParked(counter);
        // Confirms that it is parked, so that the running timer found below is due to the event.
        ASSERT_EQ(timers.runningCount(), 0);
        c.event(*calculator);
        EXPECT_EQ(timers.runningCount(), 1);
        // The typed key is still down at this point, and it is released before the tick that has
        // to park.
        calculator->keyUp();
        tick();
        EXPECT_EQ(timers.runningCount(), 0);
    }
}

TEST_F(HP10CCalculatorTest, TheTimerRunsWhileAProgramThePauseTheSelfTestOrAStepRepeatNeedsIt) {
    auto paused = counterProgram();
    paused.program[1] = Op{Op::Code::pause, 0};
    auto programMode = counterProgram();
    programMode.programMode = true;
    struct Case {
        const char* name;
        HP10C::State state;
        std::function<void(HP10CCalculator&)> start;
        std::function<void(HP10CCalculator&)> end;
        double seconds;
    };
    const std::vector<Case> cases = {
        {"a running program", counterProgram(),
         [](HP10CCalculator& c) { press(c, KeyCode::runStop); },
         [](HP10CCalculator& c) { press(c, KeyCode::runStop); }, 3.0},
        {"a pause", paused, [](HP10CCalculator& c) { press(c, KeyCode::runStop); },
         [](HP10CCalculator& c) { press(c, KeyCode::runStop); }, 0.9},
        {"the self test", counterProgram(),
         [](HP10CCalculator& c) { c.pressWithON(KeyCode::times); }, [](HP10CCalculator&) {}, 3.9},
        {"a held step key", programMode, [](HP10CCalculator& c) { c.keyDown(KeyCode{32}); },
         [](HP10CCalculator& c) { c.keyUp(); }, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeJSON(HP10CStateCoding::encode(c.state));
        auto calculator = make();
        calculator->setActive(true);
        c.start(*calculator);
        for (double passed = 0; passed < c.seconds; passed += 1.0 / 60) {
            tick();
            ASSERT_EQ(timers.runningCount(), 1) << passed;
        }
        c.end(*calculator);
        // The self test ends by itself within its four seconds.
        for (int i = 0; i < 12; ++i) {
            tick();
        }
        EXPECT_EQ(timers.runningCount(), 0);
        EXPECT_FALSE(calculator->engine().needsTime());
    }
}

TEST_F(HP10CCalculatorTest, AParkedCalculatorSwitchesItselfOffAfterTenMinutesOnItsSingleShot) {
    auto calculator = makeParked(counterProgram());
    const LCDContent shown = calculator->display();
    // Started at 1000 s; idle since then, as the first tick counted.
    const double switchOff = 1000.0 + 600;
    clock.set(switchOff - 1.0 / 60);
    timers.fire();
    EXPECT_TRUE(calculator->engine().state().isOn) << "a tick before";
    EXPECT_EQ(calculator->display(), shown);
    // A clock that sums its ticks may reach the tick a hair early; the calculator still goes
    // off at that tick, as one whose timer never stopped.
    clock.set(switchOff - 1e-12);
    timers.fire();
    EXPECT_FALSE(calculator->engine().state().isOn);
    EXPECT_EQ(calculator->display(), LCDContent::blank);
    EXPECT_EQ(timers.runningCount(), 0);
    EXPECT_FALSE(timers.nextSingleShot()) << "nothing is left to wait for";

    // ON wakes it and it parks again with ten minutes to go.
    press(*calculator, KeyCode::on);
    EXPECT_TRUE(calculator->engine().state().isOn);
    tick();
    expectAlarmAt(clock.now() + 600 - 1.0 / 60);
}

TEST_F(HP10CCalculatorTest, ParkedTimeCountsTowardsSwitchingOffOnlyWhileTheModelIsShown) {
    auto calculator = makeParked(counterProgram());
    clock.advance(400);
    calculator->setActive(false);
    EXPECT_FALSE(timers.nextSingleShot());
    EXPECT_EQ(calculator->engine().transient().idleTicks, 400 * ticksPerSecond + 1);
    clock.advance(1000); // another model is shown
    calculator->setActive(true);
    tick();
    expectAlarmAt(clock.now() + 200 - 2.0 / 60);
}

// A parked stretch passes for the engine as the ticks of a timer that never stopped would have:
// the clock and with it the blinking of "running" are where they would be, to the tick, also
// for an event in the middle of a period.
TEST_F(HP10CCalculatorTest, AfterAParkedStretchTheClockAndTheBlinkingAreAsIfTheTimerHadRun) {
    auto calculator = makeParked(counterProgram());
    HP10C reference(counterProgram());
    reference.advance(1);
    ASSERT_EQ(timers.runningCount(), 0);
    for (int i = 0; i < 735; ++i) {
        clock.advance(1.0 / 60);
        reference.advance(1);
    }
    clock.advance(1.0 / 120);
    press(*calculator, KeyCode::runStop);
    reference.keyDown(KeyCode::runStop);
    reference.keyUp();
    EXPECT_EQ(calculator->engine().transient().clockTicks, reference.transient().clockTicks);
    for (int i = 0; i < 90; ++i) {
        SCOPED_TRACE(i);
        tick();
        reference.advance(1);
        ASSERT_EQ(calculator->display(), LCDContent(reference.segments()));
        ASSERT_EQ(calculator->engine().transient().clockTicks, reference.transient().clockTicks);
    }
    EXPECT_EQ(calculator->engine().state(), reference.state());
}

struct CopyCase {
    const char* what;
    std::vector<KeyCode> keys;
    const char* copied;
    // What the display shows meanwhile, where it differs.
    const char* shown;
};

TEST_F(HP10CCalculatorTest, CopyTakesXInFullWhileTheDisplayShowsIt) {
    const auto digit = [](int value) { return Keyboard::digit(value); };
    constexpr KeyCode eex{26}, programMode{43};
    const std::vector<CopyCase> cases = {
        {"a quotient rounded for the display",
         {digit(2), KeyCode::enter, digit(3), KeyCode::divide},
         "0.6666666667",
         " 0.6667"},
        {"a negative one",
         {digit(1), KeyCode::enter, digit(3), KeyCode::divide, digit(0), KeyCode::swap,
          KeyCode::minus},
         "-0.3333333333",
         "-0.3333"},
        {"a number being keyed in", {digit(1), KeyCode::point, digit(5)}, "1.5", " 1.5"},
        {"an exponent being keyed in", {digit(1), eex, digit(5), digit(0)}, "1e50", " 1.       50"},
        {"an error message as shown",
         {digit(1), KeyCode::enter, digit(0), KeyCode::divide},
         "Error 0",
         "  Error 0"},
        {"a program line as shown", {programMode}, "00-", " 00-  PRGM"},
        {"nothing while off", {KeyCode::on}, "", ""},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        const auto calculator = make();
        // The first key only clears the message of a fresh start.
        press(*calculator, KeyCode::enter);
        for (const KeyCode key : tc.keys) {
            press(*calculator, key);
        }
        EXPECT_EQ(text(*calculator), tc.shown);
        EXPECT_EQ(calculator->copiedText(), tc.copied);
    }
}

} // namespace
} // namespace quillet::test
