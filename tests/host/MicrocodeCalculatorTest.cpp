// The firmware models' calculator on our own test firmware: start-up, ticks in real time,
// blinking, keys, the ON combinations and continuous memory.
#include "host/MicrocodeCalculator.h"

#include "TestPlatform.h"
#include "core/keys/KeyCode.h"
#include "core/keys/Keyboard.h"
#include "core/lcd/DisplayText.h"
#include "nut/NutStateCoding.h"
#include "support/CounterFirmware.h"
#include "support/KeyEchoFirmware.h"
#include "support/NutAssembler.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace quillet::test {
namespace {

// Logs the scan code of every key it is woken by into RAM register 1, two digits a key, newest
// in the low digits; it switches its display on at power-up and leaves it on.
constexpr std::string_view keyLogSource = R"(
        .org 0
        jc cold
scan:   ?key
        jnc sleep
        c=0 w
        ramsel
        c=key               ; scan code in C[4..3]
        rcr 3               ; ... now in C[1..0], the rest zero
        a=c w
        rdreg 1
        rcr 12              ; the log moves up two digits
        c=c|a
        wrreg 1
release: kbreset
        ?key
        jc release
sleep:  off
cold:   dispoff
        disptog
        go scan
)";

// A calculator over our firmware, installed as the HP-11C's.
class MicrocodeCalculatorTest : public testing::Test, protected TestPlatform {
protected:
    // Fixes the model to the HP-11C, so the image, the calculator from make() and the stored key
    // "state.hp11c" all belong together.
    void installFirmware(const std::vector<uint16_t>& image) {
        TestPlatform::installFirmware(ModelId::hp11c, image);
    }

    // The constructor looks up the firmware and the stored snapshot and performs the first start,
    // so a test must call installFirmware() and fill the store before it calls make(). Without a
    // firmware the result is an unavailable calculator, not a null pointer.
    std::unique_ptr<MicrocodeCalculator> make() {
        return std::make_unique<MicrocodeCalculator>(CalculatorModel::hp11c(), platform);
    }

    std::string text(const Calculator& calculator) const {
        return DisplayText::of(calculator.display());
    }

    // On the key echo firmware, active, after the one tick that parks its timer: the ON tap
    // of the start left the firmware asleep.
    std::unique_ptr<MicrocodeCalculator> makeParked() {
        installFirmware(KeyEchoFirmware::image());
        auto calculator = make();
        // Activation starts the timer even though the firmware is asleep; it takes one fired tick
        // for the calculator to notice that there is nothing to do and stop it. Tests that need a
        // parked timer therefore depend on the advance and the fire below.
        calculator->setActive(true);
        clock.advance(1.0 / 60);
        timers.fire();
        return calculator;
    }
};

// The key echo firmware shows a scan code in the two rightmost digits.
std::string showing(std::string_view code) {
    // Nine blanks and a two-digit code fill all eleven character positions, so a comparison also
    // fails if anything else is lit.
    return std::string(9, ' ') + std::string(code);
}

TEST_F(MicrocodeCalculatorTest, FirstStartTapsONAndKeysShowAfterTicks) {
    installFirmware(KeyEchoFirmware::image());
    auto calculator = make();
    ASSERT_TRUE(calculator->isAvailable());
    // 18 is the scan code of ON. It shows right after construction, before any tick, so the start
    // itself runs the firmware far enough to take the tap.
    EXPECT_EQ(text(*calculator), showing("18"));

    calculator->setActive(true);
    // The key is held over one tick of about 64 instructions and then released; the five further
    // ticks give the firmware time to finish with it and update the display. C8 is the scan code
    // of STO.
    calculator->keyDown(KeyCode::sto);
    clock.advance(1.0 / 60);
    timers.fire();
    calculator->keyUp();
    for (int i = 0; i < 5; ++i) {
        clock.advance(1.0 / 60);
        timers.fire();
    }
    EXPECT_EQ(text(*calculator), showing("C8"));
}

// Both a restored and a fresh calculator light the display, so the test leaves a key other than ON
// showing. 35 after the restart means the snapshot was used; a start tap would have replaced it
// with 18.
TEST_F(MicrocodeCalculatorTest, ContinuousMemoryComesBackWithoutAnONTap) {
    installFirmware(KeyEchoFirmware::image());
    auto first = make();
    first->setActive(true);
    first->keyDown(KeyCode::sigmaPlus);
    clock.advance(0.1);
    timers.fire();
    first->keyUp();
    clock.advance(0.1);
    timers.fire();
    ASSERT_EQ(text(*first), showing("35"));
    first->saveContinuousMemory();
    ASSERT_TRUE(store.data("state.hp11c"));
    // Copied before the first calculator is destroyed, because nut() points into it. Comparing
    // whole states catches differences that the display would not show.
    const auto saved = first->nut()->state();
    first.reset();

    const auto second = make();
    EXPECT_EQ(text(*second), showing("35"));
    EXPECT_EQ(second->nut()->state(), saved);
}

