// The coordinate system of the calculator photograph, shared by the display layouts and the key
// grid: 656 × 408 points, origin top left, y downward. All five models use the same two layouts.
#pragma once

#include "core/DisplayStyle.h"
#include "core/LCDLayout.h"
#include "core/Size.h"

namespace quillet {

struct Photo {
    static constexpr Size size{656.0, 408.0};
    // Every photo coordinate is multiplied by this when drawn.
    static constexpr double scale = 1.0;

    // The display's geometry in this style.
    static LCDLayout lcd(DisplayStyle style);
};

} // namespace quillet
