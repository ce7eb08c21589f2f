// Runs a calculator host from a repeating timer while it is active: the 1/60 s timer's
// subscription, the moment of the last tick and the time since it, clamped so that a clock
// that goes backwards, is not a number or jumps ahead cannot hand the host a wrong amount.
#pragma once

#include "core/Clock.h"
#include "core/Subscription.h"
#include "core/TimerService.h"

#include <functional>
#include <limits>

namespace quillet {

class TickDriver {
public:
    static constexpr double interval = 1.0 / 60.0;

    // onTick is called on every timer period while running; it asks elapsed() for its time.
    // A tick's elapsed time is at most maxElapsed seconds.
    TickDriver(const Clock& clock, TimerService& timers, std::function<void()> onTick,
               double maxElapsed = std::numeric_limits<double>::infinity());

    // Starts the timer, counting from now; a driver already running goes on as it is.
    void start();
    // Stops the timer; nothing is called after this.
    void stop();
    bool isRunning() const { return timer_.isActive(); }

    // The seconds since the last call (or the start), clamped to 0 ... maxElapsed; the clock's
    // present becomes the last tick.
    double elapsed();
    // Whether the clock still stands within this share of a period after the last tick: a
    // host working as fast as it can goes on while it does.
    bool isWithin(double shareOfPeriod) const {
        return clock_.now() < lastTick_ + interval * shareOfPeriod;
    }

private:
    const Clock& clock_;
    TimerService& timers_;
    std::function<void()> onTick_;
    double maxElapsed_;
    double lastTick_;
    Subscription timer_;
};

} // namespace quillet