TEST_F(MicrocodeCalculatorTest, AStoredValueThatIsNoUsableSnapshotGivesAFreshStart) {
    installFirmware(KeyEchoFirmware::image());
    // This processor never runs. It supplies a well-formed state that the cases below damage in
    // different ways.
    Nut reference(KeyEchoFirmware::image(), 40);
    reference.displayEnable = true;
    reference.ram[10][13] = 0xF; // would show if the snapshot were taken
    const auto valid = *NutStateCoding::encode(reference.state());
    auto refused = reference.state();
    // P selects one of the 14 digits of a register, 0 to 13, so 14 is just out of range. This
    // state still encodes, which makes it the one case that gets past the decoding and has to be
    // turned down by the processor's own check.
    refused.p = 14;

    struct Case {
        std::string name;
        std::optional<MemorySettingsStore::Value> stored;
    };
    // The cases fail at different depths: bytes that are no property list, no bytes, a list cut
    // short by 40 bytes, values of the wrong type, and a list that decodes to an impossible state.
    // Each must hold a value, since the loop dereferences the optional without testing it.
    const std::vector<Case> cases = {
        {"garbage", MemorySettingsStore::Value{SettingsStore::Bytes{0xde, 0xad, 0xbe, 0xef}}},
        {"empty", MemorySettingsStore::Value{SettingsStore::Bytes{}}},
        {"truncated",
         MemorySettingsStore::Value{SettingsStore::Bytes(valid.begin(), valid.end() - 40)}},
        {"a text", MemorySettingsStore::Value{std::string("bplist00")}},
        {"a boolean", MemorySettingsStore::Value{true}},
        {"refused by the processor", MemorySettingsStore::Value{*NutStateCoding::encode(refused)}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // A store for each case keeps the write count and the stored values apart from those of
        // the other cases.
        MemorySettingsStore own;
        // The store has one setter for each type, so the variant is unpacked to the matching call.
        // Whatever is neither text nor boolean goes to setData(), so a case of a further type
        // would need a branch of its own.
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    own.setText("state.hp11c", value);
                } else if constexpr (std::is_same_v<T, bool>) {
                    own.setBoolean("state.hp11c", value);
                } else {
                    own.setData("state.hp11c", value);
                }
            },
            *tc.stored);
        const auto before = own.values();
        const Platform ownPlatform = over(own);
        MicrocodeCalculator calculator(CalculatorModel::hp11c(), ownPlatform);
        EXPECT_EQ(text(calculator), showing("18")) << "a fresh start taps ON once";
        EXPECT_EQ(own.values(), before) << "the stored value is left alone";
        // The single write is the test's own, made through the visitor above; a constructor that
        // saved its fresh state would bring the count to two.
        EXPECT_EQ(own.writes(), 1);
    }
}

TEST_F(MicrocodeCalculatorTest, ASnapshotMissingAKeyGivesAFreshStart) {
    installFirmware(KeyEchoFirmware::image());
    Nut reference(KeyEchoFirmware::image(), 40);
    auto bytes = *NutStateCoding::encode(reference.state());
    // Renaming the key in place keeps the property list well formed but without the key.
    const std::string key = "displayBlink";
    // Searching the encoded bytes works because the key is stored as plain characters. The
    // assertion after it must come before the write through the iterator, which would otherwise go
    // past the end if the key were ever renamed.
    const auto at = std::search(bytes.begin(), bytes.end(), key.begin(), key.end());
    ASSERT_NE(at, bytes.end());
    *at = 'D';
    store.setData("state.hp11c", bytes);
    // Confirms that the damage is of the intended kind: decoding itself fails, so the fresh start
    // below does not come from a later check.
    ASSERT_FALSE(NutStateCoding::decode(bytes));
    const auto calculator = make();
    EXPECT_EQ(text(*calculator), showing("18"));
    // As with the other unusable values, starting afresh leaves the stored bytes as they were;
    // they are replaced only when the state is saved.
    EXPECT_EQ(store.data("state.hp11c"), bytes);
}

