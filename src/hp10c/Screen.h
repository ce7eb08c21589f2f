// What the HP-10C's display shows before it becomes segments: the sign, ten character cells,
// the lit annunciators and whether the display is switched off.
#pragma once

#include "core/lcd/LCDContent.h"
#include "hp10c/Cell.h"

#include <array>
#include <cstdint>
#include <set>
#include <utility>

namespace quillet {

struct Screen {
    static constexpr int cellCount = LCDContent::positions - 1;

    bool minus = false;
    std::array<Cell, cellCount> cells{};
    // Display positions 1 to 10 whose annunciator is lit; other numbers light nothing.
    std::set<int> annunciators;
    bool blank = false;

    // The bars of every character the engine writes; any other character lights none.
    static constexpr std::array<std::pair<char, uint8_t>, 20> font = {{
        {'0', 0x3F}, {'1', 0x06}, {'2', 0x5B}, {'3', 0x4F}, {'4', 0x66}, {'5', 0x6D}, {'6', 0x7D},
        {'7', 0x07}, {'8', 0x7F}, {'9', 0x6F}, {'-', 0x40}, {'E', 0x79}, {'r', 0x50}, {'o', 0x5C},
        {'P', 0x73}, {'u', 0x1C}, {'n', 0x54}, {'i', 0x10}, {'g', 0x6F}, {' ', 0x00},
    }};

    static constexpr uint8_t glyph(char character) {
        for (const auto& [shown, bars] : font) {
            if (shown == character) {
                return bars;
            }
        }
        return 0;
    }

    // Position 0 carries the sign, position i + 1 cell i; blank gives LCDContent::blank.
    LCDContent segments() const;

    friend bool operator==(const Screen&, const Screen&) = default;
};

} // namespace quillet
