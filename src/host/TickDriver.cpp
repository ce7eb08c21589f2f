/*
 * Turns clock time into whole ticks, whether a repeating timer is running or parked. Ticks are
 * counted from a fixed origin, not from one callback to the next, so late callbacks lose no time
 * and rounding does not add up.
 */
#include "host/TickDriver.h"

#include "core/model/Speed.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quillet {

TickDriver::TickDriver(const Clock& clock, TimerService& timers, std::function<void()> onTick,
                       int64_t maxTicks)
    : clock_(clock), timers_(timers), onTick_(std::move(onTick)), maxTicks_(maxTicks),
      origin_(clock.now()), lastRead_(origin_) {}

void TickDriver::start() {
    // A parked driver keeps its origin and count; only wake hands out the ticks it missed.
    if (timer_.isActive() || parked_) {
        return;
    }
    lastRead_ = clock_.now();
    restart(lastRead_);
    timer_ = timers_.startRepeating(interval, [this] { onTick_(); });
}

void TickDriver::stop() {
    timer_.reset();
    alarm_.reset();
    parked_ = false;
}

void TickDriver::park(int64_t alarmTicks, std::function<void()> onAlarm) {
    // Parking again while parked is allowed and replaces the alarm.
    if (!parks_ || (!timer_.isActive() && !parked_)) {
        return;
    }
    timer_.reset();
    alarm_.reset();
    parked_ = true;
    if (!onAlarm || alarmTicks == never) {
        return;
    }
    // Armed a little before the tick falls due rather than a hair after it, which would let
    // one more period pass before the alarm sees it.
    const double due = origin_ + (static_cast<double>(counted_ + std::max<int64_t>(alarmTicks, 0)) -
                                  2 * tolerance) *
                                     interval;
    // The alarm's ticks count from the last tick handed out, not from now, so the moment may
    // already have passed; the delay is then zero.
    const double seconds = due - clock_.now();
    alarm_ = timers_.startSingleShot(seconds > 0 ? seconds : 0.0, std::move(onAlarm));
}

int64_t TickDriver::wake() {
    if (!parked_) {
        return 0;
    }
    const int64_t ticks = parkedTicks();
    parked_ = false;
    alarm_.reset();
    timer_ = timers_.startRepeating(interval, [this] { onTick_(); });
    return ticks;
}

int64_t TickDriver::parkedTicks() {
    return countTicks(clock_.now());
}

int64_t TickDriver::elapsedTicks() {
    const double now = clock_.now();
    lastRead_ = now;
    // Ticks above the maximum are lost, not postponed, as countTicks has already counted them.
    return std::min(countTicks(now), maxTicks_);
}

int TickDriver::runFastest(int limit, const std::function<int()>& stretch) const {
    int ran = 0;
    // The limit is tested between stretches, so the last one may overshoot it.
    while (ran < limit && isWithin(fastestTickShare)) {
        const int units = stretch();
        if (units <= 0) {
            break;
        }
        ran += units;
    }
    return ran;
}

int64_t TickDriver::countTicks(double now) {
    const double due = std::floor((now - origin_) * ticksPerSecond + tolerance);
    // Also catches a clock that is not a number or infinite.
    if (!(due >= static_cast<double>(counted_) && due < 0x1p62)) {
        restart(now);
        return 0;
    }
    // With 5 counted and the clock 7.4 ticks past the origin, this returns 2 and the 0.4 stays for
    // the next call.
    const auto reached = static_cast<int64_t>(due);
    const int64_t ticks = reached - counted_;
    counted_ = reached;
    return ticks;
}

void TickDriver::restart(double now) {
    origin_ = now;
    counted_ = 0;
}

} // namespace quillet