// One tick's instructions for a given time since the last tick, with the credit carried over.
TEST_F(MicrocodeCalculatorTest, TicksTurnElapsedTimeIntoInstructions) {
    installFirmware(KeyEchoFirmware::image());
    auto calculator = make();
    calculator->setActive(true);

    struct Step {
        double elapsed;
        int instructions;
        double credit;
    };
    // The model runs about 3839.2857 instructions a second. Half a second gives 1919.642857: 1919
    // run and 0.642857 is carried. The next sixtieth adds 63.988095, making 64.630952, so 64 run
    // instead of 63. After the stall the count is capped at 3839, but the credit keeps the
    // fraction of the uncapped sum, 38393.488095.
    static constexpr std::array steps = {
        Step{0.5, 1919, 0.642857},    Step{1.0 / 60, 64, 0.630952},
        Step{10.0, 3839, 0.488095}, // 38392.857 + 0.631: one second's worth, the rest dropped
        Step{-3.0, 0, 0.488095},    // a clock going backwards runs nothing
        Step{1.0 / 60, 64, 0.476190},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.elapsed);
        clock.advance(step.elapsed);
        // The steps share one calculator and must stay in order, since each expected count
        // includes the credit left by the step before. The count is returned in full although the
        // firmware is asleep after its start tap.
        EXPECT_EQ(calculator->tick(), step.instructions);
        EXPECT_NEAR(calculator->pendingInstructions(), step.credit, 1e-5);
    }
}

// The counting firmware never sleeps, so every instruction of the credit runs; a processor fed
// the same count from the same state ends alike.
TEST_F(MicrocodeCalculatorTest, TheSpeedFactorMultipliesTheInstructionCredit) {
    struct Case {
        double factor;
        double elapsed;
        int instructions;
    };
    static constexpr std::array cases = {
        Case{1, 1.0 / 60, 63},   // 63.99
        Case{10, 1.0 / 60, 639}, // 639.88
        Case{100, 1.0 / 60, 6398}, Case{10000, 1.0 / 60, 639880},
        Case{100, 10.0, 383928}, // a stall: one second's worth at the factor
    };
    installFirmware(CounterFirmware::image());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        // A new calculator for each case starts with no credit, so the expected counts are simply
        // the rounded-down products, such as 639.88 to 639.
        auto calculator = make();
        calculator->setSpeedFactor(c.factor);
        calculator->setActive(true);
        Nut reference(CounterFirmware::image(), CalculatorModel::hp11c().ramRegisters);
        // The reference takes over the state before the tick, so that both processors begin at the
        // same instruction. Restoring after the tick would make the comparison meaningless.
        ASSERT_TRUE(reference.restore(calculator->nut()->state()));
        clock.advance(c.elapsed);
        EXPECT_EQ(calculator->tick(), c.instructions);
        for (int i = 0; i < c.instructions; ++i) {
            reference.executeInstruction();
        }
        // Equal states show that the returned count is what really ran: one instruction more or
        // less would leave the endless counter elsewhere.
        EXPECT_EQ(calculator->nut()->state(), reference.state());
    }
}

TEST_F(MicrocodeCalculatorTest, AtTheFastestSpeedATickRunsForHalfItsPeriodOrUntilSleep) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // Every read of the clock costs a millisecond: half a tick is 8.3 ms, so eight stretches
    // run after the tick's own credit.
    SteppingClock stepping(1000.0, 0.001);
    const Platform timed = timedBy(stepping);

    installFirmware(CounterFirmware::image());
    MicrocodeCalculator counting(CalculatorModel::hp11c(), timed);
    counting.setSpeedFactor(infinity);
    counting.setActive(true);
    stepping.advance(1.0 / 60);
    const int ran = counting.tick();
    EXPECT_GE(ran, 8 * MicrocodeCalculator::fastestStretch);
    // The margin of 100 covers the tick's ordinary credit: about 64 for the sixtieth of a second,
    // plus nearly 4 for each millisecond that reading the clock has added since the last tick. It
    // is also small enough to rule out a ninth stretch only if a stretch is longer than that.
    EXPECT_LT(ran, 8 * MicrocodeCalculator::fastestStretch + 100);

    // The key echo firmware takes a key and sleeps again within one tick; at the real speed
    // that takes several.
    installFirmware(KeyEchoFirmware::image());
    for (const double factor : {1.0, infinity}) {
        SCOPED_TRACE(factor);
        MicrocodeCalculator echo(CalculatorModel::hp11c(), timed);
        echo.setSpeedFactor(factor);
        echo.setActive(true);
        // The key goes down and up before any tick, yet its code still has to reach the display:
        // the processor must hold on to a key press until the firmware has read it.
        echo.keyDown(KeyCode::sto);
        echo.keyUp();
        stepping.advance(1.0 / 60);
        const int instructions = echo.tick();
        // At factor 1 the tick's 64 or so instructions end with the firmware still at work on the
        // key; at the fastest speed the extra stretches carry it through to sleep.
        EXPECT_EQ(echo.nut()->awake, factor == 1.0);
        if (factor == infinity) {
            EXPECT_EQ(text(echo), showing("C8"));
            EXPECT_LE(instructions, MicrocodeCalculator::fastestStretch + 100)
                << "the budget is not spent on a sleeping processor";
        }
    }
}

