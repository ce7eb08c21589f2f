// Addition, subtraction, multiplication and division of Num, and their algebraic laws.
#include "NumPrinting.h"
#include "hp10c/OverflowWatch.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {
namespace {

Num number(std::string_view text) {
    const auto value = Num::parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(Num::zero);
}

struct Case {
    std::string a;
    char op;
    std::string b;
    std::string expected;
    bool overflows = false;
};

Num apply(const Num& a, char op, const Num& b) {
    switch (op) {
    case '+':
        return a + b;
    case '-':
        return a - b;
    case '*':
        return a * b;
    default:
        return a / b;
    }
}

void check(const std::vector<Case>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " " + c.op + " " + c.b);
        const Num a = number(c.a);
        const Num b = number(c.b);
        const OverflowWatch watch;
        EXPECT_EQ(apply(a, c.op, b), number(c.expected));
        EXPECT_EQ(watch.raised(), c.overflows);
    }
}

TEST(NumArithmeticTest, AdditionAndSubtraction) {
    check({
        {"2", '+', "3", "5"},
        {"123", '+', "0.456", "123.456"},
        {"0.456", '+', "123", "123.456"},
        {"-5", '+', "3", "-2"},
        {"3", '+', "-5", "-2"},
        {"-3", '+', "5", "2"},
        {"5", '-', "3", "2"},
        {"3", '-', "5", "-2"},
        {"-3", '-', "-5", "2"},
        {"0", '+', "-5", "-5"},
        {"-5", '+', "0", "-5"},
        {"0", '-', "5", "-5"},
        // Equal magnitudes cancel to positive zero.
        {"2", '-', "2", "0"},
        {"-2", '+', "2", "0"},
        {"5", '+', "-5", "0"},
        // Carries and cancellation move the leading digit.
        {"9.999999999", '+', "0.000000001", "10"},
        {"1.234567891", '+', "8.765432109", "10"},
        {"1.000000001", '-', "1", "0.000000001"},
        {"1.234567891", '-', "1.23456789", "1e-9"},
        // Half a unit of the tenth digit rounds up in magnitude.
        {"1", '+', "5e-10", "1.000000001"},
        {"-1", '-', "5e-10", "-1.000000001"},
        {"1", '+', "4.999999999e-10", "1"},
        {"1", '-', "5e-10", "0.9999999995"},
        // An operand more than eleven places below the other is ignored.
        {"1", '+', "1e-12", "1"},
        {"1", '+', "9.999999999e-12", "1"},
        {"1e-12", '-', "1", "-1"},
        {"1", '+', "1e-11", "1"},
        {"1", '+', "9.999999999e-11", "1.000000000"},
        {"1", '-', "9.999999999e-11", "0.9999999999"},
        // The lowest digits of a far smaller operand are dropped before rounding, so this
        // rounds up although the exact difference 0.999999998949999995 would not.
        {"1", '-', "1.050000005e-9", "0.999999999"},
        // The range ends.
        {"5e99", '+', "5e99", "9.999999999e99", true},
        {"-5e99", '+', "-5e99", "-9.999999999e99", true},
        {"9.999999999e99", '+', "1e89", "9.999999999e99"},
        {"9.999999999e99", '+', "5e89", "9.999999999e99", true},
        {"1.1e-99", '-', "1e-99", "0"},
        {"-1.1e-99", '+', "1e-99", "0"},
        {"1.000000001e-90", '-', "1e-90", "1e-99"},
    });
}

