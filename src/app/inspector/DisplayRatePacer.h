// Holds work that many changes ask for to at most one run per display period: the first
// request arms a single shot for the period's end and later ones join it. Without requests no
// timer waits, so a parked calculator costs nothing.
#pragma once

#include "core/calculator/Subscription.h"
#include "core/platform/TimerService.h"
#include "host/TickDriver.h"

#include <functional>

namespace quillet {

class DisplayRatePacer {
public:
    // The display's own rate: the period of the calculators' timer.
    static constexpr double period = TickDriver::interval;

    DisplayRatePacer(TimerService& timers, std::function<void()> work);

    void request();
    // Runs the work at once; a request that waits is answered by this run.
    void runNow();
    // Drops a request that waits.
    void cancel() { waiting_.reset(); }
    bool isWaiting() const { return waiting_.isActive(); }

private:
    TimerService& timers_;
    std::function<void()> work_;
    Subscription waiting_;
};

} // namespace quillet
