/*
 * A driver is run here against a clock and timers moved by hand, to pin down when its ticks come
 * and how much time each one reports. The fixture's callback asks the driver for the elapsed time
 * and appends it to a list, so one comparison of that list checks both the number of ticks and
 * their lengths. Tests move the clock first and then fire the timers, since a tick measures the
 * time that has passed by then. Parking, waking and the alarm are checked the same way.
 */
#include "host/TickDriver.h"

#include "core/ManualClock.h"
#include "core/ManualTimerService.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace quillet {
namespace {

// The order of the members matters: the timers are built on the clock, and the driver on both. The
// callback names driver before its construction ends, which holds as long as it first runs on a
// later tick. The closing 1.0 is the most seconds a single elapsed() may report.
struct TickDriverTest : testing::Test {
    ManualClock clock{1000.0};
    ManualTimerService timers{clock};
    std::vector<double> seen;
    TickDriver driver{clock, timers, [this] { seen.push_back(driver.elapsed()); }, 1.0};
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
    EXPECT_EQ(seen, std::vector<double>{0.25});
}

TEST_F(TickDriverTest, CountsFromTheStartNotFromConstruction) {
    // These 30 seconds must not show up. Counted from construction, the tick would report the
    // maximum of 1 instead of 0.5.
    clock.advance(30);
    driver.start();
    clock.advance(0.5);
    timers.fire();
    EXPECT_EQ(seen, std::vector<double>{0.5});
}

TEST_F(TickDriverTest, AStartWhileRunningKeepsTheLastTick) {
    driver.start();
    clock.advance(0.5);
    driver.start();
    clock.advance(0.25);
    timers.fire();
    EXPECT_EQ(seen, std::vector<double>{0.75});
}

TEST_F(TickDriverTest, ElapsedTimeIsClampedAndEveryCallMovesTheLastTick) {
    struct Case {
        const char* name;
        double advance;
        double expected;
    };
    static constexpr std::array<Case, 5> cases{{
        {"a tick's time", 1.0 / 60.0, 1.0 / 60.0},
        {"a long stall counts as the maximum", 20.0, 1.0},
        {"the clock going back counts as nothing", -5.0, 0.0},
        {"a clock standing still counts as nothing", 0.0, 0.0},
        {"just under the maximum", 0.999, 0.999},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock.advance(c.advance);
        EXPECT_NEAR(driver.elapsed(), c.expected, 1e-9);
        // Asking again with the clock unmoved must give exactly zero, so what the clamp cut off is
        // not paid out later: of the 20 second stall, 19 are gone. After the step back by 5 the
        // last tick has moved back too, otherwise the final 0.999 would count as nothing.
        EXPECT_EQ(driver.elapsed(), 0.0) << "the call before took the time";
    }
}

TEST_F(TickDriverTest, AClockThatIsNoNumberCountsAsNothing) {
    clock.set(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(driver.elapsed(), 0.0);
    clock.set(2000.0);
    EXPECT_EQ(driver.elapsed(), 0.0) << "after a time that is no number, nothing is owed";
}

TEST(TickDriver, WithoutAMaximumALongStallCountsInFull) {
    ManualClock clock{0.0};
    ManualTimerService timers{clock};
    TickDriver driver(clock, timers, [] {});
    clock.advance(3600);
    EXPECT_DOUBLE_EQ(driver.elapsed(), 3600);
}

TEST_F(TickDriverTest, AParkedDriverRunsNoTimerAndAWakeHandsOverTheTimeInFull) {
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
    EXPECT_EQ(seen, std::vector<double>{0.25});

    // Thirty seconds, far above the tick's maximum of one.
    EXPECT_DOUBLE_EQ(driver.wake(), 30);
    EXPECT_FALSE(driver.isParked());
    EXPECT_EQ(timers.runningCount(), 1);
    EXPECT_EQ(driver.wake(), 0) << "a running driver has nothing to hand over";
    clock.advance(0.5);
    timers.fire();
    EXPECT_EQ(seen, (std::vector<double>{0.25, 0.5})) << "the next tick counts from the wake";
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

TEST_F(TickDriverTest, TheParkedTimeGoesBackwardsOrNotANumberAsNothing) {
    struct Case {
        const char* name;
        double to;
        double expected;
    };
    const std::array<Case, 4> cases{{
        {"forwards", 1010.0, 10.0},
        {"backwards", 1000.0, 0.0},
        {"no number", std::numeric_limits<double>::quiet_NaN(), 0.0},
        {"infinity", std::numeric_limits<double>::infinity(), 0.0},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pass before may have left the clock at NaN or infinity, so each one sets it again
        // before starting.
        clock.set(1000.0);
        driver.start();
        driver.park();
        clock.set(c.to);
        EXPECT_EQ(driver.parkedTime(), c.expected);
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
        driver.start();
        driver.park(600, [&] { ++alarms; });
        EXPECT_EQ(timers.nextSingleShot(), clock.now() + 600);
        clock.advance(599.9);
        timers.fire();
        EXPECT_EQ(alarms, 0);
        if (c.wake) {
            driver.wake();
        }
        if (c.stop) {
            driver.stop();
        }
        clock.advance(0.1);
        timers.fire();
        // A long wait after the due time shows that the alarm does not repeat.
        clock.advance(1000);
        timers.fire();
        EXPECT_EQ(alarms, c.alarms);
        EXPECT_FALSE(timers.nextSingleShot());
        driver.stop();
    }
}

} // namespace
} // namespace quillet
