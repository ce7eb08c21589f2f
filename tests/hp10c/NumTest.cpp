// Construction, order, integer and fractional parts and rounding of Num.
#include "NumPrinting.h"
#include "hp10c/OverflowWatch.h"

#include <array>
#include <climits>
#include <cstdint>
#include <gtest/gtest.h>

namespace quillet {
namespace {

// Checks how Num is built, negated, ordered, split and rounded, with one table of cases for most
// tests. Expected values are written in braces, which set the fields as they stand, whereas make
// normalises, rounds and saturates what it is given. A wrong step in make therefore cannot hide
// itself in an expected value. Where a result can leave the range, an OverflowWatch is opened
// before the call and asked after it.
constexpr uint64_t uint64Max = UINT64_MAX;
constexpr int64_t int64Max = INT64_MAX;
constexpr int64_t int64Min = INT64_MIN;

// Zero counts as one digit. Twenty digits is the most a uint64_t can hold, and 10^20 itself does
// not fit, so a count that compares with the next power of ten has to stop before it.
TEST(NumTest, DigitCount) {
    struct Case {
        uint64_t value;
        int digits;
    };
    static constexpr std::array cases{
        Case{0, 1},
        Case{9, 1},
        Case{10, 2},
        Case{9999999999ULL, 10},
        Case{10000000000ULL, 11},
        Case{9999999999999999999ULL, 19},
        Case{10000000000000000000ULL, 20},
        Case{uint64Max, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Num::digitCount(c.value), c.digits);
    }
}

// Here make reads the mantissa as a whole number, while the stored mantissa has its point after
// the first digit. The stored exponent is thus the given one plus the number of digits less one:
// 123 with exponent 0 has three digits and becomes 1230000000 with exponent 2.
TEST(NumTest, MakeNormalisesRoundsAndSaturates) {
    struct Case {
        bool negative;
        uint64_t mantissa;
        int64_t exponent;
        Num expected;
        bool overflows;
    };
    // Rounding comes before the range check, and its carry can decide the result. 99999999995 with
    // exponent -110 starts at -110 + 10 = -100, but rounds up to the next power of ten and is kept
    // as 1e-99; with a last digit of 4 there is no carry and the result is zero. At the other end
    // the same carry turns 89 + 10 = 99 into 100 and overflows. With int64Max as exponent, adding
    // the digit count must not wrap round to a negative exponent.
    static constexpr std::array cases{
        Case{false, 123, 0, {false, 1230000000, 2}, false},
        Case{false, 5, -2, {false, 5000000000, -2}, false},
        Case{true, 1, 0, {true, 1000000000, 0}, false},
        Case{false, 1234567890, 0, {false, 1234567890, 9}, false},
        // More than ten digits: half rounds up in magnitude, below half is cut.
        Case{false, 12345678905, 0, {false, 1234567891, 10}, false},
        Case{false, 12345678904, 0, {false, 1234567890, 10}, false},
        Case{true, 12345678905, 0, {true, 1234567891, 10}, false},
        Case{false, 123456789049999999, 0, {false, 1234567890, 17}, false},
        Case{false, 123456789050000000, 0, {false, 1234567891, 17}, false},
        // The rounding carries into an eleventh digit.
        Case{true, 99999999995, 0, {true, 1000000000, 11}, false},
        Case{false, 9999999999999999999ULL, 0, {false, 1000000000, 19}, false},
        Case{false, uint64Max, 0, {false, 1844674407, 19}, false},
        Case{false, 10000000000000000000ULL, -5, {false, 1000000000, 14}, false},
        // Zero has one form whatever the sign and exponent.
        Case{true, 0, 5, Num::zero, false},
        Case{true, 0, int64Min, Num::zero, false},
        // The range ends.
        Case{false, 1, 99, {false, 1000000000, 99}, false},
        Case{false, 9999999999, 90, Num::max, false},
        Case{false, 99999999994, 89, Num::max, false},
        Case{false, 1, -99, {false, 1000000000, -99}, false},
        Case{false, 1, 100, Num::max, true},
        Case{true, 1, 100, {true, Num::maxMantissa, 99}, true},
        Case{false, 99999999995, 89, Num::max, true},
        Case{false, 1, int64Max, Num::max, true},
        Case{true, uint64Max, int64Max, {true, Num::maxMantissa, 99}, true},
        Case{false, 1, -100, Num::zero, false},
        Case{true, 1, -100, Num::zero, false},
        Case{false, 99999999994, -110, Num::zero, false},
        Case{true, 99999999995, -110, {true, 1000000000, -99}, false},
        Case{true, 1, int64Min, Num::zero, false},
        Case{false, uint64Max, int64Min, Num::zero, false},
    };
    for (const auto& c : cases) {
        // Prints the raw arguments, which are not yet a Num and may not fit one.
        SCOPED_TRACE(testing::Message()
                     << (c.negative ? "-" : "+") << c.mantissa << "e" << c.exponent);
        const OverflowWatch watch;
        EXPECT_EQ(Num::make(c.negative, c.mantissa, c.exponent), c.expected);
        EXPECT_EQ(watch.raised(), c.overflows);
    }
}

// An overflow stays noted through later results, whether they are in range or underflow to zero. A
// caller can therefore run several steps under one watch and ask once at the end.
TEST(NumTest, MakeNeverClearsOverflow) {
    const OverflowWatch watch;
    OverflowWatch::raise();
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Num::make(false, 5, 0), (Num{false, 5000000000, 0}));
    EXPECT_EQ(Num::make(false, 1, -200), Num::zero);
    EXPECT_TRUE(watch.raised());
}

TEST(NumTest, FromInt) {
    struct Case {
        int64_t value;
        Num expected;
    };
    // The magnitude of int64Min, 9223372036854775808, does not fit in an int64_t, so negating the
    // value in that type would be undefined. Both ends of the type have nineteen digits and round
    // to the same mantissa: 9223372036 followed by an 8 becomes 9223372037, with exponent 18.
    static constexpr std::array cases{
        Case{0, Num::zero},
        Case{7, {false, 7000000000, 0}},
        Case{-5, {true, 5000000000, 0}},
        Case{-123, {true, 1230000000, 2}},
        Case{10000000000, {false, 1000000000, 10}},
        Case{int64Max, {false, 9223372037, 18}},
        Case{int64Min, {true, 9223372037, 18}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Num::fromInt(c.value), c.expected);
    }
}

// Zero has a single form, so negating it must not set the sign; otherwise two zeros could compare
// as different.
TEST(NumTest, UnaryMinusKeepsZeroPositive) {
    EXPECT_EQ(-Num::fromInt(5), Num::fromInt(-5));
    EXPECT_EQ(-Num::fromInt(-5), Num::fromInt(5));
    EXPECT_EQ(-Num::max, (Num{true, Num::maxMantissa, 99}));
    EXPECT_EQ(-Num::zero, Num::zero);
    EXPECT_EQ(Num::fromInt(-5).magnitude(), Num::fromInt(5));
}

TEST(NumTest, Order) {
    struct Case {
        Num a;
        Num b;
        bool less;
    };
    constexpr Num minusFive{true, 5000000000, 0};
    constexpr Num minusThree{true, 3000000000, 0};
    constexpr Num two{false, 2000000000, 0};
    constexpr Num nine{false, 9000000000, 0};
    constexpr Num ten{false, 1000000000, 1};
    constexpr Num minusNine{true, 9000000000, 0};
    constexpr Num minusTen{true, 1000000000, 1};
    constexpr Num tiny{false, 1000000000, -99};
    constexpr Num minusTiny{true, 1000000000, -99};
    constexpr Num minusMax{true, Num::maxMantissa, 99};
    // Nine has the larger mantissa, 9000000000 against 1000000000 for ten, so looking at the
    // mantissa first would order them wrongly. Between two negative numbers the order of
    // magnitudes is reversed, which puts -10 below -9. Zero lies between the signs, below 1e-99
    // and above -1e-99, although those have the lowest exponent of the range.
    static constexpr std::array cases{
        Case{minusFive, minusThree, true},
        Case{minusThree, minusFive, false},
        Case{minusThree, Num::zero, true},
        Case{Num::zero, two, true},
        Case{two, Num::zero, false},
        Case{Num::zero, Num::zero, false},
        Case{two, two, false},
        // The exponent decides before the mantissa.
        Case{nine, ten, true},
        Case{ten, nine, false},
        Case{minusTen, minusNine, true},
        Case{minusNine, minusTen, false},
        Case{Num::zero, tiny, true},
        Case{tiny, Num::zero, false},
        Case{minusTiny, Num::zero, true},
        Case{Num::zero, minusTiny, false},
        Case{minusMax, Num::max, true},
        Case{Num::max, Num::max, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.a) + " < " + testing::PrintToString(c.b));
        EXPECT_EQ(c.a < c.b, c.less);
        EXPECT_EQ(c.b > c.a, c.less);
        // Rows with equal values have less set to false, so for them both >= and <= must hold.
        EXPECT_EQ(c.a >= c.b, !c.less);
        EXPECT_EQ(c.b <= c.a, !c.less);
    }
    EXPECT_TRUE(Num::zero <= Num::zero);
    EXPECT_TRUE(minusThree <= minusThree);
    EXPECT_FALSE(minusThree <= minusFive);
}

