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

} // namespace
} // namespace quillet
