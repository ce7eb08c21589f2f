/*
 * Checks SystemClock's conversion of fixed moments to seconds since 2001, and its current time
 * against std::chrono.
 */
#include "app/platform/SystemClock.h"

#include <QDate>
#include <QTime>
#include <QTimeZone>
#include <chrono>
#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(SystemClockTest, CountsSecondsFromTheStartOf2001InUniversalTime) {
    struct Case {
        QDateTime moment;
        double seconds;
    };
    // The leap day of 2024 is 8459 days after the start of 2001: 8459 * 86400 + 45015 seconds for
    // 12:30:15 gives 730902615. The third moment is one hour ahead of UTC, so 13:30:15.5 there is
    // the same time plus half a second.
    const Case cases[] = {
        {QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()), 0.0},
        {QDateTime(QDate(2024, 2, 29), QTime(12, 30, 15), QTimeZone::utc()), 730902615.0},
        {QDateTime(QDate(2024, 2, 29), QTime(13, 30, 15, 500), QTimeZone(3600)), 730902615.5},
        {QDateTime(QDate(1970, 1, 1), QTime(0, 0), QTimeZone::utc()), -978307200.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(SystemClock::secondsSinceReference(c.moment), c.seconds)
            << c.moment.toString(Qt::ISODateWithMs).toStdString();
    }
}

TEST(SystemClockTest, TellsTheTimeOfTheSystemClock) {
    using namespace std::chrono;
    constexpr double unixTimeOfReference = 978307200.0;
    const auto sinceReference = [&] {
        return duration<double>(system_clock::now().time_since_epoch()).count() -
               unixTimeOfReference;
    };
    const double before = sinceReference();
    const double now = SystemClock().now();
    const double after = sinceReference();
    // The system clock counts finer than milliseconds.
    EXPECT_GE(now, before - 0.001);
    // No tolerance on this side: losing fractions of a millisecond may only make the result
    // earlier.
    EXPECT_LE(now, after);
}

} // namespace
} // namespace quillet