// The time budget can only run out if the clock moves. Here it stands still during the tick and
// the counting firmware never sleeps, so neither of the usual ends is reached and the fixed limit
// is what makes tick() return. The 63 are the tick's own credit, 63.99 rounded down.
TEST_F(MicrocodeCalculatorTest, AtTheFastestSpeedAClockThatStandsStillStopsAtTheLimit) {
    installFirmware(CounterFirmware::image());
    auto calculator = make();
    calculator->setSpeedFactor(std::numeric_limits<double>::infinity());
    calculator->setActive(true);
    clock.advance(1.0 / 60);
    EXPECT_EQ(calculator->tick(), 63 + MicrocodeCalculator::fastestTickLimit);
}

TEST_F(MicrocodeCalculatorTest, TheTimerRunsOnlyWhileActiveAndRestartsWithoutCatchingUp) {
    installFirmware(KeyEchoFirmware::image());
    auto calculator = make();
    EXPECT_EQ(timers.runningCount(), 0);
    calculator->setActive(true);
    // Activating twice must not start a second timer, which would also be left behind by a single
    // deactivation.
    calculator->setActive(true);
    EXPECT_EQ(timers.runningCount(), 1);
    EXPECT_DOUBLE_EQ(timers.lastInterval(), 1.0 / 60);

    // These 0.3 seconds pass without a tick. Deactivating drops them, so the credit is zero at the
    // restart and the first tick is worth a plain sixtieth: 63, where the 5 inactive seconds would
    // have given 3839.
    clock.advance(0.3);
    calculator->setActive(false);
    EXPECT_EQ(timers.runningCount(), 0);
    clock.advance(5.0);
    calculator->setActive(true);
    EXPECT_EQ(calculator->pendingInstructions(), 0);
    clock.advance(1.0 / 60);
    EXPECT_EQ(calculator->tick(), 63) << "time spent inactive does not pass for the processor";

    calculator.reset();
    EXPECT_EQ(timers.runningCount(), 0) << "a calculator that goes away stops its timer";
}

TEST_F(MicrocodeCalculatorTest, ABlinkingDisplayIsBlankEveryOtherThirdOfASecond) {
    installFirmware(KeyEchoFirmware::image());
    Nut blinking(KeyEchoFirmware::image(), 40);
    blinking.displayEnable = true;
    blinking.displayBlink = true;
    // Asleep, the processor leaves its display registers alone, so every change seen below comes
    // from the blink phase and not from the firmware.
    blinking.awake = false;
    blinking.ram[10][13] = 2; // top bar of the last digit
    store.setData("state.hp11c", *NutStateCoding::encode(blinking.state()));

    clock.set(3000.1); // 9000.3 thirds: an even third, the display shows
    const auto calculator = make();
    LCDContent lit;
    lit.segments[10] = 0x0001;
    EXPECT_EQ(calculator->display(), lit);

    struct Moment {
        double seconds;
        bool shown;
    };
    // The phase follows from the absolute time in thirds of a second, even shown and odd blank:
    // 3000.4 is 9001.2, blank; 3000.7 is 9002.1 and 3000.9 is 9002.7, both shown; 3001.0 is
    // exactly 9003, blank again.
    static constexpr std::array moments = {
        Moment{3000.4, false}, Moment{3000.7, true},  Moment{3000.9, true}, Moment{3001.0, false},
        Moment{3001.5, true},  Moment{3000.5, false}, // backwards: nothing runs, but the display is
                                                      // refreshed
    };
    int changes = 0;
    const auto subscription = calculator->changes().subscribe([&] { ++changes; });
    int expectedChanges = 0;
    bool wasShown = true;
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.seconds);
        clock.set(moment.seconds);
        // Called directly, since the calculator was never made active and has no timer. Each call
        // refreshes the display, whether or not instructions are due.
        calculator->tick();
        EXPECT_EQ(calculator->display(), moment.shown ? lit : LCDContent::blank);
        // Over the six moments this comes to five changes; 3000.9 lies in the same third as 3000.7
        // and must not be announced.
        expectedChanges += moment.shown != wasShown ? 1 : 0;
        wasShown = moment.shown;
        EXPECT_EQ(changes, expectedChanges) << "observers hear only of real changes";
    }
}

