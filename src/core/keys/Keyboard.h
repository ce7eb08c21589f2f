// The physical key layout and the scan codes the Nut processor reads for each key.
#pragma once

#include "core/keys/KeyCode.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace quillet {

// Constant tables of the keys and the lookups over them. A code is ten times the row plus the
// column, with column ten written as 0, so row1 ends in 10 and row2 in 20. Only allCodes follows
// from the rows; digitCodes and nutCodes are lists of their own and have to be changed along with
// them.
struct Keyboard {
    static constexpr std::array<KeyCode, 10> row1 = {
        KeyCode{11}, KeyCode{12}, KeyCode{13}, KeyCode{14}, KeyCode{15},
        KeyCode{16}, KeyCode{17}, KeyCode{18}, KeyCode{19}, KeyCode{10}};
    static constexpr std::array<KeyCode, 10> row2 = {
        KeyCode{21}, KeyCode{22}, KeyCode{23}, KeyCode{24}, KeyCode{25},
        KeyCode{26}, KeyCode{27}, KeyCode{28}, KeyCode{29}, KeyCode{20}};
    static constexpr std::array<KeyCode, 10> row3 = {
        KeyCode{31}, KeyCode{32}, KeyCode{33}, KeyCode{34}, KeyCode{35},
        KeyCode{36}, KeyCode{37}, KeyCode{38}, KeyCode{39}, KeyCode{30}};
    // ENTER (36) reaches into this row, so it has nine keys and there is no 46.
    static constexpr std::array<KeyCode, 9> row4 = {KeyCode{41}, KeyCode{42}, KeyCode{43},
                                                    KeyCode{44}, KeyCode{45}, KeyCode{47},
                                                    KeyCode{48}, KeyCode{49}, KeyCode{40}};
    // Spans, because row4 has nine entries and the other rows ten. They view the static arrays
    // above and own nothing.
    static constexpr std::array<std::span<const KeyCode>, 4> rows = {row1, row2, row3, row4};

    // Flattened during compilation, top row first: 10 + 10 + 10 + 9 = 39 codes. The size is
    // written by hand: one key more in a row would index past the array and fail to compile, but
    // one key fewer would silently leave a zero code at the end.
    static constexpr std::array<KeyCode, 39> allCodes = [] {
        std::array<KeyCode, 39> codes{};
        std::size_t i = 0;
        for (const auto row : rows) {
            for (const KeyCode code : row) {
                codes[i++] = code;
            }
        }
        return codes;
    }();

    // Key codes of the digits 0 to 9.
    static constexpr std::array<KeyCode, 10> digitCodes = {
        KeyCode{47}, KeyCode{37}, KeyCode{38}, KeyCode{39}, KeyCode{27},
        KeyCode{28}, KeyCode{29}, KeyCode{17}, KeyCode{18}, KeyCode{19}};

    // Key code -> the 8-bit scan code of the Nut keyboard.
    static constexpr std::array<std::pair<KeyCode, uint8_t>, 39> nutCodes = {{
        {KeyCode{11}, 0x13}, {KeyCode{12}, 0x33}, {KeyCode{13}, 0x73}, {KeyCode{14}, 0xC3},
        {KeyCode{15}, 0x83}, {KeyCode{16}, 0x82}, {KeyCode{17}, 0xC2}, {KeyCode{18}, 0x72},
        {KeyCode{19}, 0x32}, {KeyCode{10}, 0x12}, {KeyCode{21}, 0x10}, {KeyCode{22}, 0x30},
        {KeyCode{23}, 0x70}, {KeyCode{24}, 0xC0}, {KeyCode{25}, 0x80}, {KeyCode{26}, 0x87},
        {KeyCode{27}, 0xC7}, {KeyCode{28}, 0x77}, {KeyCode{29}, 0x37}, {KeyCode{20}, 0x17},
        {KeyCode{31}, 0x11}, {KeyCode{32}, 0x31}, {KeyCode{33}, 0x71}, {KeyCode{34}, 0xC1},
        {KeyCode{35}, 0x81}, {KeyCode{36}, 0x84}, {KeyCode{37}, 0xC4}, {KeyCode{38}, 0x74},
        {KeyCode{39}, 0x34}, {KeyCode{30}, 0x14}, {KeyCode{41}, 0x18}, {KeyCode{42}, 0x38},
        {KeyCode{43}, 0x78}, {KeyCode{44}, 0xC8}, {KeyCode{45}, 0x88}, {KeyCode{47}, 0xC5},
        {KeyCode{48}, 0x75}, {KeyCode{49}, 0x35}, {KeyCode{40}, 0x15},
    }};

    // Throws std::out_of_range outside 0 to 9; a negative value becomes a huge index in the cast
    // and fails the same check.
    static KeyCode digit(int value) { return digitCodes.at(static_cast<std::size_t>(value)); }
    // The inverse of digit: the index in digitCodes is the value, so key 47 gives 0 and key 17
    // gives 7.
    static std::optional<int> digitValue(KeyCode keyCode);
    // Every code in allCodes has an entry in nutCodes, so nullopt means a code outside the layout.
    static std::optional<uint8_t> nutCode(KeyCode keyCode);
    // Whether the number is the code of a key.
    static std::optional<KeyCode> code(int number);
};

} // namespace quillet
