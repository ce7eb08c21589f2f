// The bank: one calculator of the right kind per model, activation, forwarded changes and
// continuous memory saved at the end of the run.
#include "host/CalculatorBank.h"

#include "TestPlatform.h"
#include "core/keys/KeyCode.h"
#include "host/HP10CCalculator.h"
#include "host/MicrocodeCalculator.h"
#include "support/KeyEchoFirmware.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace quillet::test {
namespace {

// Installs the key echo firmware for every model that needs a ROM file before the test body runs,
// so all calculators are available. The test platform is a base class, so its store, timers and
// clock are members here.
class CalculatorBankTest : public testing::Test, protected TestPlatform {
protected:
    void SetUp() override {
        for (const auto& model : CalculatorModel::all()) {
            if (model.romFile) {
                installFirmware(model.modelId, KeyEchoFirmware::image());
            }
        }
    }
};

TEST_F(CalculatorBankTest, HoldsOneCalculatorOfTheRightKindPerModel) {
    const CalculatorBank bank(platform);
    ASSERT_EQ(bank.calculators().size(), CalculatorModel::all().size());
    for (const auto& model : CalculatorModel::all()) {
        SCOPED_TRACE(model.id);
        Calculator& calculator = bank[model];
        EXPECT_EQ(calculator.model(), model);
        // A pointer cast yields null for any other class, so each calculator can be tested against
        // both kinds.
        const bool engine = dynamic_cast<HP10CCalculator*>(&calculator) != nullptr;
        const bool firmware = dynamic_cast<MicrocodeCalculator*>(&calculator) != nullptr;
        EXPECT_EQ(engine, model.emulation == Emulation::manual);
        EXPECT_EQ(firmware, model.emulation == Emulation::microcode);
        EXPECT_TRUE(calculator.isAvailable());
    }
}

TEST_F(CalculatorBankTest, ActivationLeavesOneActiveAndReleasesEveryKey) {
    CalculatorBank bank(platform);
    bank.activate(CalculatorModel::hp11c());
    for (const auto& model : CalculatorModel::all()) {
        // Keys go down on inactive calculators too, and activating the HP-15C must release them
        // all, not only on the one it replaces.
        bank[model].keyDown(KeyCode::sto);
    }
    bank.activate(CalculatorModel::hp15c());
    for (const auto& model : CalculatorModel::all()) {
        SCOPED_TRACE(model.id);
        EXPECT_EQ(bank[model].isActive(), model == CalculatorModel::hp15c());
        if (const auto* firmware = dynamic_cast<MicrocodeCalculator*>(&bank[model])) {
            EXPECT_FALSE(firmware->nut()->keyDown);
        }
    }
    // Only the active calculator keeps a timer, so the HP-11C's must have stopped.
    EXPECT_EQ(timers.runningCount(), 1);
}

TEST_F(CalculatorBankTest, ChangesOfAnInactiveCalculatorReachTheBanksObservers) {
    CalculatorBank bank(platform);
    // The HP-16C is left showing another key's code than ON's.
    bank.activate(CalculatorModel::hp16c());
    bank[CalculatorModel::hp16c()].keyDown(KeyCode::sto);
    // Time moves by hand here: the clock is advanced, then the running timers are fired. Press and
    // release each get such a tick, so the firmware acts on the key before it is let go.
    clock.advance(0.1);
    timers.fire();
    bank[CalculatorModel::hp16c()].keyUp();
    clock.advance(0.1);
    timers.fire();
    bank.activate(CalculatorModel::hp11c());

    int changes = 0;
    // Subscribed after the activations, so that their notifications do not count.
    const auto subscription = bank.changes().subscribe([&] { ++changes; });
    // No timer is fired from here on: both changes must be announced within the call itself.
    bank[CalculatorModel::hp16c()].pressWithON(KeyCode::times);
    EXPECT_EQ(changes, 1);
    bank[CalculatorModel::hp10c()].keyDown(KeyCode::enter);
    EXPECT_EQ(changes, 2);
}

TEST_F(CalculatorBankTest, TheEndOfTheRunSavesEveryCalculatorForTheNextBank) {
    std::map<std::string, LCDContent> shown;
    {
        CalculatorBank bank(platform);
        bank.activate(CalculatorModel::hp12c());
        // Leaves a display other than the one after switching on, so that equal displays later
        // prove a restored state.
        bank[CalculatorModel::hp12c()].keyDown(KeyCode::rcl);
        clock.advance(0.1);
        timers.fire();
        bank[CalculatorModel::hp12c()].keyUp();
        clock.advance(0.1);
        timers.fire();
        bank[CalculatorModel::hp10c()].keyDown(KeyCode::enter);
        bank[CalculatorModel::hp10c()].keyUp();
        ASSERT_EQ(store.writes(), 0) << "nothing is saved before the end";
        willTerminate.notify();
        for (const auto& model : CalculatorModel::all()) {
            SCOPED_TRACE(model.id);
            EXPECT_TRUE(store.data("state." + model.id));
            shown[model.id] = bank[model].display();
        }
    }
    willTerminate.notify(); // a bank that is gone saves nothing and is not called
    // Counted after both notifications, so the last check shows that building a bank and reading
    // its displays writes nothing.
    const int writes = store.writes();

    const CalculatorBank next(platform);
    for (const auto& model : CalculatorModel::all()) {
        SCOPED_TRACE(model.id);
        EXPECT_EQ(next[model].display(), shown[model.id]);
    }
    EXPECT_EQ(store.writes(), writes);
}

// A bank over a folder that holds no ROM files at first.
class CalculatorBankRebuild : public testing::Test, protected TestPlatform {};

TEST_F(CalculatorBankRebuild, AModelWhoseROMArrivedRunsAtOnceAndTakesOverItsActivity) {
    CalculatorBank bank(platform);
    bank.activate(CalculatorModel::hp15c());
    // Activation is remembered although the model cannot run yet; the rebuilt calculator takes it
    // over.
    ASSERT_FALSE(bank[CalculatorModel::hp15c()].isAvailable());
    ASSERT_EQ(bank[CalculatorModel::hp15c()].display(), LCDContent::blank);
    int changes = 0;
    const auto subscription = bank.changes().subscribe([&] { ++changes; });

    installFirmware(ModelId::hp15c, KeyEchoFirmware::image());
    // Makes the calculator anew from the files now present and announces it once, which the count
    // of 1 below checks.
    bank.rebuild(CalculatorModel::hp15c());
    // Looked up again after the rebuild: a reference taken earlier would mean the replaced
    // calculator.
    Calculator& rebuilt = bank[CalculatorModel::hp15c()];
    EXPECT_TRUE(rebuilt.isAvailable());
    EXPECT_TRUE(rebuilt.isActive());
    EXPECT_EQ(changes, 1);
    // Switched on as at start: our firmware shows ON's scan code, 18.
    EXPECT_NE(rebuilt.display(), LCDContent::blank);
    EXPECT_EQ(timers.runningCount(), 1);
    // It is the bank's own now: its changes are forwarded, the others are untouched.
    rebuilt.keyDown(KeyCode::sto);
    clock.advance(0.1);
    timers.fire();
    // Press and tick may each announce a change, so only an increase is asked for.
    EXPECT_GT(changes, 1);
    EXPECT_FALSE(bank[CalculatorModel::hp11c()].isAvailable());
    EXPECT_FALSE(bank[CalculatorModel::hp16c()].isActive());
}

TEST_F(CalculatorBankRebuild, ARebuiltCalculatorRestoresTheMemoryItsPredecessorHad) {
    installFirmware(ModelId::hp11c, KeyEchoFirmware::image());
    CalculatorBank bank(platform);
    bank.activate(CalculatorModel::hp11c());
    // RCL replaces the code a fresh start shows, so the later comparison can tell restored memory
    // from a new start.
    bank[CalculatorModel::hp11c()].keyDown(KeyCode::rcl);
    clock.advance(0.1);
    timers.fire();
    bank[CalculatorModel::hp11c()].keyUp();
    clock.advance(0.1);
    timers.fire();
    const LCDContent shown = bank[CalculatorModel::hp11c()].display();

    // Inactive when rebuilt, it stays inactive; nothing of the old one is heard of again.
    bank.activate(CalculatorModel::hp10c());
    bank.rebuild(CalculatorModel::hp11c());
    EXPECT_EQ(bank[CalculatorModel::hp11c()].display(), shown);
    EXPECT_FALSE(bank[CalculatorModel::hp11c()].isActive());
    // The one timer belongs to the HP-10C; neither the old nor the new HP-11C runs one.
    EXPECT_EQ(timers.runningCount(), 1);
}

} // namespace
} // namespace quillet::test
