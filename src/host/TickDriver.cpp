/*
 * Hands a host its ticks and the seconds between them, while stopped, running or parked. The
 * states share lastTick_: start(), elapsed() and parkedTime() move it to the present, so no
 * stretch of time is counted twice, while park() leaves it so that wake() counts from the last
 * tick.
 */
#include "host/TickDriver.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace quillet {

TickDriver::TickDriver(const Clock& clock, TimerService& timers, std::function<void()> onTick,
                       double maxElapsed)
    : clock_(clock), timers_(timers), onTick_(std::move(onTick)), maxElapsed_(maxElapsed),
      lastTick_(clock.now()) {}

void TickDriver::start() {
    if (timer_.isActive() || parked_) {
        return;
    }
    // Time spent stopped is left out of the first tick.
    lastTick_ = clock_.now();
    timer_ = timers_.startRepeating(interval, [this] { onTick_(); });
}

void TickDriver::stop() {
    timer_.reset();
    alarm_.reset();
    parked_ = false;
}

void TickDriver::park(double alarmSeconds, std::function<void()> onAlarm) {
    if (!timer_.isActive() && !parked_) {
        return;
    }
    timer_.reset();
    alarm_.reset();
    parked_ = true;
    // An infinite alarm time, the default, parks without an alarm.
    if (onAlarm && alarmSeconds < std::numeric_limits<double>::infinity()) {
        alarm_ = timers_.startSingleShot(std::max(alarmSeconds, 0.0), std::move(onAlarm));
    }
}

double TickDriver::wake() {
    if (!parked_) {
        return 0.0;
    }
    const double seconds = parkedTime();
    parked_ = false;
    alarm_.reset();
    timer_ = timers_.startRepeating(interval, [this] { onTick_(); });
    return seconds;
}

double TickDriver::parkedTime() {
    const double now = clock_.now();
    const double seconds = now - lastTick_;
    lastTick_ = now;
    // Unlike elapsed(), this ignores maxElapsed_: with a limit of 1, a gap of 3 s gives 3 here and
    // 1 there. NaN fails the first comparison and gives 0.
    return seconds > 0 && seconds < std::numeric_limits<double>::infinity() ? seconds : 0.0;
}

double TickDriver::elapsed() {
    const double now = clock_.now();
    const double seconds = now - lastTick_;
    lastTick_ = now;
    // Also catches a clock that went backwards or is not a number.
    return seconds > 0 ? std::min(seconds, maxElapsed_) : 0.0;
}

} // namespace quillet
