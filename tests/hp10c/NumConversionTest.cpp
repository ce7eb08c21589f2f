// Reading Num from text, writing it as text and converting between Num and double.
#include "NumPrinting.h"
#include "hp10c/OverflowWatch.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace quillet {
namespace {

struct ParseCase {
    std::string text;
    Num expected;
    bool overflows = false;
};

TEST(NumParseTest, AcceptedTexts) {
    // Enough zeros to move the point further than the held exponent of 9999 can. The shift and the
    // exponent must be added before the range is judged: a 1 with 10000 zeros and e-9999 is
    // 10^(10000 - 9999), which is 10, not an overflow.
    const std::string zeros(10000, '0');
    // The range is judged after rounding. 9.9999999995e-100 has eleven digits and rounds up to
    // 1e-99, so it survives, while 9.9999999995e99 rounds to 1e100 and saturates. Too small a
    // number becomes zero and leaves the overflow flag down; too large a one becomes the largest
    // value of its sign and raises it.
    const std::vector<ParseCase> cases{
        {"5", {false, 5000000000, 0}},
        {"-0.25", {true, 2500000000, -1}},
        {".5", {false, 5000000000, -1}},
        {"+.5", {false, 5000000000, -1}},
        {"-.5e1", {true, 5000000000, 0}},
        {"5.", {false, 5000000000, 0}},
        {"1E-5", {false, 1000000000, -5}},
        {"1e-05", {false, 1000000000, -5}},
        {"+3e+02", {false, 3000000000, 2}},
        {"1.5E3", {false, 1500000000, 3}},
        {"5e-0", {false, 5000000000, 0}},
        {"00012.3400", {false, 1234000000, 1}},
        {"0.00123", {false, 1230000000, -3}},
        {"123.456", {false, 1234560000, 2}},
        // Zero in any spelling is positive zero.
        {"0", Num::zero},
        {"-0", Num::zero},
        {"0.000", Num::zero},
        {"-0.0e5", Num::zero},
        // More than ten digits round half away from zero.
        {"12345678905", {false, 1234567891, 10}},
        {"-1.2345678905", {true, 1234567891, 0}},
        {"9.9999999994", {false, 9999999999, 0}},
        {"9.9999999995", {false, 1000000000, 1}},
        // Nineteen digits are kept, later ones dropped; leading zeros do not count.
        {"1234567890123456789", {false, 1234567890, 18}},
        {"12345678901234567899", {false, 1234567890, 19}},
        {"123456789012345678901234567890", {false, 1234567890, 29}},
        {"1000000000000000000000", {false, 1000000000, 21}},
        {"1.0000000000000000000000000", {false, 1000000000, 0}},
        {"0.1234567890123456789012345", {false, 1234567890, -1}},
        {"000000000000000000000000001", {false, 1000000000, 0}},
        {"0.000000000000000000000000123", {false, 1230000000, -25}},
        {"00000000000000000000000.1234567890500000000000", {false, 1234567891, -1}},
        // The range ends.
        {"1e99", {false, 1000000000, 99}},
        {"9.999999999e99", Num::max},
        {"1e-99", {false, 1000000000, -99}},
        {"1e-100", Num::zero},
        {"9.9999999995e-100", {false, 1000000000, -99}},
        {"1e100", Num::max, true},
        {"-1e100", {true, Num::maxMantissa, 99}, true},
        {"9.9999999995e99", Num::max, true},
        {"1e99999", Num::max, true},
        {"1e-99999", Num::zero},
        {"-1e-99999", Num::zero},
        {"1" + zeros + "e-9999", {false, 1000000000, 1}},
        {"1" + zeros, Num::max, true},
        {"0." + zeros + "1", Num::zero},
        // The exponent is held at 9999: 10^(-10001 + 9999), not 10^(-10001 + 10005).
        {"0." + zeros + "1e10005", {false, 1000000000, -2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size() > 60 ? c.text.substr(0, 30) + "..." : c.text);
        // Opened anew for each row, before the parse, so that an overflow in one row cannot show
        // up in the next.
        const OverflowWatch watch;
        const auto value = Num::parse(c.text);
        // ASSERT rather than EXPECT, because the next check dereferences the optional, which is
        // undefined when it is empty.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.expected);
        EXPECT_EQ(watch.raised(), c.overflows);
    }
}

// The whole text must be a number: at least one digit before the exponent, at least one after the
// e, one sign at most in either place, and no spaces. The last entry has an exponent far beyond
// the held limit and still must be refused for its trailing x.
TEST(NumParseTest, RefusedTexts) {
    const std::vector<std::string> texts{
        "",
        "-",
        "+",
        ".",
        "-.",
        "e5",
        "E5",
        ".e1",
        "1e",
        "1e-",
        "1e+",
        "1.2.3",
        "1e5.3",
        "--1",
        "+-1",
        "-+1",
        "1-2",
        "1+2",
        "1 2",
        " 1",
        "1 ",
        "1e5e3",
        "1ee5",
        "1e+-5",
        "1e-+5",
        "1e5-",
        "1e5+",
        "1e 5",
        "1x",
        "0x10",
        "1,5",
        "inf",
        "nan",
        "1.5e",
        "\xd9\xa1",
        "5\n",
        "1e99999999999999999999x",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Num::parse(text).has_value());
    }
    // The length is given because a view made from the bare literal would end at the null
    // character and hold just "1", which is a valid number.
    EXPECT_FALSE(Num::parse(std::string_view("1\0", 2)).has_value());
}

struct FromDoubleCase {
    double value;
    Num expected;
    bool overflows = false;
};

TEST(NumDoubleTest, FromDouble) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // Infinity counts as an overflow and saturates with its sign, but NaN of either sign gives
    // zero and raises nothing. Values nearer to zero than the range allows, such as -1e-300, also
    // become positive zero without a flag.
    const std::vector<FromDoubleCase> cases{
        {0.1, {false, 1000000000, -1}},
        {-1.5, {true, 1500000000, 0}},
        {123.456, {false, 1234560000, 2}},
        {1.0 / 3.0, {false, 3333333333, -1}},
        {2.0 / 3.0, {false, 6666666667, -1}},
        // The shortest text "1.2345678905" decides, although the double is slightly less.
        {1.2345678905, {false, 1234567891, 0}},
        {123456789012345678.0, {false, 1234567890, 17}},
        {1e22, {false, 1000000000, 22}},
        {0.0, Num::zero},
        {-0.0, Num::zero},
        {9.999999999e99, Num::max},
        {1e-99, {false, 1000000000, -99}},
        {-1e-99, {true, 1000000000, -99}},
        {1e-300, Num::zero},
        {-1e-300, Num::zero},
        {std::numeric_limits<double>::denorm_min(), Num::zero},
        {std::numeric_limits<double>::quiet_NaN(), Num::zero},
        {-std::numeric_limits<double>::quiet_NaN(), Num::zero},
        {9.9999999995e99, Num::max, true},
        {1e300, Num::max, true},
        {-1e300, {true, Num::maxMantissa, 99}, true},
        {std::numeric_limits<double>::max(), Num::max, true},
        {-std::numeric_limits<double>::max(), {true, Num::maxMantissa, 99}, true},
        {infinity, Num::max, true},
        {-infinity, {true, Num::maxMantissa, 99}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const OverflowWatch watch;
        EXPECT_EQ(Num::fromDouble(c.value), c.expected);
        EXPECT_EQ(watch.raised(), c.overflows);
    }
}

TEST(NumDoubleTest, ToDouble) {
    struct Case {
        Num value;
        double expected;
    };
    const std::vector<Case> cases{
        {{false, 1000000000, -1}, 0.1},
        {{true, 2500000000, 0}, -2.5},
        {{false, 3333333333, -1}, 0.3333333333},
        {Num::pi, 3.141592654},
        {{false, 1234567890, 17}, 123456789000000000.0},
        {Num::max, 9.999999999e99},
        {{true, Num::maxMantissa, 99}, -9.999999999e99},
        {{false, 1000000000, -99}, 1e-99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.value));
        // Compared exactly, not within a tolerance: the result must be the same double that the
        // compiler makes from the decimal literal, so an error in the last bit from scaling by
        // powers of ten fails here.
        EXPECT_EQ(c.value.toDouble(), c.expected);
    }
    EXPECT_EQ(Num::zero.toDouble(), 0.0);
    // Needed besides the check above, since 0.0 == -0.0 holds and would let a negative zero
    // through.
    EXPECT_FALSE(std::signbit(Num::zero.toDouble()));
}

