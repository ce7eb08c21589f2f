/*
 * Runs each repeating callback on a QTimer of its own, whose life is tied to both the returned
 * subscription and the service.
 */
#include "app/QtTimerService.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

namespace quillet {

Subscription QtTimerService::startRepeating(double intervalSeconds,
                                            std::function<void()> callback) {
    auto* timer = new QTimer(&owner_);
    timer->setTimerType(Qt::PreciseTimer);
    // At least 1 ms: 0.0004 s would round to 0, and a zero timer fires on every pass of the event
    // loop.
    timer->setInterval(std::max(1, static_cast<int>(std::lround(intervalSeconds * 1000.0))));
    QObject::connect(timer, &QTimer::timeout, timer, std::move(callback));
    timer->start();
    // The QPointer turns null if the service deletes the timer first, so a late reset does
    // nothing.
    return Subscription([timer = QPointer<QTimer>(timer)] {
        if (timer) {
            timer->stop();
            // The subscription may be reset from the timer's own callback.
            timer->deleteLater();
        }
    });
}

} // namespace quillet
