// The display as one line of text, for tests, the command-line tool and copying the display:
// the sign, ten characters with their points and commas, then the lit annunciator labels.
#pragma once

#include "core/lcd/LCDContent.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quillet {

struct DisplayText {
    // Bar pattern -> character. Where a letter and a digit share a pattern the digit is listed
    // and the letter is not: 0/O, 1/I, 2/Z, 5/S, 9/g and 9/q.
    static constexpr std::array<std::pair<uint8_t, char>, 34> glyphs = {{
        {0x3F, '0'},
        {0x06, '1'},
        {0x5B, '2'},
        {0x4F, '3'},
        {0x66, '4'},
        {0x6D, '5'},
        // A 6 without its top bar would be the hexadecimal b, so only the full form is a 6.
        {0x7D, '6'},
        {0x07, '7'},
        {0x27, '7'},
        {0x7F, '8'},
        {0x6F, '9'},
        {0x67, '9'},
        {0x77, 'A'},
        {0x7C, 'b'},
        {0x39, 'C'},
        {0x58, 'c'},
        {0x5E, 'd'},
        {0x79, 'E'},
        {0x71, 'F'},
        {0x3D, 'G'},
        {0x76, 'H'},
        {0x74, 'h'},
        {0x10, 'i'},
        {0x1E, 'J'},
        {0x38, 'L'},
        {0x54, 'n'},
        {0x5C, 'o'},
        {0x73, 'P'},
        {0x50, 'r'},
        {0x78, 't'},
        {0x3E, 'U'},
        {0x1C, 'u'},
        {0x6E, 'y'},
        {0x40, '-'},
    }};

    // The character shown by the seven bars of a mask: a blank when none is lit, '?' for a
    // pattern that is no character. Every other bit of the mask is ignored.
    static char character(uint16_t mask);
    // The mark a mask shows after its character: ',' or '.', or 0 for none. A tail without its
    // point is still a visible mark, closest to a comma.
    static char mark(uint16_t mask);

    // The sign and the characters with their marks, without the annunciators; trailing blanks
    // are left out.
    static std::string characters(const LCDContent& content);
    // The positions whose annunciator is lit, in order; positions without a label are left out.
    static std::vector<int> litAnnunciators(const LCDContent& content);
    // The characters followed by the labels, two blanks before the first and one between.
    static std::string joined(std::string characters, const std::vector<std::string>& labels);
    static std::string of(const LCDContent& content);
};

} // namespace quillet
