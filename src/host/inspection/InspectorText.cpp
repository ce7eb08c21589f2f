/*
 * Formats register digits and numbers as text for the inspector's rows. The hex functions write
 * raw digits; number() and decimal() each work out a sign, a mantissa and an exponent and hand
 * them to formatted(), so both read alike. Nothing is stored between calls.
 */
#include "host/inspection/InspectorText.h"

#include <algorithm>
#include <string_view>

namespace quillet {

namespace {

constexpr std::string_view hexDigits = "0123456789ABCDEF";
constexpr std::size_t mantissaDigits = 10;

std::string formatted(bool negative, uint64_t mantissa, int64_t exponent) {
    std::string digits = std::to_string(mantissa);
    // Leading zeros are lost in the conversion and put back here, so mantissa 25 reads
    // "0.000000025".
    if (digits.size() < mantissaDigits) {
        digits.insert(0, mantissaDigits - digits.size(), '0');
    }
    return (negative ? "-" : "") + digits.substr(0, 1) + '.' + digits.substr(1) + " E" +
           std::to_string(exponent);
}

} // namespace

std::string InspectorText::hex(const Nut::Register& digits) {
    std::string text;
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        // The mask keeps the index inside the sixteen-character table.
        text += hexDigits[*digit & 0x0F];
    }
    return text;
}

// Fills from the right, so 0x123 in 2 digits gives "23"; a negative count gives an empty text.
std::string InspectorText::hex(unsigned value, int digits) {
    std::string text(static_cast<std::size_t>(std::max(digits, 0)), '0');
    for (auto place = text.rbegin(); place != text.rend(); ++place) {
        *place = hexDigits[value & 0x0F];
        value >>= 4;
    }
    return text;
}

// Zero drops its sign and exponent, so every zero reads the same.
std::string InspectorText::number(const Num& number) {
    // A normalised number keeps all ten digits, the first before the point.
    return formatted(number.negative && !number.isZero(), number.mantissa,
                     number.isZero() ? 0 : number.exponent);
}

std::optional<std::string> InspectorText::decimal(const Nut::Register& digits) {
    const auto sign = [](uint8_t digit) -> std::optional<bool> {
        if (digit == 0 || digit == 9) {
            return digit == 9;
        }
        return std::nullopt;
    };
    const auto negative = sign(digits[13]);
    const auto exponentNegative = sign(digits[2]);
    // The first two tests ask whether a sign was readable, not whether it is minus.
    if (!negative || !exponentNegative || digits[1] > 9 || digits[0] > 9) {
        return std::nullopt;
    }
    uint64_t mantissa = 0;
    for (int index = 12; index >= 3; --index) {
        const uint8_t digit = digits[static_cast<std::size_t>(index)];
        if (digit > 9) {
            return std::nullopt;
        }
        mantissa = mantissa * 10 + digit;
    }
    // Exponent digits 9, 8, 8 give 88 - 100 = -12; 0, 1, 2 give 12.
    const int magnitude = digits[1] * 10 + digits[0];
    return formatted(*negative, mantissa, *exponentNegative ? magnitude - 100 : magnitude);
}

} // namespace quillet
