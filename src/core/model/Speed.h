// How fast the calculators run: as the real calculator, ten or a hundred times as fast, or as
// fast as the computer allows. Stored by its text.
#pragma once

#include "core/memory/RawValues.h"

#include <array>
#include <limits>
#include <string_view>
#include <utility>

namespace quillet {

enum class Speed { real, ten, hundred, fastest };

template <>
struct RawValues<Speed> {
    static constexpr std::array<std::pair<Speed, std::string_view>, 4> table{{
        {Speed::real, "1"},
        {Speed::ten, "10"},
        {Speed::hundred, "100"},
        {Speed::fastest, "max"},
    }};
};

// What the hosts multiply the time-driven work by. Fastest has no factor but infinity: the host
// then works for a share of each tick instead, which keeps the window responsive.
constexpr double speedFactor(Speed speed) {
    switch (speed) {
    case Speed::real:
        return 1;
    case Speed::ten:
        return 10;
    case Speed::hundred:
        return 100;
    case Speed::fastest:
        return std::numeric_limits<double>::infinity();
    }
    return 1;
}

// At the fastest speed a host works for this share of each tick, so that the rest is left to
// the window and a key still gets through to stop a running program.
inline constexpr double fastestTickShare = 0.5;

} // namespace quillet
