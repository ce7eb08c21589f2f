// The inspector's pause, step and continue on both hosts, counted exactly with the manual
// clock: paused ticks run nothing and owe nothing, each step runs one instruction or one
// program line, and keys pressed while paused take effect after continue.
#include "CounterProgram.h"
#include "TestPlatform.h"
#include "core/keys/KeyCode.h"
#include "core/keys/Keyboard.h"
#include "core/lcd/DisplayText.h"
#include "host/HP10CCalculator.h"
#include "host/MicrocodeCalculator.h"
#include "hp10c/HP10CStateCoding.h"
#include "support/CounterFirmware.h"
#include "support/KeyEchoFirmware.h"
#include "support/KeyPresses.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace quillet::test {
namespace {

// One nop at 0; every address after it reads as a nop too, so the program counter counts the
// instructions run.
constexpr std::string_view nopSource = R"(
        .org 0
        nop
)";

// Fills display register 10 and leaves the display on and blinking, asleep.
constexpr std::string_view blinkSource = R"(
        .org 0
        hex
        c=0 w
        ramsel
        c=c-1 w
        wrreg 10
        dispoff
        disptog
        dispblink
        off
)";

class PauseStepTest : public testing::Test, protected TestPlatform {
protected:
    std::unique_ptr<MicrocodeCalculator> firmware(std::string_view source) {
        return firmware(assemble(source));
    }
    std::unique_ptr<MicrocodeCalculator> firmware(const std::vector<uint16_t>& image) {
        installFirmware(ModelId::hp11c, image);
        auto calculator = std::make_unique<MicrocodeCalculator>(CalculatorModel::hp11c(), platform);
        calculator->setActive(true);
        return calculator;
    }

    std::unique_ptr<HP10CCalculator> hp10c(const HP10C::State& state) {
        const std::string json = HP10CStateCoding::encode(state);
        store.setData("state.hp10c", SettingsStore::Bytes(json.begin(), json.end()));
        auto calculator = std::make_unique<HP10CCalculator>(CalculatorModel::hp10c(), platform);
        calculator->setActive(true);
        return calculator;
    }

    void tick(double seconds = 1.0 / 60) {
        clock.advance(seconds);
        timers.fire();
    }

    static std::string text(const Calculator& calculator) {
        return DisplayText::of(calculator.display());
    }
};

TEST_F(PauseStepTest, PausedTicksRunNoInstructionAndPark) {
    const auto calculator = firmware(nopSource);
    tick();
    calculator->setPaused(true);
    const uint16_t pc = calculator->nut()->pc;
    for (int i = 0; i < 120; ++i) {
        EXPECT_EQ(calculator->tick(), 0);
        clock.advance(1.0 / 60);
    }
    EXPECT_EQ(calculator->nut()->pc, pc);
    EXPECT_EQ(timers.runningCount(), 0) << "a paused calculator's timer parks";
}

TEST_F(PauseStepTest, EachStepRunsOneInstruction) {
    static constexpr int stepCounts[] = {1, 2, 5, 64, 300};
    for (const int steps : stepCounts) {
        SCOPED_TRACE(steps);
        const auto calculator = firmware(nopSource);
        calculator->step();
        const uint16_t before = calculator->nut()->pc;
        EXPECT_EQ(calculator->nut()->pc, before) << "step does nothing unless paused";
        calculator->setPaused(true);
        for (int i = 0; i < steps; ++i) {
            calculator->step();
        }
        EXPECT_EQ(calculator->nut()->pc, before + steps);
    }
}

// Continue runs the next tick's instructions at the chosen speed, none for the time paused,
// whether the timer parked meanwhile or ticked on.
TEST_F(PauseStepTest, ContinueOwesNoTimePaused) {
    struct Case {
        const char* name;
        bool parking;
        double speed;
        int perTick;
    };
    static constexpr Case cases[] = {
        {"parked", true, 1, 64},
        {"ticking", false, 1, 64},
        {"twice as fast", true, 2, 128},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const auto calculator = firmware(nopSource);
        calculator->setParking(entry.parking);
        calculator->setSpeedFactor(entry.speed);
        tick();
        calculator->setPaused(true);
        const uint16_t paused = calculator->nut()->pc;
        for (int i = 0; i < 60; ++i) {
            tick(0.5);
        }
        ASSERT_EQ(calculator->nut()->pc, paused);
        calculator->setPaused(false);
        tick();
        EXPECT_LE(calculator->nut()->pc - paused, entry.perTick);
        EXPECT_GE(calculator->nut()->pc - paused, entry.perTick - 1);
    }
}

