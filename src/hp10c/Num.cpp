/*
 * Builds decimal numbers of ten significant digits from integers, doubles, text or raw digits,
 * converts them back, and rounds, combines and orders them. A result that needs rounding or
 * rescaling goes through normalise, which fixes the digit count, saturates or zeroes what leaves
 * the range, and reports an overflow to the thread's innermost OverflowWatch. A stored exponent
 * belongs to the leading digit, so 12.5 is mantissa 1250000000 with exponent 1, while make and
 * normalise take the exponent of the units digit; hence the recurring offsets of 9. Ordering and
 * the integer tests rely on that ten-digit form.
 */
#include "hp10c/Num.h"

#include "hp10c/OverflowWatch.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace quillet {

namespace {

// Wide intermediates: exact products and quotients of mantissas, and exponent sums that cannot
// overflow even for values decoded from a snapshot outside the usual range.
using Wide = unsigned __int128;
using WideInt = __int128;

// 10^0 to 10^38, every power that fits in 128 bits.
constexpr std::array<Wide, 39> widePow10 = [] {
    std::array<Wide, 39> table{};
    Wide value = 1;
    for (auto& entry : table) {
        entry = value;
        // After the last entry this product, 10^39, wraps in unsigned arithmetic; it is never
        // stored.
        value *= 10;
    }
    return table;
}();

int wideDigitCount(Wide value) {
    for (int k = 1; k < static_cast<int>(widePow10.size()); ++k) {
        if (widePow10[static_cast<size_t>(k)] > value) {
            return k;
        }
    }
    return static_cast<int>(widePow10.size());
}

// Beyond this the normalisation (at most 39 digits of shifting) cannot bring a value back into
// range, so clamping here keeps the exponent arithmetic small without changing any result.
constexpr WideInt exponentLimit = 1000;

// The value +-m x 10^e normalised to ten digits, rounding half away from zero.
Num normalise(bool negative, Wide m, WideInt e) {
    // Zero gets a single form, unsigned and with exponent 0, because equality compares all three
    // fields.
    if (m == 0) {
        return Num::zero;
    }
    if (e > exponentLimit) {
        e = exponentLimit;
    } else if (e < -exponentLimit) {
        e = -exponentLimit;
    }
    const int n = wideDigitCount(m);
    // Too many digits: 12345678905 has 11, so d is 10, q is 1234567890 and r is 5. Half counts as
    // up, which gives 1234567891 with e raised by 1.
    if (n > 10) {
        const Wide d = widePow10[static_cast<size_t>(n - 10)];
        Wide q = m / d;
        const Wide r = m % d;
        if (r >= d - r) {
            ++q;
        }
        e += n - 10;
        // Rounding up can carry into an eleventh digit: 99999999995 gives q = 10000000000, which
        // becomes 1000000000 with one more on the exponent.
        if (q > Num::maxMantissa) {
            q /= 10;
            ++e;
        }
        m = q;
    } else if (n < 10) {
        m *= widePow10[static_cast<size_t>(10 - n)];
        e -= 10 - n;
    }
    const WideInt leading = e + 9;
    // Tested after rounding, since a carry alone can push a value from just under 10^100 out of
    // range.
    if (leading >= 100) {
        OverflowWatch::raise();
        return {negative, Num::maxMantissa, 99};
    }
    // Underflow is silent: 10^-100 becomes zero and no overflow is raised.
    if (leading < -99) {
        return Num::zero;
    }
    return {negative, static_cast<uint64_t>(m), static_cast<int64_t>(leading)};
}

// Rounds mantissa to its p leading digits (0 <= p <= 9) and returns the kept digits; the
// mantissa is taken as ten digits, as every normalised value has.
uint64_t roundedDigits(uint64_t mantissa, WideInt p) {
    // With p = 3, 1234567890 is divided by 10^7 and keeps 123. With p = 0 the divisor is 10^10, so
    // the result is 0, or 1 from 5000000000 up.
    const uint64_t div = Num::pow10[static_cast<size_t>(10 - p)];
    uint64_t q = mantissa / div;
    const uint64_t r = mantissa % div;
    if (r >= div - r) {
        ++q;
    }
    return q;
}

} // namespace