TEST_F(MicrocodeCalculatorTest, TheONCombinationTapsFirstOnlyWhenTheDisplayIsOn) {
    installFirmware(assemble(keyLogSource));
    auto on = make();
    ASSERT_TRUE(on->nut()->displayEnable);
    // Returns a copy of the register, so a log taken earlier can be compared after the firmware
    // has run on. Each entry is two digits with the low one first, hence the index + 1 times 16 in
    // the checks.
    auto log = [](const MicrocodeCalculator& c) { return c.nut()->ram[1]; };
    const auto afterStart = log(*on);
    EXPECT_EQ(afterStart[1] * 16 + afterStart[0], 0x18) << "one ON tap at the first start";

    on->pressWithON(KeyCode::times);
    // Start tap, then the combination's tap and the combination's own ON press.
    const auto afterCombination = log(*on);
    EXPECT_EQ(afterCombination[5] * 16 + afterCombination[4], 0x18);
    EXPECT_EQ(afterCombination[3] * 16 + afterCombination[2], 0x18);
    EXPECT_EQ(afterCombination[1] * 16 + afterCombination[0], 0x18);
    // No fourth entry: the combination adds exactly two, both ON. The firmware waits in its
    // release loop while keys are held, so the times key pressed along with ON is not logged as a
    // key of its own.
    EXPECT_EQ(afterCombination[7] * 16 + afterCombination[6], 0);
    EXPECT_FALSE(on->nut()->keyDown);

    // The same calculator restored with its display dark goes straight to the combination.
    Nut dark = *on->nut();
    dark.displayEnable = false;
    dark.ram[1] = {};
    store.setData("state.hp11c", *NutStateCoding::encode(dark.state()));
    on.reset();
    auto off = make();
    // The restored calculator took no start tap, which would have shown in the log too; the one
    // entry expected below is therefore the combination's own ON.
    ASSERT_FALSE(off->nut()->displayEnable);
    off->pressWithON(KeyCode::minus);
    const auto combined = log(*off);
    EXPECT_EQ(combined[1] * 16 + combined[0], 0x18);
    EXPECT_EQ(combined[3] * 16 + combined[2], 0);
}

// Our firmware that never lights its display, as a calculator that is off.
constexpr std::string_view darkSource = R"(
        .org 0
        jc cold
scan:   ?key
        jnc sleep
release: kbreset
        ?key
        jc release
sleep:  off
cold:   dispoff
        go scan
)";

// The two halves differ in the display flag: darkSource runs dispoff without the disptog that
// follows it in keyLogSource. A refused paste must leave the queue empty, or its keys would be
// typed later, when the calculator is switched on.
TEST_F(MicrocodeCalculatorTest, APasteIsRefusedWhileTheDisplayIsOff) {
    installFirmware(assemble(darkSource));
    auto calculator = make();
    ASSERT_TRUE(calculator->isAvailable());
    ASSERT_FALSE(calculator->nut()->displayEnable);
    EXPECT_FALSE(calculator->enterNumber({Keyboard::digit(1)}));
    EXPECT_TRUE(calculator->keyQueue().isEmpty());

    installFirmware(KeyEchoFirmware::image());
    auto lit = make();
    EXPECT_TRUE(lit->enterNumber({Keyboard::digit(1)}));
    EXPECT_TRUE(lit->nut()->keyDown) << "the first key reaches the sleeping firmware at once";
}

TEST_F(MicrocodeCalculatorTest, KeysWithoutAScanCodeChangeNothing) {
    installFirmware(KeyEchoFirmware::image());
    auto calculator = make();
    const auto before = calculator->nut()->state();
    // The codes lie on, below and above the ends of the usual numbering and inside it, so a lookup
    // has to turn down gaps as well as values out of range.
    for (const KeyCode code : {KeyCode{46}, KeyCode{0}, KeyCode{50}, KeyCode{-1}}) {
        SCOPED_TRACE(keyNumber(code));
        calculator->keyDown(code);
        // The display is on here, so a valid combination would begin with an ON tap. The unchanged
        // state shows that the key is checked before that tap, not after it.
        calculator->pressWithON(code);
        calculator->queueKeyDown(code);
        EXPECT_TRUE(calculator->keyQueue().isEmpty()) << "nothing waits to hold up later keys";
        EXPECT_FALSE(calculator->nut()->keyDown);
        EXPECT_EQ(calculator->nut()->state(), before);
    }
}

