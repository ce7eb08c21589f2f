// The two geometries of the drawn display the user can choose between, stored by their text.
#pragma once

#include "core/memory/RawValues.h"

#include <array>
#include <string_view>
#include <utility>

namespace quillet {

enum class DisplayStyle { original, large };

template <>
struct RawValues<DisplayStyle> {
    static constexpr std::array<std::pair<DisplayStyle, std::string_view>, 2> table{{
        {DisplayStyle::original, "original"},
        {DisplayStyle::large, "large"},
    }};
};

} // namespace quillet
