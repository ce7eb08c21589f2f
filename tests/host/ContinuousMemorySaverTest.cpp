// The saver of continuous memory while running: one save an interval after a change, none
// without one, a save at once for the background, the flush after every save, and the
// interval a test may choose.
#include "host/ContinuousMemorySaver.h"

#include "TestPlatform.h"
#include "core/keys/KeyCode.h"
#include "core/keys/Keyboard.h"
#include "host/HP10CCalculator.h"
#include "support/KeyPresses.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace quillet::test {
namespace {

// Serves both as the interval handed to the saver and as the one expected back from the timers.
// Its length costs no waiting, since the tests let it pass by calling timers.fire().
constexpr double interval = 5.0;

// TestPlatform is a base class so that its store, timers and platform exist before the members
// below are built from them and outlive them.
class ContinuousMemorySaverTest : public testing::Test, protected TestPlatform {
protected:
    ContinuousMemorySaverTest() {
        // What the store held each time the saver flushed it.
        saver.emplace(
            bank, timers, [this] { flushed.push_back(store.values()); }, interval);
    }

    Calculator& hp10c() { return bank[CalculatorModel::hp10c()]; }

    // Reads back through the store and not the engine, so a match with current() shows that the
    // save really got there. An empty result never equals a state, so such a comparison also fails
    // when nothing was stored.
    std::optional<HP10C::State> saved() const {
        return HP10CCalculator::loadState(CalculatorModel::hp10c(), store);
    }

    // A reference to the live state, not a snapshot: it follows later key presses. The cast throws
    // if the bank holds another kind of calculator for this model.
    const HP10C::State& current() {
        return dynamic_cast<HP10CCalculator&>(hp10c()).engine().state();
    }