TEST_F(MicrocodeCalculatorTest, MemoryChangesAreToldWhileTheFirmwareWorksNotWhileItSleeps) {
    installFirmware(assemble(keyLogSource));
    auto calculator = make();
    int told = 0;
    const auto subscription = calculator->memoryChanges().subscribe([&] { ++told; });
    calculator->setActive(true);
    const auto tick = [&] {
        clock.advance(1.0 / 60);
        timers.fire();
    };
    tick();
    EXPECT_EQ(told, 0) << "asleep after the first start";

    // The log in register 1 changes; the display does not.
    const LCDContent shown = calculator->display();
    const auto logBefore = calculator->nut()->ram[1];
    calculator->keyDown(KeyCode::sto);
    // The press is told at once, without waiting for a tick, because it wakes the firmware.
    EXPECT_EQ(told, 1);
    tick();
    calculator->keyUp();
    // Each tick that starts with the firmware awake tells, the one in which it falls asleep too.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Read before the tick, because the tick may put the firmware to sleep and must still be
        // told in that case.
        const bool ran = calculator->nut()->awake;
        const int before = told;
        tick();
        EXPECT_EQ(told, before + (ran ? 1 : 0));
    }
    ASSERT_FALSE(calculator->nut()->awake);
    ASSERT_NE(calculator->nut()->ram[1], logBefore);
    // The memory changed while the display stayed the same, so an observer of the display alone
    // would have missed the new log entry. This is what memoryChanges() adds to changes().
    EXPECT_EQ(calculator->display(), shown);
    EXPECT_GE(told, 2) << "the ticks that ran the firmware";
    const int afterKey = told;
    tick();
    tick();
    EXPECT_EQ(told, afterKey);

    calculator->pressWithON(KeyCode::times);
    EXPECT_GT(told, afterKey);
    const int afterCombination = told;
    // Loading an empty program counts as a memory change too, although no key was pressed.
    ASSERT_TRUE(calculator->loadProgram(ProgramContent{}));
    EXPECT_GT(told, afterCombination);
}

TEST_F(MicrocodeCalculatorTest, AMissingROMGivesAnUnavailableCalculatorThatDoesNothing) {
    // No firmware is installed in this test. Every call below must cope with a null processor, and
    // a second of elapsed time must give no instructions.
    auto calculator = make();
    EXPECT_FALSE(calculator->isAvailable());
    EXPECT_EQ(calculator->nut(), nullptr);
    calculator->setActive(true);
    EXPECT_EQ(timers.runningCount(), 0);
    calculator->keyDown(KeyCode::on);
    calculator->keyUp();
    calculator->pressWithON(KeyCode::point);
    calculator->tap();
    clock.advance(1.0);
    EXPECT_EQ(calculator->tick(), 0);
    calculator->saveContinuousMemory();
    EXPECT_EQ(calculator->display(), LCDContent::blank);
    // Saving without a processor writes nothing, so a state stored earlier survives a start at
    // which the firmware could not be found.
    EXPECT_EQ(store.writes(), 0);
}

TEST_F(MicrocodeCalculatorTest, SavingReplacesTheStoredValueWithTheCurrentState) {
    installFirmware(KeyEchoFirmware::image());
    // Three bytes that are no snapshot: the calculator starts afresh and the value stays until the
    // explicit save below replaces it.
    store.setData("state.hp11c", {1, 2, 3});
    auto calculator = make();
    calculator->saveContinuousMemory();
    const auto stored = store.data("state.hp11c");
    ASSERT_TRUE(stored);
    const auto decoded = NutStateCoding::decode(*stored);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, calculator->nut()->state());
}

// A typed key the firmware has taken is still down, its release waiting in the queue, when a
// mouse press or an ON combination takes the key line: the typed key comes up first, so the
// firmware sees the key that came after it.
TEST_F(MicrocodeCalculatorTest, TheKeyLineTakenOverReleasesATypedKeyFirst) {
    const auto ticks = [this](MicrocodeCalculator& calculator, int count) {
        for (int i = 0; i < count; ++i) {
            clock.advance(1.0 / 60);
            calculator.tick();
        }
    };
    // The key log firmware's last three keys, newest first.
    const auto lastKeys = [](const MicrocodeCalculator& c) {
        const auto& log = c.nut()->ram[1];
        return std::array<int, 3>{log[1] * 16 + log[0], log[3] * 16 + log[2], log[5] * 16 + log[4]};
    };
    struct Case {
        const char* name;
        std::function<void(MicrocodeCalculator&)> event;
        std::array<int, 3> keys;
    };
    const std::vector<Case> cases = {
        {"a mouse press",
         [&](MicrocodeCalculator& c) {
             c.keyDown(KeyCode::rcl);
             ticks(c, 3);
             c.keyUp();
         },
         {0x88, 0xC8, 0x18}},
        // The combination taps ON, then presses it again; its second key comes while ON is
        // down.
        {"an ON combination",
         [](MicrocodeCalculator& c) { c.pressWithON(KeyCode::point); },
         {0x18, 0x18, 0xC8}},
    };
    installFirmware(assemble(keyLogSource));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto calculator = make();
        calculator->setActive(true);
        calculator->queueKeyDown(KeyCode::sto);
        calculator->queueKeyUp();
        ticks(*calculator, 1);
        ASSERT_EQ(lastKeys(*calculator)[0], 0xC8);
        ASSERT_TRUE(calculator->keyQueue().isHolding()) << "its release still waits";
        c.event(*calculator);
        ticks(*calculator, 30);
        EXPECT_EQ(lastKeys(*calculator), c.keys);
        EXPECT_FALSE(calculator->nut()->keyDown);
    }
}

// --- Parking

