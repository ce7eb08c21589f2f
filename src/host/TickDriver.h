// Runs a calculator host from a repeating timer while it is active: the 1/60 s timer's
// subscription, the moment of the last tick and the time since it, clamped so that a clock
// that goes backwards, is not a number or jumps ahead cannot hand the host a wrong amount.
// While nothing time drives can change, the host parks it: the timer stops, so an idle
// calculator does not wake the process, and the next event wakes it with the time it missed.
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

    // Starts the timer, counting from now; a driver already running or parked stays so.
    void start();
    // Stops the timer and any alarm; nothing is called after this.
    void stop();
    bool isRunning() const { return timer_.isActive(); }

    // Stops the timer of a running driver while the host has nothing that time would change;
    // the last tick stays. onAlarm is called once alarmSeconds later unless the driver wakes or
    // stops first; a driver that does not run is left as it is.
    void park(double alarmSeconds = std::numeric_limits<double>::infinity(),
              std::function<void()> onAlarm = {});
    bool isParked() const { return parked_; }
    // For an event: a parked driver runs its timer again and returns the seconds since the
    // last tick, which passed for the host without a tick and count in full (only time that
    // goes backwards or is no number counts as 0); the present becomes the last tick. Returns 0
    // and changes nothing when the driver is not parked.
    double wake();
    // The same seconds for a driver that stays parked, as its alarm needs them.
    double parkedTime();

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
    bool parked_ = false;
    Subscription timer_;
    Subscription alarm_;
};

} // namespace quillet