// The integer part is cut towards zero and both parts keep the sign, so they add up to the value:
// -123.45 gives -123 and -0.45. When nothing is left of the point, as in -0.5, the integer part is
// positive zero.
TEST(NumTest, IntegerAndFractionalParts) {
    struct Case {
        Num value;
        bool isInteger;
        Num integerPart;
        Num fractionalPart;
    };
    // From exponent 9 upwards the tenth digit is at the units or left of them, so the number is an
    // integer whatever its digits. With exponent 8 one digit lies behind the point: 1234567895 is
    // 123456789.5. The fractional part is normalised again, which makes the last digit of
    // 1.000000001 the number 1000000000 with exponent -9.
    static constexpr std::array cases{
        Case{Num::zero, true, Num::zero, Num::zero},
        Case{{false, 1234500000, 2}, false, {false, 1230000000, 2}, {false, 4500000000, -1}},
        Case{{true, 1234500000, 2}, false, {true, 1230000000, 2}, {true, 4500000000, -1}},
        Case{{false, 1230000000, 2}, true, {false, 1230000000, 2}, Num::zero},
        Case{{true, 1230000000, 2}, true, {true, 1230000000, 2}, Num::zero},
        Case{{false, 5000000000, -1}, false, Num::zero, {false, 5000000000, -1}},
        Case{{true, 5000000000, -1}, false, Num::zero, {true, 5000000000, -1}},
        Case{{false, 1000000000, -99}, false, Num::zero, {false, 1000000000, -99}},
        Case{{false, 1000000001, 0}, false, {false, 1000000000, 0}, {false, 1000000000, -9}},
        Case{{false, 9999999999, 0}, false, {false, 9000000000, 0}, {false, 9999999990, -1}},
        Case{{false, 1234567895, 8}, false, {false, 1234567890, 8}, {false, 5000000000, -1}},
        Case{{true, 1234567890, 9}, true, {true, 1234567890, 9}, Num::zero},
        Case{{false, 1234567891, 9}, true, {false, 1234567891, 9}, Num::zero},
        Case{Num::max, true, Num::max, Num::zero},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.value));
        EXPECT_EQ(c.value.isInteger(), c.isInteger);
        EXPECT_EQ(c.value.integerPart(), c.integerPart);
        EXPECT_EQ(c.value.fractionalPart(), c.fractionalPart);
    }
}

