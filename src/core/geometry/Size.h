// A width and a height in points of the calculator photograph.
#pragma once

namespace quillet {

struct Size {
    double width = 0;
    double height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

} // namespace quillet
