// The coordinate system of the calculator photograph, shared by the display layouts and the key
// grid: 656 × 408 points, origin top left, y downward. All five models use the same two layouts.
// The window's scale is a setting (DisplaySettings::scale), not geometry: the views that observe
// it hand it to whatever draws or hit-tests, so no drawing code reads a global.
#pragma once

#include "core/geometry/Point.h"
#include "core/geometry/Rect.h"
#include "core/geometry/Size.h"
#include "core/keys/KeyCode.h"
#include "core/lcd/DisplayStyle.h"
#include "core/lcd/LCDLayout.h"

#include <array>
#include <cstddef>

namespace quillet {

struct Photo {
    static constexpr Size size{656.0, 408.0};

    // The display's geometry in this style.
    static LCDLayout lcd(DisplayStyle style);

    // The key grid, the same on every model. The inset is added to every key position and to
    // the window buttons.
    static constexpr Point inset{0.0, 0.0};
    static constexpr double columnLeft = 43.0;
    static constexpr double columnPitch = 58.5;
    static constexpr double keyWidth = 42.0;
    static constexpr std::array<double, 4> rowTops = {144.0, 207.0, 272.0, 336.0};
    static constexpr double keyHeight = 41.0;
    // ENTER spans rows 3 and 4 down to here.
    static constexpr double enterBottom = 378.0;

    // The area of a key of Keyboard::allCodes, without the inset.
    static constexpr Rect keyRect(KeyCode key) {
        const int code = keyNumber(key);
        const int row = code / 10;
        const int column = code % 10 == 0 ? 10 : code % 10;
        const double top = rowTops[static_cast<std::size_t>(row - 1)];
        const double height = key == KeyCode::enter ? enterBottom - top : keyHeight;
        return {columnLeft + columnPitch * (column - 1), top, keyWidth, height};
    }
};

} // namespace quillet
