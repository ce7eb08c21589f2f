// A rectangle in photo coordinates: its top-left corner and its size, y downward.
#pragma once

namespace quillet {

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace quillet
