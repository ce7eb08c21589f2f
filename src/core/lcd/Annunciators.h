// The labels printed under the display, one per position; the drawing and the display text read
// the same table.
#pragma once

#include "core/lcd/LCDContent.h"

#include <array>
#include <string_view>

namespace quillet {

struct Annunciators {
    // Position 0 is the sign and has no label. Cell 6's "G" is drawn right before cell 7's "RAD",
    // so the two read as the grads word when both are lit.
    static constexpr std::array<std::string_view, LCDContent::positions> labels = {
        "", "*", "USER", "f", "g", "BEGIN", "G", "RAD", "D.MY", "C", "PRGM",
    };
    // The position of that "G"; "RAD" is the next one.
    static constexpr int gradsPrefix = 6;
    static_assert(labels[gradsPrefix] == "G" && labels[gradsPrefix + 1] == "RAD");

    // The label of a position; empty for a position without one or outside the display.
    static constexpr std::string_view label(int position) {
        if (position < 0 || position >= LCDContent::positions) {
            return {};
        }
        return labels[static_cast<std::size_t>(position)];
    }
};

} // namespace quillet