    // The order of these members matters. Destruction runs backwards, so the saver goes first,
    // while the bank it watches and the list its flush callback fills are still there.
    CalculatorBank bank{platform};
    std::vector<std::map<std::string, MemorySettingsStore::Value>> flushed;
    // Optional so that a test can end the saver's life before the bank's.
    std::optional<ContinuousMemorySaver> saver;
};

TEST_F(ContinuousMemorySaverTest, NothingIsWrittenWhileNothingChanges) {
    EXPECT_EQ(timers.runningCount(), 0) << "no clock runs before a change";
    for (int i = 0; i < 3; ++i) {
        timers.fire();
        saver->saveNow();
    }
    EXPECT_EQ(store.writes(), 0);
    EXPECT_TRUE(flushed.empty());
    EXPECT_FALSE(saver->hasUnsavedChanges());
}

// Follows two full rounds: change, wait, save, flush, rest, then a new change that starts it all
// again.
TEST_F(ContinuousMemorySaverTest, AChangeIsSavedOnceWhenTheIntervalPassesThenFlushed) {
    press(hp10c(), KeyCode::enter); // clears Pr Error
    press(hp10c(), Keyboard::digit(7));
    EXPECT_TRUE(saver->hasUnsavedChanges());
    ASSERT_EQ(timers.runningCount(), 1) << "the second change starts no second clock";
    EXPECT_EQ(timers.lastInterval(), interval);
    EXPECT_EQ(store.writes(), 0) << "nothing before the interval has passed";

    timers.fire();
    ASSERT_EQ(saved(), current());
    ASSERT_EQ(flushed.size(), 1u);
    // The callback copied the store at the moment of the flush. Had anything been written after
    // it, the copy would differ from the store now.
    EXPECT_EQ(flushed.front(), store.values()) << "the flush comes after the whole save";
    EXPECT_FALSE(saver->hasUnsavedChanges());
    EXPECT_EQ(timers.runningCount(), 0);

    // Remembers the count instead of expecting a fixed number, so the test does not depend on how
    // many writes one save takes.
    const int writes = store.writes();
    timers.fire();
    saver->saveNow();
    EXPECT_EQ(store.writes(), writes) << "not again until the next change";
    EXPECT_EQ(flushed.size(), 1u);

    press(hp10c(), Keyboard::digit(3));
    timers.fire();
    EXPECT_EQ(saved(), current());
    EXPECT_EQ(flushed.size(), 2u);
}

TEST_F(ContinuousMemorySaverTest, GoingToTheBackgroundSavesAtOnceAndStopsTheClock) {
    press(hp10c(), KeyCode::enter);
    ASSERT_EQ(timers.runningCount(), 1);
    saver->saveNow();
    EXPECT_EQ(saved(), current());
    EXPECT_EQ(flushed.size(), 1u);
    EXPECT_EQ(timers.runningCount(), 0);
    // The early save used up the change, so the interval passing later must not bring a second
    // flush.
    timers.fire();
    EXPECT_EQ(flushed.size(), 1u);
}

TEST_F(ContinuousMemorySaverTest, ChangesTheDisplayDoesNotShowAreSavedToo) {
    press(hp10c(), KeyCode::enter);
    press(hp10c(), Keyboard::digit(5));
    press(hp10c(), KeyCode::enter);
    // Settles the key presses so far, flush one of three. What the next interval saves is then due
    // to the STO alone.
    saver->saveNow();

    // STO 1 leaves 5 in X on the display.
    const LCDContent shown = hp10c().display();
    press(hp10c(), KeyCode::sto);
    press(hp10c(), Keyboard::digit(1));
    ASSERT_EQ(hp10c().display(), shown);
    timers.fire();
    ASSERT_TRUE(saved());
    EXPECT_EQ(saved()->registers[1], current().x);

    // A program loaded from another HP-10C's memory.
    TestPlatform other;
    // Has a platform of its own, so its keys touch neither the store nor the timers that this
    // test's saver uses.
    HP10CCalculator source(CalculatorModel::hp10c(), other.platform);
    press(source, KeyCode::enter);
    press(source, Keyboard::digit(9));
    press(source, KeyCode::sto);
    press(source, Keyboard::digit(2));
    const auto image = source.readProgram();
    ASSERT_TRUE(image);
    ASSERT_TRUE(hp10c().loadProgram(*image));
    ASSERT_EQ(hp10c().display(), shown);
    timers.fire();
    // The image carries the registers as well as the program: the 9 stored in register 2 of the
    // source arrives here and is saved.
    EXPECT_EQ(saved()->registers[2], source.engine().state().registers[2]);
    EXPECT_EQ(flushed.size(), 3u);
}

// Destroying the saver does not save: the ENTER still waiting for its interval is lost, and the
// store stays unwritten. An owner that wants it kept has to call saveNow() first. The key pressed
// afterwards checks that the bank no longer notifies the dead saver.
TEST_F(ContinuousMemorySaverTest, TheSaverGoneStopsItsClockAndLeavesTheBankAlone) {
    press(hp10c(), KeyCode::enter);
    saver.reset();
    EXPECT_EQ(timers.runningCount(), 0);
    press(hp10c(), Keyboard::digit(4));
    timers.fire();
    EXPECT_EQ(store.writes(), 0);
}

TEST(ContinuousMemorySaverIntervalTest, OnlyASaneNumberOfSecondsShortensTheInterval) {
    struct Case {
        const char* text;
        double interval;
    };
    static constexpr double standard = ContinuousMemorySaver::saveInterval;
    // The accepted values include 0.1 and 60, while 0.01 and 61 fall back to the standard. The
    // whole text has to be the number, so a unit after it or a space before it also falls back.
    static constexpr std::array<Case, 14> cases{{
        {nullptr, standard},
        {"2", 2.0},
        {"0.5", 0.5},
        {"60", 60.0},
        {"0.1", 0.1},
        {"", standard},
        {"0", standard},
        {"0.01", standard},
        {"-3", standard},
        {"61", standard},
        {"nan", standard},
        {"inf", standard},
        {"2s", standard},
        {" 2", standard},
    }};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.text ? testCase.text : "(none)");
        EXPECT_EQ(ContinuousMemorySaver::intervalFrom(testCase.text), testCase.interval);
    }
}

} // namespace
} // namespace quillet::test
