// Key numbers shared by all models: row x 10 + column, rows 1-4 from the top, columns 1-10 from
// the left with column 10 written as 0. ENTER spans rows 3 and 4 and is 36.
#pragma once

namespace quillet {

struct KeyCode {
    static constexpr int divide = 10;
    static constexpr int times = 20;
    static constexpr int minus = 30;
    static constexpr int plus = 40;
    static constexpr int runStop = 31;
    static constexpr int rollDown = 33;
    static constexpr int swap = 34;
    static constexpr int back = 35;
    static constexpr int enter = 36;
    static constexpr int on = 41;
    static constexpr int f = 42;
    static constexpr int g = 43;
    static constexpr int sto = 44;
    static constexpr int rcl = 45;
    static constexpr int point = 48;
    static constexpr int sigmaPlus = 49;
};

} // namespace quillet