// The digits kept number exponent + 1 + decimals, and a half rounds away from zero. 12345 has
// exponent 4, so -2 decimals keep 4 + 1 - 2 = 3 digits and give 12300.
TEST(NumTest, RoundedToDecimals) {
    struct Case {
        Num value;
        int decimals;
        Num expected;
    };
    constexpr Num value12345{false, 1234500000, 4};
    // With no digit kept, the leading digit alone decides: 0.5 to 0 decimals becomes 1 and 0.4
    // becomes zero. One place further down, 0.05 is zero although it also starts with a 5. A carry
    // may lengthen the number: 9.995 to 2 decimals goes from 999 to 1000 hundredths, which is 10
    // with exponent 1.
    static constexpr std::array cases{
        Case{{true, 2500000000, 0}, 0, {true, 3000000000, 0}},
        Case{{false, 2500000000, 0}, 0, {false, 3000000000, 0}},
        Case{{false, 2499999999, 0}, 0, {false, 2000000000, 0}},
        // Nothing left of the units: a half rounds up to one unit, less to zero.
        Case{{false, 4000000000, -1}, 0, Num::zero},
        Case{{false, 5000000000, -1}, 0, {false, 1000000000, 0}},
        Case{{true, 6000000000, -1}, 0, {true, 1000000000, 0}},
        Case{{false, 5000000000, -2}, 0, Num::zero},
        Case{{false, 5000000000, -2}, 1, {false, 1000000000, -1}},
        Case{{false, 4999999999, -2}, 1, Num::zero},
        Case{{false, 1234560000, 0}, 2, {false, 1230000000, 0}},
        Case{{false, 1235000000, 0}, 2, {false, 1240000000, 0}},
        Case{{false, 9995000000, 0}, 2, {false, 1000000000, 1}},
        Case{{false, 1234567891, 0}, 8, {false, 1234567890, 0}},
        Case{{false, 1234567891, 0}, 9, {false, 1234567891, 0}},
        Case{{false, 1234560000, 2}, 9, {false, 1234560000, 2}},
        // Negative decimals round left of the point.
        Case{value12345, -2, {false, 1230000000, 4}},
        Case{{false, 1235000000, 4}, -2, {false, 1240000000, 4}},
        Case{value12345, -5, Num::zero},
        Case{{false, 1000000000, -99}, 9, Num::zero},
        Case{Num::max, 0, Num::max},
        Case{Num::zero, 3, Num::zero},
        // Extreme counts stay well-defined.
        Case{value12345, INT_MAX, value12345},
        Case{value12345, INT_MIN, Num::zero},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.value) + " to " + std::to_string(c.decimals));
        EXPECT_EQ(c.value.rounded(c.decimals), c.expected);
    }
}

