// Program memory contents and library entries for the program, transfer and command-line tests.
#pragma once

#include "core/memory/ProgramContent.h"
#include "programs/CalculatorProgram.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillet::test {

// A register written as in the library file: 14 hexadecimal digits, digit 13 first.
inline ProgramContent::Digits reg(std::string_view text) {
    ProgramContent::Digits digits{};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const char c = text[13 - i];
        digits[i] = static_cast<uint8_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return digits;
}

// A content of the given registers, each written as reg() reads it.
inline ProgramContent
contentOf(std::initializer_list<std::pair<const int, std::string_view>> lines) {
    ProgramContent content;
    for (const auto& [address, text] : lines) {
        content.registers[address] = reg(text);
    }
    return content;
}

// A written library text without its register lines: the header, names and step lines.
inline std::string withoutRegisterLines(std::string_view text) {
    std::string kept;
    for (std::size_t start = 0; start < text.size();) {
        const auto end = std::min(text.find('\n', start), text.size());
        const auto line = text.substr(start, end - start);
        if (line.size() != 18 || line[2] != ' ') {
            kept += line;
            kept += '\n';
        }
        start = end + 1;
    }
    return kept;
}

// A memory image that differs from others by one digit of R0.
inline ProgramContent contentWith(uint8_t digit) {
    ProgramContent content;
    content.registers[0xE0] = {digit};
    return content;
}

inline CalculatorProgram program(int number, std::string name, uint8_t digit) {
    return {number, std::move(name), contentWith(digit), std::nullopt};
}

// How many different numbers and names a list has; each equals the list's size when no two
// programs share one.
struct Distinct {
    std::size_t numbers = 0;
    std::size_t names = 0;
};

inline Distinct distinctIn(const std::vector<CalculatorProgram>& programs) {
    std::set<int> numbers;
    std::set<std::string> names;
    for (const auto& program : programs) {
        numbers.insert(program.number);
        names.insert(program.name);
    }
    return {numbers.size(), names.size()};
}

} // namespace quillet::test