int Num::digitCount(uint64_t value) {
    for (size_t k = 1; k < pow10.size(); ++k) {
        if (pow10[k] > value) {
            return static_cast<int>(k);
        }
    }
    // From 10^19 up no table entry is larger, and a 64-bit value has at most 20 digits.
    return 20;
}

// For example, 25 with exponent -1 is padded to 2500000000, and the stored exponent becomes 0,
// which reads 2.5.
Num Num::make(bool negative, uint64_t mantissa, int64_t exponent) {
    return normalise(negative, mantissa, exponent);
}

Num Num::fromInt(int64_t value) {
    // Unsigned negation keeps INT64_MIN defined.
    const uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return make(value < 0, magnitude, 0);
}

// Going through decimal text makes 0.1 exactly one tenth instead of its long binary expansion.
// Negative zero ends as plain zero, and a finite 1e+300 saturates through parse and make.
Num Num::fromDouble(double value) {
    if (std::isnan(value)) {
        return zero;
    }
    if (std::isinf(value)) {
        OverflowWatch::raise();
        return {value < 0, maxMantissa, 99};
    }
    // The shortest text that reads back as the same double, e.g. "0.1" or "1e+300".
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc{}) {
        return zero;
    }
    return parse(std::string_view(buffer, static_cast<size_t>(end - buffer))).value_or(zero);
}

