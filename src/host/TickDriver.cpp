#include "host/TickDriver.h"

#include <algorithm>
#include <utility>

namespace quillet {

TickDriver::TickDriver(const Clock& clock, TimerService& timers, std::function<void()> onTick,
                       double maxElapsed)
    : clock_(clock), timers_(timers), onTick_(std::move(onTick)), maxElapsed_(maxElapsed),
      lastTick_(clock.now()) {}

void TickDriver::start() {
    if (timer_.isActive()) {
        return;
    }
    lastTick_ = clock_.now();
    timer_ = timers_.startRepeating(interval, [this] { onTick_(); });
}

void TickDriver::stop() {
    timer_.reset();
}

double TickDriver::elapsed() {
    const double now = clock_.now();
    const double seconds = now - lastTick_;
    lastTick_ = now;
    // Also catches a clock that went backwards or is not a number.
    return seconds > 0 ? std::min(seconds, maxElapsed_) : 0.0;
}

} // namespace quillet
