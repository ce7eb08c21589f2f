// Work asked for by many changes runs once per display period, and without requests no timer
// waits.
#include "app/inspector/DisplayRatePacer.h"

#include "core/platform/ManualClock.h"
#include "core/platform/ManualTimerService.h"

#include <gtest/gtest.h>

namespace quillet::test {
namespace {

class DisplayRatePacerTest : public testing::Test {
protected:
    ManualClock clock{100.0};
    ManualTimerService timers{clock};
    int runs = 0;
    DisplayRatePacer pacer{timers, [this] { ++runs; }};
};

TEST_F(DisplayRatePacerTest, ManyRequestsInOnePeriodRunTheWorkOnceAtItsEnd) {
    for (int i = 0; i < 100; ++i) {
        pacer.request();
    }
    ASSERT_TRUE(timers.nextSingleShot());
    EXPECT_DOUBLE_EQ(*timers.nextSingleShot(), 100.0 + DisplayRatePacer::period);
    clock.advance(DisplayRatePacer::period / 2);
    pacer.request();
    timers.fire();
    EXPECT_EQ(runs, 0) << "not before the period's end";
    clock.advance(DisplayRatePacer::period / 2);
    timers.fire();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(pacer.isWaiting());

    // Nothing asked, nothing waits and nothing runs, however long the clock goes on.
    EXPECT_FALSE(timers.nextSingleShot());
    clock.advance(60);
    timers.fire();
    EXPECT_EQ(runs, 1);
}

TEST_F(DisplayRatePacerTest, RunningNowAnswersTheWaitingRequestAndCancelDropsIt) {
    pacer.request();
    pacer.runNow();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(timers.nextSingleShot());
    clock.advance(1);
    timers.fire();
    EXPECT_EQ(runs, 1);

    pacer.request();
    pacer.cancel();
    EXPECT_FALSE(pacer.isWaiting());
    clock.advance(1);
    timers.fire();
    EXPECT_EQ(runs, 1);
}

} // namespace
} // namespace quillet::test
