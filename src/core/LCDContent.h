// What a calculator's display shows: one segment mask per position, the sign position first.
// Bits 0-6 are the seven bars, 7 the point, 8 the comma tail, 9 the annunciator below.
#pragma once

#include <array>
#include <cstdint>

namespace quillet {

struct LCDContent {
    static constexpr int positions = 11;

    std::array<uint16_t, positions> segments{};

    static const LCDContent blank;

    friend bool operator==(const LCDContent&, const LCDContent&) = default;
};

inline constexpr LCDContent LCDContent::blank{};

} // namespace quillet
