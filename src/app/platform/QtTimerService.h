// Timers on the Qt event loop: precise QTimers that call back, repeatedly or once, until their
// subscription goes away.
#pragma once

#include "core/platform/TimerService.h"

#include <QObject>

namespace quillet {

class QtTimerService : public TimerService {
public:
    Subscription startRepeating(double intervalSeconds, std::function<void()> callback) override;
    Subscription startSingleShot(double seconds, std::function<void()> callback) override;

private:
    Subscription start(double seconds, bool once, std::function<void()> callback);

    // Parent of every timer still running, so none outlives the service.
    QObject owner_;
};

} // namespace quillet