// The count starts at the leading digit, so the exponent has no influence on which digits stay:
// three digits of 0.00123456 are 0.00123, just as three of 123.456 are 123.
TEST(NumTest, RoundedToSignificantDigits) {
    struct Case {
        Num value;
        int significant;
        Num expected;
    };
    constexpr Num value123456{false, 1234560000, 2};
    // A count of zero can still give a number, 5 becoming 10, but a negative count gives zero.
    // Counts of ten or more leave the value as it is, since the mantissa has no further digits.
    static constexpr std::array cases{
        Case{value123456, 3, {false, 1230000000, 2}},
        Case{value123456, 4, {false, 1235000000, 2}},
        Case{{true, 2500000000, 0}, 1, {true, 3000000000, 0}},
        Case{{false, 9960000000, 0}, 2, {false, 1000000000, 1}},
        Case{{false, 1234560000, -3}, 3, {false, 1230000000, -3}},
        Case{{false, 1234567891, 5}, 9, {false, 1234567890, 5}},
        Case{{false, 1234567891, 5}, 10, {false, 1234567891, 5}},
        // No digit kept: a leading 5 or more becomes one unit of the next place.
        Case{{false, 5000000000, 0}, 0, {false, 1000000000, 1}},
        Case{{false, 4000000000, 0}, 0, Num::zero},
        Case{value123456, -1, Num::zero},
        Case{Num::zero, 2, Num::zero},
        Case{value123456, INT_MAX, value123456},
        Case{value123456, INT_MIN, Num::zero},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.value) + " to " + std::to_string(c.significant));
        EXPECT_EQ(c.value.roundedSignificant(c.significant), c.expected);
    }
}

// Nine digits of 9.999999999e99 leave a 9 to round on, which carries up to 1e100. That is out of
// range, so the result saturates back to the value it started from, and only the watch shows that
// anything happened.
TEST(NumTest, RoundingTheLargestValueUpOverflows) {
    {
        const OverflowWatch watch;
        EXPECT_EQ(Num::max.roundedSignificant(9), Num::max);
        EXPECT_TRUE(watch.raised());
    }
    // A second watch, so that the negative case has to raise its own overflow and cannot pass on
    // the one noted above.
    const OverflowWatch watch;
    EXPECT_EQ((-Num::max).roundedSignificant(9), -Num::max);
    EXPECT_TRUE(watch.raised());
}

} // namespace
} // namespace quillet
