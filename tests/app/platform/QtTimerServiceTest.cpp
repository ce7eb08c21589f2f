#include "app/platform/QtTimerService.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>
#include <gtest/gtest.h>

namespace quillet {
namespace {

constexpr double interval = 1.0 / 60.0;

// Runs the event loop until the condition holds; false when it never did. The deadline only
// keeps a broken timer from hanging the test.
bool runUntil(const std::function<bool()>& condition) {
    const QDeadlineTimer deadline(30000);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

TEST(QtTimerServiceTest, CallsBackRepeatedly) {
    QtTimerService service;
    int calls = 0;
    const Subscription timer = service.startRepeating(interval, [&] { ++calls; });
    EXPECT_TRUE(runUntil([&] { return calls >= 5; }));
}

// A second timer of the same interval keeps running as the witness: by the time it has called
// back several times, a first timer that were still running would have called back too.
TEST(QtTimerServiceTest, StopsWhenItsSubscriptionGoesAway) {
    struct Case {
        const char* name;
        bool fromItsOwnCallback;
    };
    for (const Case c :
         {Case{"reset from outside", false}, Case{"reset from its callback", true}}) {
        SCOPED_TRACE(c.name);
        QtTimerService service;
        int calls = 0;
        Subscription timer;
        timer = service.startRepeating(interval, [&] {
            if (++calls == 3 && c.fromItsOwnCallback) {
                timer.reset();
            }
        });
        ASSERT_TRUE(runUntil([&] { return calls >= 3; }));
        if (!c.fromItsOwnCallback) {
            timer.reset();
        }
        const int callsWhenStopped = calls;

        int witnessCalls = 0;
        const Subscription witness = service.startRepeating(interval, [&] { ++witnessCalls; });
        ASSERT_TRUE(runUntil([&] { return witnessCalls >= 5; }));
        EXPECT_EQ(calls, callsWhenStopped);
    }
}

// The repeating witness runs on after the single shot's time, so a second call would show.
TEST(QtTimerServiceTest, ASingleShotCallsBackOnceAndNotAtAllWhenItsSubscriptionGoesFirst) {
    QtTimerService service;
    int calls = 0;
    int cancelledCalls = 0;
    const Subscription once = service.startSingleShot(0.05, [&] { ++calls; });
    Subscription cancelled = service.startSingleShot(0.05, [&] { ++cancelledCalls; });
    cancelled.reset();
    ASSERT_TRUE(runUntil([&] { return calls >= 1; }));
    int witnessCalls = 0;
    const Subscription witness = service.startRepeating(interval, [&] { ++witnessCalls; });
    ASSERT_TRUE(runUntil([&] { return witnessCalls >= 10; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cancelledCalls, 0);
}

// Resetting the outliving subscription must not reach the timer the service took with it.
TEST(QtTimerServiceTest, ATimerEndsWithItsServiceAndItsSubscriptionMayOutliveIt) {
    int calls = 0;
    Subscription timer;
    {
        QtTimerService service;
        timer = service.startRepeating(interval, [&] { ++calls; });
    }
    QtTimerService other;
    int witnessCalls = 0;
    const Subscription witness = other.startRepeating(interval, [&] { ++witnessCalls; });
    ASSERT_TRUE(runUntil([&] { return witnessCalls >= 5; }));
    EXPECT_EQ(calls, 0);
    timer.reset();
}

} // namespace
} // namespace quillet