// Typed keys queue as usual and the firmware sees them after continue; a mouse press reaches
// the key line at once, and a step shows what the firmware made of it.
TEST_F(PauseStepTest, KeysWhilePausedWaitForTheFirmwareToRun) {
    const auto typed = firmware(KeyEchoFirmware::image());
    tick();
    const std::string before = text(*typed);
    typed->setPaused(true);
    typed->queueKeyDown(KeyCode::sto);
    typed->queueKeyUp();
    for (int i = 0; i < 30; ++i) {
        tick();
    }
    EXPECT_EQ(text(*typed), before);
    typed->setPaused(false);
    for (int i = 0; i < 30; ++i) {
        tick();
    }
    const std::string echoed = text(*typed);
    EXPECT_NE(echoed, before);

    const auto mouse = firmware(KeyEchoFirmware::image());
    tick();
    mouse->setPaused(true);
    mouse->keyDown(KeyCode::sto);
    EXPECT_TRUE(mouse->nut()->keyDown);
    for (int i = 0; i < 200 && text(*mouse) != echoed; ++i) {
        mouse->step();
    }
    EXPECT_EQ(text(*mouse), echoed) << "each step publishes the display";
}

// An ON combination runs thousands of instructions at once: while paused it waits, and on
// continue plays as it would have played at once.
TEST_F(PauseStepTest, AnONCombinationWhilePausedPlaysOnContinue) {
    const auto played = firmware(CounterFirmware::image());
    const auto paused = firmware(CounterFirmware::image());
    ASSERT_EQ(paused->nut()->state(), played->nut()->state());
    const Nut::State initial = played->nut()->state();
    played->pressWithON(KeyCode::sto);
    ASSERT_NE(played->nut()->state(), initial) << "the combination runs the firmware";
    paused->setPaused(true);
    const Nut::State before = paused->nut()->state();
    paused->pressWithON(KeyCode::sto);
    EXPECT_EQ(paused->nut()->state(), before);
    paused->setPaused(false);
    EXPECT_EQ(paused->nut()->state(), played->nut()->state());
    EXPECT_EQ(text(*paused), text(*played));
}

// A typed key is held for a number of instructions, and none run while paused, however long
// the pause: the key stays down until the firmware has run.
TEST_F(PauseStepTest, ATypedKeyStaysDownThroughThePause) {
    const auto calculator = firmware(KeyEchoFirmware::image());
    tick();
    calculator->setPaused(true);
    calculator->queueKeyDown(KeyCode::sto);
    calculator->queueKeyUp();
    ASSERT_TRUE(calculator->nut()->keyDown);
    tick();
    ASSERT_EQ(timers.runningCount(), 0);
    clock.advance(10);
    calculator->queueKeyDown(KeyCode::rcl);
    EXPECT_TRUE(calculator->nut()->keyDown);
    EXPECT_EQ(calculator->nut()->keyBuf, *Keyboard::nutCode(KeyCode::sto));
}

// Paused in the blank phase of a blink, the display shows its picture and holds it.
TEST_F(PauseStepTest, APausedBlinkingDisplayHoldsItsPicture) {
    const auto calculator = firmware(blinkSource);
    clock.advance(1.0 / 3 - std::fmod(clock.now(), 2.0 / 3) + 0.01);
    timers.fire();
    ASSERT_EQ(calculator->display(), LCDContent::blank) << "in the blank phase";
    calculator->setPaused(true);
    const LCDContent shown = calculator->display();
    EXPECT_NE(shown, LCDContent::blank);
    for (int i = 0; i < 60; ++i) {
        tick();
        EXPECT_EQ(calculator->display(), shown);
    }
    calculator->setPaused(false);
    bool blanked = false;
    for (int i = 0; i < 60; ++i) {
        tick();
        blanked = blanked || calculator->display() == LCDContent::blank;
    }
    EXPECT_TRUE(blanked) << "blinking again after continue";
}

