// The HP-10C's number: sign, ten significant decimal digits and an exponent from -99 to 99.
// Arithmetic is exact on the digits and rounds half away from zero.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {

struct Num {
    bool negative = false;
    uint64_t mantissa = 0;
    int64_t exponent = 0;

    static constexpr uint64_t maxMantissa = 9999999999ULL;

    static const Num zero;
    static const Num max;
    static const Num pi;

    // 10^0 to 10^19.
    static constexpr std::array<uint64_t, 20> pow10 = [] {
        std::array<uint64_t, 20> table{};
        uint64_t value = 1;
        for (auto& entry : table) {
            entry = value;
            value *= 10;
        }
        return table;
    }();

    // Decimal digits of value: 1 for 0 to 9, up to 20.
    static int digitCount(uint64_t value);

    // The value +-mantissa x 10^exponent (exponent of the units digit), normalised and rounded.
    // Every result beyond the range saturates and raises an overflow (OverflowWatch).
    static Num make(bool negative, uint64_t mantissa, int64_t exponent);
    static Num fromInt(int64_t value);
    // NaN gives zero; infinities saturate and raise an overflow (OverflowWatch).
    static Num fromDouble(double value);
    static std::optional<Num> parse(std::string_view text);
    // All significant digits and the exponent as other programs read them: '-', '.' as the
    // point, no grouping, no trailing zeros; from 0.0001 to below 10^10 as the number reads
    // ("1234.5", "0.0025"), else with 'e' before the exponent ("1.5e-12").
    std::string text() const;

    double toDouble() const;

    bool isZero() const { return mantissa == 0; }
    Num magnitude() const { return {false, mantissa, exponent}; }
    bool isInteger() const;
    Num integerPart() const;
    Num fractionalPart() const;
    Num rounded(int decimals) const;
    Num roundedSignificant(int significant) const;

    Num operator-() const;
    friend Num operator+(const Num& a, const Num& b);
    friend Num operator-(const Num& a, const Num& b);
    friend Num operator*(const Num& a, const Num& b);
    friend Num operator/(const Num& a, const Num& b);

    friend bool operator==(const Num&, const Num&) = default;
    friend bool operator<(const Num& a, const Num& b);
    friend bool operator<=(const Num& a, const Num& b) { return !(b < a); }
    friend bool operator>(const Num& a, const Num& b) { return b < a; }
    friend bool operator>=(const Num& a, const Num& b) { return !(a < b); }
};

inline constexpr Num Num::zero{false, 0, 0};
inline constexpr Num Num::max{false, Num::maxMantissa, 99};
inline constexpr Num Num::pi{false, 3141592654ULL, 0};

} // namespace quillet