std::string Num::text() const {
    if (isZero()) {
        return "0";
    }
    std::string digits = std::to_string(mantissa);
    // A nonzero digit is certain to be found here, because zero has already returned.
    digits.erase(digits.find_last_not_of('0') + 1);
    // Plain from 10^-4 to below 10^10, as printf's %g writes ten digits.
    constexpr int64_t smallest = -4;
    constexpr int64_t places = 10;
    std::string text = negative ? "-" : "";
    if (exponent >= 0 && exponent < places) {
        const auto integerCount = static_cast<size_t>(exponent + 1);
        // The stripped zeros may belong to the integer part: 120 has digits "12" and three integer
        // places, so one zero is put back.
        if (digits.size() <= integerCount) {
            return text + digits + std::string(integerCount - digits.size(), '0');
        }
        return text + digits.substr(0, integerCount) + '.' + digits.substr(integerCount);
    }
    if (exponent < 0 && exponent >= smallest) {
        // For 0.0025 the exponent is -3, so two zeros go between the point and "25".
        return text + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    text += digits.substr(0, 1);
    if (digits.size() > 1) {
        text += '.' + digits.substr(1);
    }
    return text + 'e' + std::to_string(exponent);
}

// The whole text must match: an optional sign, digits with at most one point, and an optional
// exponent. "5." and ".5" are accepted; ".", "e5", "1e" and text with spaces are refused. Digits
// collect in an integer while scale tracks the power of ten of its last digit.
std::optional<Num> Num::parse(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    bool negativeValue = false;
    uint64_t digits = 0;
    int accumulated = 0;
    int64_t scale = 0;
    bool seenPoint = false;
    bool seenMantissaDigit = false;
    bool inExponent = false;
    bool seenExponentSign = false;
    bool seenExponentDigit = false;
    bool negativeExponent = false;
    int64_t exponentValue = 0;

    size_t index = 0;
    if (text[0] == '-' || text[0] == '+') {
        negativeValue = text[0] == '-';
        index = 1;
    }
    for (; index < text.size(); ++index) {
        const char c = text[index];
        if (c == '.') {
            if (seenPoint || inExponent) {
                return std::nullopt;
            }
            seenPoint = true;
        } else if (c == 'e' || c == 'E') {
            if (inExponent || !seenMantissaDigit) {
                return std::nullopt;
            }
            inExponent = true;
        } else if (c == '-' || c == '+') {
            // Only directly after the "e": nothing but digits and this sign may follow it.
            if (!inExponent || seenExponentSign || seenExponentDigit) {
                return std::nullopt;
            }
            seenExponentSign = true;
            negativeExponent = c == '-';
        } else if (c >= '0' && c <= '9') {
            const int digit = c - '0';
            if (inExponent) {
                const int64_t next = exponentValue * 10 + digit;
                // Sticks at 9999, far outside the number's range, so a long run of exponent digits
                // cannot overflow.
                exponentValue = next > 9998 ? 9999 : next;
                seenExponentDigit = true;
                continue;
            }
            seenMantissaDigit = true;
            // Leading zeros use up none of the nineteen digits, but after the point they still
            // move the scale.
            if (digits == 0 && digit == 0) {
                if (seenPoint) {
                    --scale;
                }
            } else if (accumulated < 19) {
                // Nineteen digits always fit in 64 bits. Later ones are dropped, which cannot
                // change the result, as rounding to ten digits depends on nothing past the
                // eleventh.
                digits = digits * 10 + static_cast<uint64_t>(digit);
                ++accumulated;
                if (seenPoint) {
                    --scale;
                }
            } else if (!seenPoint) {
                ++scale;
            }
        } else {
            return std::nullopt;
        }
    }
    if (!seenMantissaDigit || (inExponent && !seenExponentDigit)) {
        return std::nullopt;
    }
    // "1.5e3" arrives as digits 15 and scale -1, so make gets 15 x 10^2.
    return make(negativeValue, digits, scale + (negativeExponent ? -exponentValue : exponentValue));
}

double Num::toDouble() const {
    if (mantissa == 0) {
        return 0.0;
    }
    // "-", the digits, "e" and the power of the units digit, e.g. "-1234567890e-9".
    const WideInt power = static_cast<WideInt>(exponent) - 9;
    // Far beyond any double's range either way; keeps the power within an int64.
    const int64_t clamped = power > 100000    ? 100000
                            : power < -100000 ? -100000
                                              : static_cast<int64_t>(power);
    char buffer[64];
    char* const last = buffer + sizeof buffer;
    char* out = buffer;
    if (negative) {
        *out++ = '-';
    }
    // Stops one short of the buffer's end to leave room for the "e".
    auto written = std::to_chars(out, last - 1, mantissa);
    if (written.ec != std::errc{}) {
        return 0.0;
    }
    out = written.ptr;
    *out++ = 'e';
    written = std::to_chars(out, last, clamped);
    if (written.ec != std::errc{}) {
        return 0.0;
    }
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(buffer, written.ptr, value);
    // A power outside a double's range, possible only for a value that was not normalised, also
    // ends here as 0.
    if (ec != std::errc{} || ptr != written.ptr) {
        return 0.0;
    }
    return value;
}

bool Num::isInteger() const {
    if (mantissa == 0 || exponent >= 9) {
        return true;
    }
    if (exponent < 0) {
        return false;
    }
    // The remainder holds the digits below the units: 12.5 leaves 1250000000 % 10^8 = 50000000, so
    // it is no integer.
    return mantissa % pow10[static_cast<size_t>(9 - exponent)] == 0;
}

Num Num::integerPart() const {
    if (mantissa == 0 || exponent >= 9) {
        return *this;
    }
    if (exponent < 0) {
        return zero;
    }
    const uint64_t unit = pow10[static_cast<size_t>(9 - exponent)];
    // Cuts towards zero, so -12.5 gives -12. Subtracting 9 turns the leading digit's exponent into
    // the units digit's, as make expects.
    return make(negative, mantissa / unit * unit, exponent - 9);
}

Num Num::fractionalPart() const {
    if (mantissa == 0 || exponent >= 9) {
        return zero;
    }
    if (exponent < 0) {
        return *this;
    }
    // Keeps the sign, so -12.5 gives -0.5, and make shifts the remaining digits up to a full ten.
    return make(negative, mantissa % pow10[static_cast<size_t>(9 - exponent)], exponent - 9);
}

Num Num::rounded(int decimals) const {
    // p counts the leading digits that survive: 2.345 to two decimals has p = 3, keeps 235 and
    // scales it by 10^-2.
    const WideInt p = static_cast<WideInt>(exponent) + 1 + decimals;
    if (mantissa == 0 || p >= 10) {
        return *this;
    }
    // The value is below a tenth of the last kept place, as 0.04 is at no decimals, so it cannot
    // round up.
    if (p < 0) {
        return zero;
    }
    return normalise(negative, roundedDigits(mantissa, p), static_cast<WideInt>(exponent) + 1 - p);
}

Num Num::roundedSignificant(int significant) const {
    const WideInt p = significant;
    if (mantissa == 0 || p >= 10) {
        return *this;
    }
    if (p < 0) {
        return zero;
    }
    // A carry can leave the range here: the largest number at three digits becomes 10^100, which
    // raises an overflow and saturates.
    return normalise(negative, roundedDigits(mantissa, p), static_cast<WideInt>(exponent) + 1 - p);
}

Num Num::operator-() const {
    // Zero must not turn negative, or it would differ from Num::zero and sort below it.
    if (mantissa == 0) {
        return zero;
    }
    return {!negative, mantissa, exponent};
}

Num operator+(const Num& a, const Num& b) {
    if (a.isZero()) {
        return b;
    }
    if (b.isZero()) {
        return a;
    }
    // Putting the larger magnitude first lets the result take its sign and keeps the difference
    // from going below zero.
    const bool aIsBig =
        a.exponent > b.exponent || (a.exponent == b.exponent && a.mantissa >= b.mantissa);
    const Num& big = aIsBig ? a : b;
    const Num& small = aIsBig ? b : a;
    const WideInt shift = static_cast<WideInt>(big.exponent) - small.exponent;
    // From 12 places apart, small is less than a hundredth of big's last digit, too little to
    // alter the rounded result even when subtracting from a power of ten gains a digit.
    if (shift > 11) {
        return big;
    }
    // Both mantissas aligned on big's leading digit with eight spare low digits.
    const Wide scaledBig = static_cast<Wide>(big.mantissa) * Num::pow10[8];
    const Wide scaledSmall =
        shift <= 8 ? static_cast<Wide>(small.mantissa) * Num::pow10[static_cast<size_t>(8 - shift)]
                   : small.mantissa / Num::pow10[static_cast<size_t>(shift - 8)];
    bool negative = big.negative;
    Wide sum;
    if (big.negative == small.negative) {
        sum = scaledBig + scaledSmall;
    } else if (scaledBig >= scaledSmall) {
        sum = scaledBig - scaledSmall;
    } else {
        // Only for mantissas beyond ten digits, which normalised values never have.
        sum = scaledSmall - scaledBig;
        negative = !negative;
    }
    // The 17 is 9 places from leading to units digit plus the 8 spare ones. Equal and opposite
    // operands give a sum of 0, which becomes plain zero.
    return normalise(negative, sum, static_cast<WideInt>(big.exponent) - 17);
}

Num operator-(const Num& a, const Num& b) {
    return a + -b;
}

Num operator*(const Num& a, const Num& b) {
    if (a.isZero() || b.isZero()) {
        return Num::zero;
    }
    const Wide product = static_cast<Wide>(a.mantissa) * b.mantissa;
    const Wide unit = Num::pow10[9];
    Wide q = product / unit;
    // For normalised operands q has ten or eleven digits. With ten, the remainder must be rounded
    // in now, since normalise would not see it. With eleven, normalise rounds on the last digit,
    // and rounding here as well could round twice.
    if (q < Num::pow10[10]) {
        const Wide r = product - q * unit;
        if (unit - r <= r) {
            ++q;
        }
    }
    return normalise(a.negative != b.negative, q,
                     static_cast<WideInt>(a.exponent) + b.exponent - 9);
}

Num operator/(const Num& a, const Num& b) {
    // A zero divisor gives zero without any signal, so a caller that wants an error must test for
    // it first.
    if (a.isZero() || b.isZero()) {
        return Num::zero;
    }
    // The factor 10^11 leaves 11 or 12 digits, so normalise has a digit to round on: 1 / 3 gives
    // 33333333333, then 3333333333 with exponent -1.
    const Wide q = static_cast<Wide>(a.mantissa) * Num::pow10[11] / b.mantissa;
    return normalise(a.negative != b.negative, q,
                     static_cast<WideInt>(a.exponent) - b.exponent - 11);
}

bool operator<(const Num& a, const Num& b) {
    if (a.negative != b.negative) {
        return a.negative;
    }
    const auto magnitudeBelow = [](const Num& x, const Num& y) {
        // Zero is stored with exponent 0, so comparing exponents alone would put 0.5, with
        // exponent -1, below it.
        if (x.isZero() || y.isZero()) {
            return x.isZero() && !y.isZero();
        }
        return x.exponent < y.exponent || (x.exponent == y.exponent && x.mantissa < y.mantissa);
    };
    // Between two negative values the larger magnitude is the smaller number, hence the swap.
    return a.negative ? magnitudeBelow(b, a) : magnitudeBelow(a, b);
}

} // namespace quillet
