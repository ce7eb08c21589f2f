// A clock that stands still until it is set or advanced: tests and the command-line tool move
// simulated time with it.
#pragma once

#include "core/platform/Clock.h"

namespace quillet {

// A clock that stands still until it is set or advanced: tests and the command-line tool move
// simulated time with it.
class ManualClock : public Clock {
public:
    explicit ManualClock(double start = 0) : now_(start) {}
    double now() const override { return now_; }
    void set(double seconds) { now_ = seconds; }
    void advance(double seconds) { now_ += seconds; }

private:
    double now_;
};

} // namespace quillet
