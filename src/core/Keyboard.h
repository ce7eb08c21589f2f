// The physical key layout and the scan codes the Nut processor reads for each key.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace quillet {

struct Keyboard {
    static constexpr std::array<int, 10> row1 = {11, 12, 13, 14, 15, 16, 17, 18, 19, 10};
    static constexpr std::array<int, 10> row2 = {21, 22, 23, 24, 25, 26, 27, 28, 29, 20};
    static constexpr std::array<int, 10> row3 = {31, 32, 33, 34, 35, 36, 37, 38, 39, 30};
    // ENTER (36) reaches into this row, so it has nine keys and there is no 46.
    static constexpr std::array<int, 9> row4 = {41, 42, 43, 44, 45, 47, 48, 49, 40};
    static constexpr std::array<std::span<const int>, 4> rows = {row1, row2, row3, row4};

    static constexpr std::array<int, 39> allCodes = [] {
        std::array<int, 39> codes{};
        std::size_t i = 0;
        for (const auto row : rows) {
            for (const int code : row) {
                codes[i++] = code;
            }
        }
        return codes;
    }();

    // Key codes of the digits 0 to 9.
    static constexpr std::array<int, 10> digitCodes = {47, 37, 38, 39, 27, 28, 29, 17, 18, 19};

    // Key code -> the 8-bit scan code of the Nut keyboard.
    static constexpr std::array<std::pair<int, uint8_t>, 39> nutCodes = {{
        {11, 0x13}, {12, 0x33}, {13, 0x73}, {14, 0xC3}, {15, 0x83}, {16, 0x82}, {17, 0xC2},
        {18, 0x72}, {19, 0x32}, {10, 0x12}, {21, 0x10}, {22, 0x30}, {23, 0x70}, {24, 0xC0},
        {25, 0x80}, {26, 0x87}, {27, 0xC7}, {28, 0x77}, {29, 0x37}, {20, 0x17}, {31, 0x11},
        {32, 0x31}, {33, 0x71}, {34, 0xC1}, {35, 0x81}, {36, 0x84}, {37, 0xC4}, {38, 0x74},
        {39, 0x34}, {30, 0x14}, {41, 0x18}, {42, 0x38}, {43, 0x78}, {44, 0xC8}, {45, 0x88},
        {47, 0xC5}, {48, 0x75}, {49, 0x35}, {40, 0x15},
    }};

    static int digit(int value) { return digitCodes.at(static_cast<std::size_t>(value)); }
    static std::optional<int> digitValue(int keyCode);
    static std::optional<uint8_t> nutCode(int keyCode);
};

} // namespace quillet
