// Whether an HP-10C program is running, and how long a pause has left.
#pragma once

namespace quillet {

struct RunState {
    enum class Kind { idle, running, pausing };

    Kind kind = Kind::idle;
    double pauseRemaining = 0; // seconds left of Kind::pausing

    static RunState idle() { return {Kind::idle, 0}; }
    static RunState running() { return {Kind::running, 0}; }
    static RunState pausing(double seconds) { return {Kind::pausing, seconds}; }

    friend bool operator==(const RunState&, const RunState&) = default;
};

} // namespace quillet
