/*
 * Both public calls end in start(), which makes a QTimer owned by the service and returns a
 * subscription that stops and deletes it.
 */
#include "app/platform/QtTimerService.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quillet {

Subscription QtTimerService::startRepeating(double intervalSeconds,
                                            std::function<void()> callback) {
    return start(intervalSeconds, false, std::move(callback));
}

Subscription QtTimerService::startSingleShot(double seconds, std::function<void()> callback) {
    return start(seconds, true, std::move(callback));
}

Subscription QtTimerService::start(double seconds, bool once, std::function<void()> callback) {
    auto* timer = new QTimer(&owner_);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(once);
    // A QTimer counts whole milliseconds in an int: about 24 days at most.
    const double milliseconds =
        std::clamp(std::round(seconds * 1000.0), 1.0, double{std::numeric_limits<int>::max()});
    // A NaN passes through clamp unchanged, and casting it to int is undefined, so it becomes 1
    // ms. 0.0004 s rounds to 0 and is raised to 1 ms.
    timer->setInterval(std::isnan(milliseconds) ? 1 : static_cast<int>(milliseconds));
    QObject::connect(timer, &QTimer::timeout, timer, std::move(callback));
    timer->start();
    return Subscription([timer = QPointer<QTimer>(timer)] {
        // The pointer is null once the service has deleted its timers, so a subscription ending
        // later does nothing.
        if (timer) {
            timer->stop();
            // The subscription may be reset from the timer's own callback.
            timer->deleteLater();
        }
    });
}

} // namespace quillet
