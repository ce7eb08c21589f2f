#include "host/TickDriver.h"

#include "core/platform/ManualClock.h"
#include "core/platform/ManualTimerService.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace quillet {
namespace {

struct TickDriverTest : testing::Test {
    static constexpr double start = 1000.0;

    // The clock at this many periods after the start, shares of a period included.
    void at(double periods) { clock.set(start + periods * TickDriver::interval); }

    ManualClock clock{start};
    ManualTimerService timers{clock};
    std::vector<int64_t> seen;
    TickDriver driver{clock, timers, [this] { seen.push_back(driver.elapsedTicks()); },
                      ticksPerSecond};
};

TEST_F(TickDriverTest, RunsOneTimerOfASixtiethWhileStarted) {
    EXPECT_FALSE(driver.isRunning());
    driver.start();
    driver.start();
    EXPECT_TRUE(driver.isRunning());
    EXPECT_EQ(timers.runningCount(), 1);
    EXPECT_DOUBLE_EQ(timers.lastInterval(), 1.0 / 60.0);
    clock.advance(0.25);
    timers.fire();
    driver.stop();
    EXPECT_FALSE(driver.isRunning());
    timers.fire();
    EXPECT_EQ(seen, std::vector<int64_t>{15});
}

TEST_F(TickDriverTest, CountsFromTheStartNotFromConstruction) {
    clock.advance(30);
    driver.start();
    clock.advance(0.5);
    timers.fire();
    EXPECT_EQ(seen, std::vector<int64_t>{30});
}

TEST_F(TickDriverTest, AStartWhileRunningKeepsTheCount) {
    driver.start();
    clock.advance(0.5);
    driver.start();
    clock.advance(0.25);
    timers.fire();
    EXPECT_EQ(seen, std::vector<int64_t>{45});
}

// The timer of the application fires a little late or early; the ticks stay whole periods
// since the start, so none is lost or counted twice and the count does not drift.
TEST_F(TickDriverTest, TicksAreTheWholePeriodsSinceTheStartHoweverTheTimerFires) {
    struct Firing {
        double periods;
        int64_t ticks;
    };
    static constexpr std::array<Firing, 7> firings{{
        {1.3, 1},
        {1.9, 0},
        {3.05, 2},
        {3.95, 0},
        {5.0, 2},
        {5.0 - 1e-9, 0}, // a hair back, as sums of periods may land: no tick, none taken back
        {6.0, 1},
    }};
    driver.start();
    for (const auto& firing : firings) {
        SCOPED_TRACE(firing.periods);
        at(firing.periods);
        EXPECT_EQ(driver.elapsedTicks(), firing.ticks);
    }
}

TEST_F(TickDriverTest, ElapsedTicksAreClampedAndEveryCallCountsThem) {
    struct Case {
        const char* name;
        double advance;
        int64_t expected;
    };
    static constexpr std::array<Case, 6> cases{{
        {"a tick's time", 1.0 / 60.0, 1},
        {"a long stall counts as the maximum", 20.0, 60},
        {"the clock going back counts as nothing", -5.0, 0},
        {"a clock standing still counts as nothing", 0.0, 0},
        {"just under the maximum", 59.0 / 60.0, 59},
        {"half a period waits for the other half", 0.5 / 60.0, 0},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock.advance(c.advance);
        EXPECT_EQ(driver.elapsedTicks(), c.expected);
        EXPECT_EQ(driver.elapsedTicks(), 0) << "the call before took the ticks";
    }
    clock.advance(0.5 / 60.0);
    EXPECT_EQ(driver.elapsedTicks(), 1) << "the two halves make a tick";
}

TEST_F(TickDriverTest, AClockThatIsNoNumberCountsAsNothing) {
    for (const double odd :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(odd);
        clock.set(odd);
        EXPECT_EQ(driver.elapsedTicks(), 0);
        clock.set(2000.0);
        EXPECT_EQ(driver.elapsedTicks(), 0) << "after a time that is no number, nothing is owed";
        clock.advance(1.0 / 60);
        EXPECT_EQ(driver.elapsedTicks(), 1) << "and the count goes on from there";
    }
}

TEST(TickDriver, WithoutAMaximumALongStallCountsInFull) {
    ManualClock clock{0.0};
    ManualTimerService timers{clock};
    TickDriver driver(clock, timers, [] {});
    clock.advance(3600);
    EXPECT_EQ(driver.elapsedTicks(), 3600 * ticksPerSecond);
}

TEST_F(TickDriverTest, AParkedDriverRunsNoTimerAndAWakeHandsOverTheTicksInFull) {
    driver.start();
    clock.advance(0.25);
    timers.fire();
    driver.park();
    EXPECT_TRUE(driver.isParked());
    EXPECT_FALSE(driver.isRunning());
    EXPECT_EQ(timers.runningCount(), 0);
    EXPECT_FALSE(timers.nextSingleShot()) << "no alarm asked for";
    clock.advance(30);
    timers.fire();
    EXPECT_EQ(seen, std::vector<int64_t>{15});

    // Thirty seconds, far above the tick's maximum of one.
    EXPECT_EQ(driver.wake(), 30 * ticksPerSecond);
    EXPECT_FALSE(driver.isParked());
    EXPECT_EQ(timers.runningCount(), 1);
    EXPECT_EQ(driver.wake(), 0) << "a running driver has nothing to hand over";
    clock.advance(0.5);
    timers.fire();
    EXPECT_EQ(seen, (std::vector<int64_t>{15, 30}));
}

// A wake within a period hands over the whole periods before it; the rest of the period comes
// with the next tick, as with a timer that never stopped.
TEST_F(TickDriverTest, AWakeKeepsThePhaseOfTheTicks) {
    driver.start();
    at(1);
    timers.fire();
    driver.park();
    at(10.4);
    EXPECT_EQ(driver.wake(), 9);
    at(11);
    timers.fire();
    at(12);
    timers.fire();
    EXPECT_EQ(seen, (std::vector<int64_t>{1, 1, 1}));
}

TEST_F(TickDriverTest, OnlyARunningDriverParksAndAParkedOneStaysParkedUntilWokenOrStopped) {
    driver.park();
    EXPECT_FALSE(driver.isParked()) << "a stopped driver stays stopped";
    driver.start();
    driver.park();
    driver.start();
    EXPECT_TRUE(driver.isParked()) << "starting again is no event";
    EXPECT_EQ(timers.runningCount(), 0);
    driver.stop();
    EXPECT_FALSE(driver.isParked());
    // Stopping gives up the parked time, and waking a stopped driver does not start its timer.
    EXPECT_EQ(driver.wake(), 0);
    EXPECT_EQ(timers.runningCount(), 0);
}

TEST_F(TickDriverTest, WithParkingOffTheTimerRunsOn) {
    driver.setParking(false);
    driver.start();
    int alarms = 0;
    driver.park(1, [&] { ++alarms; });
    EXPECT_FALSE(driver.isParked());
    EXPECT_EQ(timers.runningCount(), 1);
    EXPECT_FALSE(timers.nextSingleShot()) << "the ticks go on, so no alarm is needed";
}

TEST_F(TickDriverTest, TheParkedTicksOfAClockGoingBackwardsOrNotANumberAreNone) {
    struct Case {
        const char* name;
        double to;
        int64_t expected;
    };
    const std::array<Case, 4> cases{{
        {"forwards", 1010.0, 10 * ticksPerSecond},
        {"backwards", 1000.0, 0},
        {"no number", std::numeric_limits<double>::quiet_NaN(), 0},
        {"infinity", std::numeric_limits<double>::infinity(), 0},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock.set(1000.0);
        driver.start();
        driver.park();
        clock.set(c.to);
        EXPECT_EQ(driver.parkedTicks(), c.expected);
        EXPECT_TRUE(driver.isParked());
        driver.stop();
    }
}

TEST_F(TickDriverTest, TheAlarmOfAParkedDriverComesOnceUnlessAWakeOrStopComesFirst) {
    struct Case {
        const char* name;
        bool wake;
        bool stop;
        int alarms;
    };
    const std::array<Case, 3> cases{{
        {"left alone", false, false, 1},
        {"woken", true, false, 0},
        {"stopped", false, true, 0},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int alarms = 0;
        clock.set(start);
        driver.start();
        driver.park(600, [&] { ++alarms; });
        at(599.9);
        timers.fire();
        EXPECT_EQ(alarms, 0);
        if (c.wake) {
            driver.wake();
        }
        if (c.stop) {
            driver.stop();
        }
        at(600);
        timers.fire();
        at(2000);
        timers.fire();
        EXPECT_EQ(alarms, c.alarms);
        EXPECT_FALSE(timers.nextSingleShot());
        driver.stop();
    }
}

// The alarm is due at the end of its period, which a clock summing periods may reach a hair
// early: it comes then, with its ticks counted, and not noticeably before.
TEST_F(TickDriverTest, TheAlarmComesAtTheEndOfItsPeriodAndNotBefore) {
    driver.start();
    at(1);
    timers.fire();
    int64_t ticks = 0;
    driver.park(600, [&] { ticks = driver.parkedTicks(); });
    const double due = start + 601 * TickDriver::interval;
    ASSERT_TRUE(timers.nextSingleShot());
    EXPECT_LE(*timers.nextSingleShot(), due);
    EXPECT_GT(*timers.nextSingleShot(), due - 1e-7) << "not noticeably early";
    clock.set(due - 1e-6);
    timers.fire();
    EXPECT_EQ(ticks, 0) << "a microsecond before, it waits";
    clock.set(due - 1e-12);
    timers.fire();
    EXPECT_EQ(ticks, 600);
}

// The fastest speed's work ends at whichever comes first: the limit, a stretch that runs
// nothing, or the clock leaving the share of the period after the last count.
TEST_F(TickDriverTest, TheFastestWorkEndsAtTheLimitAnIdleStretchOrTheEndOfItsShare) {
    struct Case {
        const char* name;
        // How far each stretch moves the clock, in periods, and the stretches that run work.
        double periodsPerStretch;
        int busyStretches;
        int ran;
    };
    static constexpr std::array<Case, 3> cases{{
        {"a clock that stands still stops at the limit", 0.0, 1000, 100},
        {"a stretch that runs nothing ends the work", 0.0, 3, 30},
        {"the share of the period ends the work", 0.2, 1000, 30},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        driver.elapsedTicks();
        int stretches = 0;
        const int ran = driver.runFastest(100, [&] {
            clock.advance(c.periodsPerStretch * TickDriver::interval);
            return stretches++ < c.busyStretches ? 10 : 0;
        });
        EXPECT_EQ(ran, c.ran);
    }
}

} // namespace
} // namespace quillet