TEST(NumArithmeticTest, Multiplication) {
    check({
        {"2", '*', "3", "6"},
        {"-2", '*', "3", "-6"},
        {"2", '*', "-3", "-6"},
        {"-2", '*', "-3", "6"},
        {"1.5", '*', "1.5", "2.25"},
        {"0", '*', "-5", "0"},
        {"-5", '*', "0", "0"},
        {"6.02214076e23", '*', "1.602176634e-19", "96485.33212"},
        // Ten-digit products round on the remainder of the product.
        {"1.000000001", '*', "1.5", "1.500000002"},
        {"1.000000001", '*', "9.5", "9.50000001"},
        {"-1.000000001", '*', "1.5", "-1.500000002"},
        {"3.333333333", '*', "3", "9.999999999"},
        // Eleven-digit products round in the constructor.
        {"3.333333334", '*', "3", "10"},
        {"2.000000001", '*', "5.25", "10.50000001"},
        {"9.999999999", '*', "9.999999999", "99.99999998"},
        // 10.000000124999999790: rounding twice would give 10.00000013.
        {"1.000000014", '*', "9.999999985", "10.00000012"},
        // The range ends.
        {"1e50", '*', "1e50", "9.999999999e99", true},
        {"-1e50", '*', "1e50", "-9.999999999e99", true},
        {"9.999999999e49", '*', "1.000000001e50", "9.999999999e99", true},
        {"9.999999999e99", '*', "1", "9.999999999e99"},
        {"1e-50", '*', "1e-49", "1e-99"},
        {"1e-60", '*', "1e-60", "0"},
        {"-1e-60", '*', "1e-60", "0"},
    });
}

TEST(NumArithmeticTest, Division) {
    check({
        {"1", '/', "3", "0.3333333333"},
        {"2", '/', "3", "0.6666666667"},
        {"-2", '/', "3", "-0.6666666667"},
        {"2", '/', "-3", "-0.6666666667"},
        {"-2", '/', "-3", "0.6666666667"},
        {"1", '/', "7", "0.1428571429"},
        {"2", '/', "7", "0.2857142857"},
        {"6", '/', "3", "2"},
        {"1", '/', "8", "0.125"},
        {"10", '/', "4", "2.5"},
        {"9.999999999", '/', "1.000000001", "9.999999989"},
        {"1", '/', "1.000000001", "0.999999999"},
        {"1", '/', "9.999999999", "0.1"},
        // A zero operand gives zero; callers refuse division by zero before this.
        {"0", '/', "5", "0"},
        {"5", '/', "0", "0"},
        // The range ends.
        {"1", '/', "1e-99", "1e99"},
        {"10", '/', "1e-99", "9.999999999e99", true},
        {"-10", '/', "1e-99", "-9.999999999e99", true},
        {"1e-99", '/', "10", "0"},
    });
}

// Every value of the type: mostly close exponents so that sums really mix digits.
Num randomNum(std::mt19937_64& random) {
    std::uniform_int_distribution<uint64_t> mantissa(1000000000, Num::maxMantissa);
    std::uniform_int_distribution<int64_t> nearExponent(-3, 3);
    std::uniform_int_distribution<int64_t> anyExponent(-99, 99);
    std::uniform_int_distribution<int> choice(0, 9);
    const int kind = choice(random);
    if (kind == 0) {
        return Num::zero;
    }
    const int64_t exponent = kind < 6 ? nearExponent(random) : anyExponent(random);
    return {kind % 2 == 0, mantissa(random), exponent};
}

TEST(NumArithmeticTest, AlgebraicLawsAndOrderAgreeWithDoubles) {
    std::mt19937_64 random(20240531);
    for (int i = 0; i < 20000; ++i) {
        const Num a = randomNum(random);
        const Num b = randomNum(random);
        SCOPED_TRACE(testing::PrintToString(a) + " and " + testing::PrintToString(b));
        EXPECT_EQ(a + b, b + a);
        EXPECT_EQ(a * b, b * a);
        EXPECT_EQ(a - b, -(b - a));
        EXPECT_EQ(a - a, Num::zero);
        EXPECT_EQ((-a) * b, -(a * b));
        EXPECT_EQ((-a) / b, -(a / b));
        // Ten-digit values are distinct doubles in the same order.
        EXPECT_EQ(a < b, a.toDouble() < b.toDouble());
        EXPECT_EQ(a == b, !(a < b) && !(b < a));
        EXPECT_EQ(Num::fromDouble(a.toDouble()), a);
        // Results agree with doubles to about ten digits.
        const Num product = a * b;
        if (!product.isZero() && product != Num::max && product != -Num::max) {
            const double exact = a.toDouble() * b.toDouble();
            EXPECT_NEAR(product.toDouble(), exact, std::fabs(exact) * 6e-10);
        }
    }
}

} // namespace
} // namespace quillet
