// The number being keyed in on the HP-10C, digit by digit.
#pragma once

#include <optional>
#include <string>

namespace quillet {

struct Entry {
    // Mantissa digits typed so far, without sign or point; leading zeros before the point are
    // not kept.
    std::string digits;
    // Digits before the decimal point, once the point key was pressed.
    std::optional<int> point;
    bool negative = false;
    // The exponent being typed (0 to 99), once EEX was pressed.
    std::optional<int> exponent;
    bool exponentNegative = false;
    // Built by a running program's digit steps rather than by the keyboard.
    bool fromProgram = false;

    friend bool operator==(const Entry&, const Entry&) = default;
};

} // namespace quillet
