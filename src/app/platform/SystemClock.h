// The wall clock of the application: seconds since 2001-01-01 00:00 UTC, the reference date of
// the calculators' timing.
#pragma once

#include "core/platform/Clock.h"

#include <QDateTime>

namespace quillet {

class SystemClock : public Clock {
public:
    double now() const override;

    // The same count for any moment.
    static double secondsSinceReference(const QDateTime& moment);
};

} // namespace quillet
