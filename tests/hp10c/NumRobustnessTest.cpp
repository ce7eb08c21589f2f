// Values outside the invariants, as a damaged snapshot may hold them, never break an operation.
#include "NumPrinting.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

namespace quillet {
namespace {

// Runs the operations of Num on every pair from a table that mixes broken and normal values, and
// on extreme digit counts. Results are judged by form, not by value: normalised, or for some
// operations an operand handed back as it was. A zero mantissa passes only if the value equals
// Num::zero.
bool isNormalised(const Num& value) {
    if (value.mantissa == 0) {
        return value == Num::zero;
    }
    return value.mantissa >= 1000000000 && value.mantissa <= Num::maxMantissa &&
           value.exponent >= -99 && value.exponent <= 99;
}

// Either a normalised result or one of the operands handed back unchanged.
bool isNormalisedOrOneOf(const Num& result, const Num& a, const Num& b) {
    return isNormalised(result) || result == a || result == b;
}

// The extreme exponents would overflow int64_t if an operation added or subtracted them unchecked,
// and the mantissas near UINT64_MAX leave no room for a carry.
constexpr std::array values{
    // Invariant-breaking values.
    Num{false, UINT64_MAX, 0},
    Num{true, 10000000000000000005ULL, 1000000000000000000},
    Num{false, 1, INT64_MAX},
    Num{true, UINT64_MAX, INT64_MIN},
    Num{false, 9999999999, INT64_MIN},
    Num{true, 0, -7},
    Num{false, 12345, 3},
    Num{false, 1234567890, -1000000000000000000},
    Num{true, 99999999999, 98},
    // Normal values to mix with them.
    Num::zero,
    Num{false, 1000000000, 0},
    Num{true, 2500000000, 0},
    Num::max,
    Num{true, 1000000000, -99},
};

constexpr std::array counts{INT_MIN, -100, -1, 0, 3, 9, 100, INT_MAX};

TEST(NumRobustnessTest, EveryOperationOnBrokenValuesIsDefined) {
    for (const Num& a : values) {
        SCOPED_TRACE(testing::PrintToString(a));
        EXPECT_TRUE(std::isfinite(a.toDouble()));
        EXPECT_TRUE(isNormalised(Num::fromDouble(a.toDouble())));
        // A zero mantissa with a stray sign or exponent does not come back from two negations; it
        // becomes Num::zero.
        EXPECT_EQ(-(-a), a.isZero() ? Num::zero : a);
        EXPECT_EQ(a.isInteger(), a.fractionalPart().isZero());
        EXPECT_TRUE(isNormalisedOrOneOf(a.integerPart(), a, a));
        EXPECT_TRUE(isNormalisedOrOneOf(a.fractionalPart(), a, a));
        for (const int count : counts) {
            SCOPED_TRACE(count);
            EXPECT_TRUE(isNormalisedOrOneOf(a.rounded(count), a, a));
            EXPECT_TRUE(isNormalisedOrOneOf(a.roundedSignificant(count), a, a));
        }
        for (const Num& b : values) {
            SCOPED_TRACE(testing::PrintToString(b));
            EXPECT_TRUE(isNormalisedOrOneOf(a + b, a, b));
            // A subtraction can hand back its second operand only with the sign turned, hence -b
            // here.
            EXPECT_TRUE(isNormalisedOrOneOf(a - b, a, -b));
            // Products and quotients must be normalised even when both operands are broken.
            EXPECT_TRUE(isNormalised(a * b));
            EXPECT_TRUE(isNormalised(a / b));
            EXPECT_FALSE(a < b && b < a);
        }
    }
}

} // namespace
} // namespace quillet
