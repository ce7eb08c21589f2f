// One character cell of the HP-10C's display, with the point after it and the comma tail under
// that point.
#pragma once

namespace quillet {

struct Cell {
    char character = ' ';
    bool point = false;
    bool comma = false;

    friend bool operator==(const Cell&, const Cell&) = default;
};

} // namespace quillet
