#include "core/lcd/DisplayNumber.h"

#include "core/lcd/DisplayText.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace quillet {

namespace {

constexpr std::size_t cellCount = LCDContent::positions - 1;
// Where the exponent's sign cell starts in a display of mantissa and exponent.
constexpr std::size_t exponentStart = cellCount - 3;

struct Cell {
    char character = ' ';
    // '.' or ',' as DisplayText writes the mark after the character, or 0 for none.
    char mark = 0;
};

std::array<Cell, cellCount> cellsOf(const LCDContent& content) {
    std::array<Cell, cellCount> cells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const uint16_t mask = content.segments[i + 1];
        cells[i] = {DisplayText::character(mask), DisplayText::mark(mask)};
    }
    return cells;
}

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

bool isBlank(const Cell& cell) {
    return cell.character == ' ' && cell.mark == 0;
}

bool isPlainDigit(const Cell& cell) {
    return isDigit(cell.character) && cell.mark == 0;
}

// Digits with their marks and blanks only at either end. The radix mark is the last mark, as
// the display always shows one after the integer digits; every mark before it must be of the
// other kind, a group mark, which is left out.
std::optional<std::string> mantissa(std::span<const Cell> cells) {
    std::size_t begin = 0;
    std::size_t end = cells.size();
    while (begin < end && isBlank(cells[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(cells[end - 1])) {
        --end;
    }
    std::optional<std::size_t> radixAt;
    for (std::size_t i = begin; i < end; ++i) {
        if (cells[i].mark != 0) {
            radixAt = i;
        }
    }
    std::string digits;
    for (std::size_t i = begin; i < end; ++i) {
        if (!isDigit(cells[i].character)) {
            return std::nullopt;
        }
        digits += cells[i].character;
        if (i == radixAt) {
            // A radix mark after the last digit adds nothing to the number.
            if (i + 1 < end) {
                digits += '.';
            }
        } else if (radixAt && cells[i].mark == cells[*radixAt].mark) {
            return std::nullopt;
        }
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    return digits;
}

std::optional<std::string> number(const LCDContent& content) {
    const auto cells = cellsOf(content);
    const std::string sign = (content.segments[0] & segMiddle) != 0 ? "-" : "";
    const std::span<const Cell> all(cells);

    // Mantissa, then a blank or minus, then two exponent digits in the last cells.
    const Cell& exponentSign = cells[exponentStart];
    if ((isBlank(exponentSign) || (exponentSign.character == '-' && exponentSign.mark == 0)) &&
        isPlainDigit(cells[exponentStart + 1]) && isPlainDigit(cells[exponentStart + 2])) {
        if (const auto digits = mantissa(all.first(exponentStart))) {
            return sign + *digits + 'e' + (exponentSign.character == '-' ? "-" : "") +
                   cells[exponentStart + 1].character + cells[exponentStart + 2].character;
        }
    }
    if (const auto digits = mantissa(all)) {
        return sign + *digits;
    }
    // An integer in the HP-16C's decimal mode ends in its base letter.
    if (cells[cellCount - 1].character == 'd' && cells[cellCount - 1].mark == 0 &&
        isBlank(cells[cellCount - 2])) {
        if (const auto digits = mantissa(all.first(cellCount - 2))) {
            return sign + *digits;
        }
    }
    return std::nullopt;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

} // namespace

std::string DisplayNumber::of(const LCDContent& content) {
    if (auto text = number(content)) {
        return *text;
    }
    LCDContent bare = content;
    for (uint16_t& mask : bare.segments) {
        mask &= static_cast<uint16_t>(~segAnnunciator);
    }
    return trimmed(DisplayText::of(bare));
}

} // namespace quillet