TEST_F(MicrocodeCalculatorTest, TheTimerParksOnceTheFirmwareSleepsAndRunsForEveryKey) {
    auto calculator = makeParked();
    ASSERT_FALSE(calculator->nut()->awake);
    EXPECT_EQ(timers.runningCount(), 0) << "the ON tap's firmware sleeps";

    // A key wakes it. In ticks of a single instruction each, the timer runs for as long as the
    // firmware works or the release debounce counts down, and parks once neither does.
    calculator->keyDown(KeyCode::sto);
    EXPECT_EQ(timers.runningCount(), 1);
    // About 0.26 milliseconds. Such small ticks let the loop look at the processor between
    // instructions and catch a timer that stops too early; a normal tick of 64 instructions could
    // hide it.
    const double oneInstruction = 1.0 / CalculatorModel::hp11c().instructionsPerSecond;
    int ticks = 0;
    // The bound of 2000 ticks, about half a second, ends the loop if the timer never parks. The
    // release at tick 100 comes well after the key was read, so the timer has to keep going for a
    // key that is merely held.
    for (; ticks < 2000 && timers.runningCount() > 0; ++ticks) {
        if (ticks == 100) {
            calculator->keyUp();
        }
        clock.advance(oneInstruction);
        timers.fire();
        const Nut& nut = *calculator->nut();
        // Either condition alone is reason enough to keep running: the firmware can be asleep
        // while the release debounce still counts, and parking then would leave the keyboard short
        // of idle.
        if (nut.awake || nut.kbState == Nut::KeyboardState::waitCyc) {
            ASSERT_EQ(timers.runningCount(), 1) << ticks;
        }
    }
    EXPECT_GT(ticks, 100) << "held, the key keeps the firmware awake";
    EXPECT_EQ(timers.runningCount(), 0);
    EXPECT_EQ(text(*calculator), showing("C8"));
    EXPECT_FALSE(calculator->nut()->awake);
    EXPECT_EQ(calculator->nut()->kbState, Nut::KeyboardState::idle);
}

