// The wall clock: seconds since a fixed reference date. The host measures elapsed time and
// times the display's blinking with it.
#pragma once

namespace quillet {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

} // namespace quillet
