// One filled outline of the display (a segment, a decimal point or a comma tail) as a closed
// polygon in drawing coordinates.
#pragma once

#include "core/geometry/Point.h"

#include <vector>

namespace quillet {

struct LCDShape {
    std::vector<Point> vertices;

    friend bool operator==(const LCDShape&, const LCDShape&) = default;
};

} // namespace quillet
