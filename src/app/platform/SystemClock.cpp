/*
 * Clock readings are UTC, so time zone and daylight saving changes do not shift them.
 */
#include "app/platform/SystemClock.h"

#include <QDate>
#include <QTime>
#include <QTimeZone>

namespace quillet {

double SystemClock::now() const {
    return secondsSinceReference(QDateTime::currentDateTimeUtc());
}

double SystemClock::secondsSinceReference(const QDateTime& moment) {
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    // Whole milliseconds, negative before the reference: 1500 ms after it gives 1.5.
    return static_cast<double>(reference.msecsTo(moment)) / 1000.0;
}

} // namespace quillet