struct TextCase {
    Num value;
    // A plain pointer, so that the table of these cases can be constexpr.
    const char* text;
};

// Exponents from -4 to 9 are written without an e, those outside with one, and trailing zeros are
// dropped. The rows stand on both sides of each limit: 0.0001234567891 against 1e-5, and
// 1000000000 against 1e10.
TEST(NumTextTest, AllDigitsAndTheExponentAsOtherProgramsReadThem) {
    // Each row names TextCase because the element type and the size of the array are deduced from
    // the rows.
    static constexpr std::array cases = {
        TextCase{Num::zero, "0"},
        TextCase{{false, 5000000000, 0}, "5"},
        TextCase{{false, 1234500000, 3}, "1234.5"},
        TextCase{{false, 6666666667, -1}, "0.6666666667"},
        TextCase{{true, 3333333333, -1}, "-0.3333333333"},
        TextCase{Num::pi, "3.141592654"},
        TextCase{{false, 2500000000, -3}, "0.0025"},
        TextCase{{false, 1234567891, -4}, "0.0001234567891"},
        TextCase{{false, 1000000000, -5}, "1e-5"},
        TextCase{{true, 1234567891, -9}, "-1.234567891e-9"},
        TextCase{{false, 1000000000, -12}, "1e-12"},
        TextCase{{false, 9999999999, 9}, "9999999999"},
        TextCase{{false, 1000000000, 9}, "1000000000"},
        TextCase{{false, 1000000000, 10}, "1e10"},
        TextCase{{true, 1500000000, 20}, "-1.5e20"},
        TextCase{Num::max, "9.999999999e99"},
        TextCase{{true, Num::maxMantissa, 99}, "-9.999999999e99"},
        TextCase{{false, 1000000000, -99}, "1e-99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.text(), c.text);
        EXPECT_EQ(Num::parse(c.value.text()), c.value) << "reads back as the same number";
    }
}

} // namespace
} // namespace quillet
