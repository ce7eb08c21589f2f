// What a calculator's display shows: one segment mask per position, the sign position first.
// Bits 0-6 are the seven bars (top, upper right, lower right, bottom, lower left, upper left,
// middle), 7 the point, 8 the comma tail, 9 the annunciator below; bits 10-15 are always 0.
#pragma once

#include <array>
#include <cstdint>

namespace quillet {

// The segment bits shared by both emulators, the drawing and the display text.
inline constexpr uint16_t segMiddle = 0x0040; // alone at position 0: the minus sign
inline constexpr uint16_t segPoint = 0x0080;
inline constexpr uint16_t segComma = 0x0100;
inline constexpr uint16_t segAnnunciator = 0x0200;
inline constexpr uint16_t segBars = 0x007F;

struct LCDContent {
    static constexpr int positions = 11;

    std::array<uint16_t, positions> segments{};

    static const LCDContent blank;

    friend bool operator==(const LCDContent&, const LCDContent&) = default;
};

inline constexpr LCDContent LCDContent::blank{};

} // namespace quillet