TEST_F(MicrocodeCalculatorTest, EveryEventStartsTheParkedTimerAgain) {
    struct Case {
        const char* name;
        std::function<void(MicrocodeCalculator&)> event;
    };
    // Each event may leave work that needs ticks: instructions to run, a debounce, or queued keys.
    // That holds even for a key coming up that was never down, and for reading a program, which
    // changes no stored steps.
    const std::vector<Case> cases = {
        {"a key", [](MicrocodeCalculator& c) { c.keyDown(KeyCode::sto); }},
        {"a key coming up", [](MicrocodeCalculator& c) { c.keyUp(); }},
        {"a typed key", [](MicrocodeCalculator& c) { c.queueKeyDown(KeyCode::sto); }},
        {"an ON combination", [](MicrocodeCalculator& c) { c.pressWithON(KeyCode::point); }},
        {"a paste",
         [](MicrocodeCalculator& c) { ASSERT_TRUE(c.enterNumber({Keyboard::digit(2)})); }},
        {"a program read", [](MicrocodeCalculator& c) { c.readProgram(); }},
        {"a program load",
         [](MicrocodeCalculator& c) { ASSERT_TRUE(c.loadProgram(ProgramContent{})); }},
        {"the model chosen again",
         [](MicrocodeCalculator& c) {
             c.setActive(false);
             c.setActive(true);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The timer count covers all calculators on the platform. The one from the previous case
        // is destroyed with its iteration, so the count of 1 below belongs to this calculator.
        auto calculator = makeParked();
        ASSERT_EQ(timers.runningCount(), 0);
        c.event(*calculator);
        EXPECT_EQ(timers.runningCount(), 1);
    }
}

TEST_F(MicrocodeCalculatorTest, AParkedProcessorRunsNoInstructionsForTheTimeParked) {
    auto calculator = makeParked();
    ASSERT_EQ(timers.runningCount(), 0);
    clock.advance(10.0);
    calculator->keyDown(KeyCode::sto);
    clock.advance(1.0 / 60);
    // The credit goes on through the parked ticks as with a running timer: 0.988 after the
    // first tick, 0.845 after ten seconds more (600 x 63.988), 64.833 with this tick's.
    EXPECT_EQ(calculator->tick(), 64) << "a sixtieth's worth, not ten seconds'";
    EXPECT_NEAR(calculator->pendingInstructions(), 0.833, 1e-3);
}

// Queued keys go down one after another, with the firmware falling asleep in between. A sleeping
// processor is therefore not enough reason to park while keys still wait: no tick would come to
// deliver them.
TEST_F(MicrocodeCalculatorTest, TypedKeysKeepTheTimerRunningUntilTheLastIsTaken) {
    auto typing = makeParked();
    for (const KeyCode code : {KeyCode::sto, KeyCode::rcl, KeyCode::enter}) {
        typing->queueKeyDown(code);
        typing->queueKeyUp();
    }
    int ticks = 0;
    // The limit of 600 ticks, ten seconds, keeps a timer that never parks from hanging the test.
    while (timers.runningCount() > 0 && ticks < 600) {
        clock.advance(1.0 / 60);
        timers.fire();
        ++ticks;
        if (!typing->keyQueue().isEmpty()) {
            ASSERT_EQ(timers.runningCount(), 1) << ticks;
        }
    }
    EXPECT_GT(ticks, 3) << "each key took its time";
    EXPECT_EQ(timers.runningCount(), 0) << "and then it parked";
}

// Typed keys keep a gap after the last one, counted in instructions; the time parked counts
// towards it, so a key typed after a parked stretch goes down at once. Ticks of one instruction
// each park the timer within the gap.
TEST_F(MicrocodeCalculatorTest, AKeyTypedAfterAParkedStretchGoesDownAtOnce) {
    installFirmware(KeyEchoFirmware::image());
    auto calculator = make();
    calculator->setActive(true);
    calculator->queueKeyDown(KeyCode::sto);
    calculator->queueKeyUp();
    const double oneInstruction = 1.0 / CalculatorModel::hp11c().instructionsPerSecond;
    // At one instruction a tick, 20000 ticks cover about 5.2 seconds. Normal ticks would run so
    // many instructions at once that the gap could be over before the timer parked, and the case
    // would go untested.
    for (int i = 0; i < 20000 && timers.runningCount() > 0; ++i) {
        clock.advance(oneInstruction);
        timers.fire();
    }
    ASSERT_EQ(timers.runningCount(), 0);
    clock.advance(10.0);
    calculator->queueKeyDown(KeyCode::rcl);
    // No tick lies between queueing and this check, so the key must have gone down inside
    // queueKeyDown() itself. An empty queue confirms that it was not left waiting for the gap to
    // end.
    EXPECT_TRUE(calculator->nut()->keyDown);
    EXPECT_TRUE(calculator->keyQueue().isEmpty());
}

// A sleeping processor changes nothing by itself, but a blinking display on changes every third
// of a second.
TEST_F(MicrocodeCalculatorTest, ASleepingProcessorParksUnlessItsDisplayBlinks) {
    struct Case {
        bool displayEnable;
        bool displayBlink;
        bool parks;
    };
    static constexpr std::array cases = {
        Case{true, true, false}, Case{true, false, true},
        Case{false, true, true}, // blinking nothing
    };
    installFirmware(KeyEchoFirmware::image());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "display " << c.displayEnable << ", blink " << c.displayBlink);
        Nut restored(KeyEchoFirmware::image(), CalculatorModel::hp11c().ramRegisters);
        // Restoring a sleeping state avoids the start tap, which would run the firmware and
        // overwrite the display flags set here.
        restored.awake = false;
        restored.displayEnable = c.displayEnable;
        restored.displayBlink = c.displayBlink;
        store.setData("state.hp11c", *NutStateCoding::encode(restored.state()));
        auto calculator = make();
        calculator->setActive(true);
        // Sixty ticks make one second, three blink phases, so a timer kept alive for the blinking
        // has to outlast several of them and not just the first tick.
        for (int i = 0; i < 60; ++i) {
            clock.advance(1.0 / 60);
            timers.fire();
        }
        EXPECT_FALSE(calculator->nut()->awake);
        EXPECT_EQ(timers.runningCount(), c.parks ? 0 : 1);
    }
}

// Traced, the calculator runs exactly what it runs untraced, and the sink hears of every
// instruction until it says it is done.
TEST_F(MicrocodeCalculatorTest, ATraceSeesEveryInstructionUntilTheSinkIsDoneAndChangesNothing) {
    installFirmware(assemble(keyLogSource));
    auto traced = make();
    auto untraced = make();
    std::vector<NutTraceLine> lines;
    constexpr std::size_t wanted = 20;
    traced->setTrace([&lines](const NutTraceLine& line) {
        lines.push_back(line);
        return lines.size() < wanted;
    });
    for (const auto& calculator : {traced.get(), untraced.get()}) {
        calculator->keyDown(Keyboard::digit(7));
        calculator->keyUp();
        calculator->tap();
        calculator->keyDown(Keyboard::digit(4));
        calculator->keyUp();
        calculator->tap();
    }
    EXPECT_EQ(traced->nut()->state(), untraced->nut()->state());
    ASSERT_EQ(lines.size(), wanted);
    // A key wakes the sleeping firmware at address 0, where it scans the key.
    EXPECT_EQ(lines[0].address, 0x0000);
    EXPECT_EQ(lines[0].instruction, "JC 0010");
    EXPECT_EQ(lines[1].instruction, "CHK KB");
}

} // namespace
} // namespace quillet::test
