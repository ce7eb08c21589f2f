// Runs a calculator host from a repeating timer while it is active, in whole ticks of its
// period. The ticks due at a moment are the whole periods since an origin fixed at the start,
// so a timer that fires late or early, a stretch parked and a stretch ticked all count the
// same ticks, and the count does not drift from the wall clock. A clock that goes backwards
// or is not a number starts the count afresh instead of handing the host a wrong amount.
// While nothing time drives can change, the host parks it: the timer stops, so an idle
// calculator does not wake the process, and the next event wakes it with the ticks it missed.
#pragma once

#include "core/calculator/Subscription.h"
#include "core/calculator/Ticks.h"
#include "core/platform/Clock.h"
#include "core/platform/TimerService.h"

#include <cstdint>
#include <functional>
#include <limits>

namespace quillet {

class TickDriver {
public:
    static constexpr double interval = tickSeconds;
    // No limit, and an alarm that never comes.
    static constexpr int64_t never = std::numeric_limits<int64_t>::max();
    // A stall longer than a second counts as one second for a host, so that it never turns
    // into a long catch-up.
    static constexpr int64_t stallTicks = ticksPerSecond;
    static constexpr double stallSeconds = static_cast<double>(stallTicks) / ticksPerSecond;
    // A period's end counts as reached this share of a period early, so that a clock that
    // reaches it by sums of periods is not taken as a hair short of it.
    static constexpr double tolerance = 1e-6;

    // onTick is called on every timer period while running; it asks elapsedTicks() for its
    // ticks, at most maxTicks a call.
    TickDriver(const Clock& clock, TimerService& timers, std::function<void()> onTick,
               int64_t maxTicks = never);

    // Starts the timer, counting from now; a driver already running or parked stays so.
    void start();
    // Stops the timer and any alarm; nothing is called after this.
    void stop();
    bool isRunning() const { return timer_.isActive(); }

    // Stops the timer of a running driver while the host has nothing that time would change.
    // onAlarm is called once alarmTicks ticks after the last one are due, unless the driver
    // wakes or stops first; it may come a little early, and then finds fewer ticks due. A
    // driver that does not run is left as it is.
    void park(int64_t alarmTicks = never, std::function<void()> onAlarm = {});
    bool isParked() const { return parked_; }
    // With parking off the timer runs on through every period: a check that parking changes
    // nothing compares a calculator that parks with one that does not.
    void setParking(bool allowed) { parks_ = allowed; }
    // For an event: a parked driver runs its timer again and returns the whole ticks that
    // passed while it was parked, in full; the rest of the current period comes with the next
    // tick, as it would have with the timer running. 0, changing nothing, when not parked.
    int64_t wake();
    // The same ticks for a driver that stays parked, as its alarm needs them.
    int64_t parkedTicks();

    // The whole ticks since the last call (or the start), at most maxTicks: ticks above that
    // are dropped.
    int64_t elapsedTicks();
    // Whether the clock still stands within this share of a period after the last call of
    // elapsedTicks(): a host working as fast as it can goes on while it does.
    bool isWithin(double shareOfPeriod) const {
        return clock_.now() < lastRead_ + interval * shareOfPeriod;
    }
    // The fastest speed's work after a tick: runs stretch() while the clock stands within the
    // fastest share of the period and fewer than limit units ran. stretch() runs one stretch
    // and returns its units; a stretch that runs nothing ends the work. Returns the units run.
    int runFastest(int limit, const std::function<int()>& stretch) const;

private:
    // Counts the ticks due now that were not counted yet.
    int64_t countTicks(double now);
    void restart(double now);

    const Clock& clock_;
    TimerService& timers_;
    std::function<void()> onTick_;
    int64_t maxTicks_;
    // The clock at tick 0 of the count, and the ticks counted since.
    double origin_;
    int64_t counted_ = 0;
    double lastRead_;
    bool parked_ = false;
    bool parks_ = true;
    Subscription timer_;
    Subscription alarm_;
};

} // namespace quillet
