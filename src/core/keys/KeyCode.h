// Key numbers shared by all models: row x 10 + column, rows 1-4 from the top, columns 1-10 from
// the left with column 10 written as 0. ENTER spans rows 3 and 4 and is 36. A type of its own,
// so that a key code cannot be taken for a scan code, a digit or a count; keys without a name
// here are written KeyCode{11}.
#pragma once

#include <ostream>

namespace quillet {

enum class KeyCode : int {
    divide = 10,
    times = 20,
    minus = 30,
    plus = 40,
    runStop = 31,
    rollDown = 33,
    swap = 34,
    back = 35,
    enter = 36,
    on = 41,
    f = 42,
    g = 43,
    sto = 44,
    rcl = 45,
    point = 48,
    sigmaPlus = 49,
};

// The key's number, as listings and snapshots write it.
constexpr int keyNumber(KeyCode code) {
    return static_cast<int>(code);
}

// Written as its number, in traces and messages.
inline std::ostream& operator<<(std::ostream& out, KeyCode code) {
    return out << keyNumber(code);
}

} // namespace quillet
