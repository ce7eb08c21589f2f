// What the HP-10C shows while a key is held down.
#pragma once

namespace quillet {

struct Hold {
    enum class Kind { line, mem, mantissa };

    Kind kind = Kind::line;
    int line = 0; // program line of Kind::line

    friend bool operator==(const Hold&, const Hold&) = default;
};

} // namespace quillet
