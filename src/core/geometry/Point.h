// A position in photo coordinates: points from the top-left corner, x to the right, y downward.
#pragma once

namespace quillet {

struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

} // namespace quillet
