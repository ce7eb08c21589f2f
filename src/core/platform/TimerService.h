// Timers on the main loop: the active calculator runs on a repeating one of 1/60 s, and a
// parked HP-10C waits for its automatic switch-off on a single shot. A timer calls back until the
// returned subscription is reset or destroyed, so an object that owns its subscription is never
// called after it has gone away.
#pragma once

#include "core/calculator/Subscription.h"

#include <functional>

namespace quillet {

class TimerService {
public:
    virtual ~TimerService() = default;
    [[nodiscard]] virtual Subscription startRepeating(double intervalSeconds,
                                                      std::function<void()> callback) = 0;
    // Calls back once, the seconds from now.
    [[nodiscard]] virtual Subscription startSingleShot(double seconds,
                                                       std::function<void()> callback) = 0;
};

} // namespace quillet