TEST_F(PauseStepTest, APausedProgramRunsNoLineAndParks) {
    const auto calculator = hp10c(counterProgram());
    press(*calculator, KeyCode::runStop);
    tick(0.5);
    ASSERT_TRUE(calculator->engine().isRunning());
    calculator->setPaused(true);
    const HP10C::State state = calculator->engine().state();
    const int64_t clockTicks = calculator->engine().transient().clockTicks;
    for (int i = 0; i < 30; ++i) {
        tick(0.5);
    }
    EXPECT_EQ(calculator->engine().state(), state);
    EXPECT_EQ(calculator->engine().transient().clockTicks, clockTicks);
    EXPECT_EQ(timers.runningCount(), 0);
}

TEST_F(PauseStepTest, EachStepRunsOneProgramLine) {
    static constexpr int stepCounts[] = {1, 2, 3, 10};
    for (const int steps : stepCounts) {
        SCOPED_TRACE(steps);
        const auto calculator = hp10c(counterProgram());
        press(*calculator, KeyCode::runStop);
        calculator->setPaused(true);
        HP10C reference = calculator->engine();
        for (int i = 0; i < steps; ++i) {
            calculator->step();
        }
        EXPECT_EQ(reference.runLines(steps), steps);
        EXPECT_EQ(calculator->engine().state(), reference.state());
        EXPECT_EQ(text(*calculator), DisplayText::of(reference.segments()));
    }
}

// A step while a PSE line pauses ends the pause and runs the next line.
TEST_F(PauseStepTest, AStepEndsAProgramPause) {
    auto state = counterProgram();
    state.program[0] = Op{Op::Code::pause, 0};
    const auto calculator = hp10c(state);
    press(*calculator, KeyCode::runStop);
    calculator->setPaused(true);
    calculator->step();
    ASSERT_EQ(calculator->engine().transient().runState.kind, RunState::Kind::pausing);
    ASSERT_EQ(calculator->engine().state().pc, 2) << "the next line to run";
    calculator->step();
    EXPECT_EQ(calculator->engine().state().pc, 3);
    EXPECT_EQ(calculator->engine().transient().runState.kind, RunState::Kind::running);
}

// Keys wait in order, from the mouse and typed alike; a step plays one, continue the rest.
TEST_F(PauseStepTest, HP10CKeysWaitAndPlayInOrder) {
    const auto calculator = hp10c(counterProgram());
    calculator->setPaused(true);
    press(*calculator, Keyboard::digit(1));
    calculator->queueKeyDown(Keyboard::digit(2));
    calculator->queueKeyUp();
    press(*calculator, Keyboard::digit(3));
    EXPECT_EQ(text(*calculator), " 0.0000");
    EXPECT_FALSE(calculator->enterNumber({Keyboard::digit(4)})) << "a paste is refused";
    calculator->step();
    EXPECT_EQ(text(*calculator), " 1.");
    calculator->setPaused(false);
    EXPECT_EQ(text(*calculator), " 123.");
}

// Keys beyond the room for waiting ones are dropped whole, press and release together, so the
// keys kept play in full and no key stays down.
TEST_F(PauseStepTest, HP10CKeysBeyondTheRoomAreDroppedWhole) {
    const auto calculator = hp10c(counterProgram());
    calculator->setPaused(true);
    for (int i = 0; i < 40; ++i) {
        press(*calculator, KeyCode::sigmaPlus);
    }
    calculator->setPaused(false);
    EXPECT_EQ(calculator->engine().state().registers[0], Num::fromInt(32));
    press(*calculator, KeyCode::sigmaPlus);
    EXPECT_EQ(calculator->engine().state().registers[0], Num::fromInt(33));
}

// Time paused does not count towards switching off, up to continue or to another model chosen.
TEST_F(PauseStepTest, HP10CTimePausedDoesNotSwitchItOff) {
    struct Case {
        const char* name;
        void (*end)(HP10CCalculator&);
    };
    static constexpr Case cases[] = {
        {"continue", [](HP10CCalculator& c) { c.setPaused(false); }},
        {"another model", [](HP10CCalculator& c) { c.setActive(false); }},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const auto calculator = hp10c(counterProgram());
        tick();
        const auto left = calculator->engine().ticksUntilSwitchOff();
        ASSERT_TRUE(left);
        calculator->setPaused(true);
        tick();
        clock.advance(2.0 * HP10C::autoOffTicks / ticksPerSecond);
        timers.fire();
        entry.end(*calculator);
        EXPECT_TRUE(calculator->engine().state().isOn);
        EXPECT_EQ(calculator->engine().ticksUntilSwitchOff(), left);
    }
}

} // namespace
} // namespace quillet::test
