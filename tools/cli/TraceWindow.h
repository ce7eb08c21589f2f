// Which lines of a trace are written: from the first one at the start on, if one is given, and
// no more than the limit, if one is given.
#pragma once

#include <optional>

namespace quillet {

class TraceWindow {
public:
    TraceWindow(std::optional<int> start, std::optional<long long> limit)
        : start_(start), limit_(limit) {}

    // Whether the line at this address or program line is written.
    bool admits(int position) {
        started_ = started_ || !start_ || position == *start_;
        return started_;
    }
    // Counts a line written; whether there is room for another.
    bool count() {
        ++written_;
        return !limit_ || written_ < *limit_;
    }

private:
    std::optional<int> start_;
    std::optional<long long> limit_;
    bool started_ = false;
    long long written_ = 0;
};

} // namespace quillet
