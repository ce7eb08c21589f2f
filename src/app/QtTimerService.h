// Repeating timers on the Qt event loop: precise QTimers that call back until their
// subscription goes away.
#pragma once

#include "core/TimerService.h"

#include <QObject>

namespace quillet {

class QtTimerService : public TimerService {
public:
    Subscription startRepeating(double intervalSeconds, std::function<void()> callback) override;

private:
    // Parent of every timer still running, so none outlives the service.
    QObject owner_;
};

} // namespace quillet
