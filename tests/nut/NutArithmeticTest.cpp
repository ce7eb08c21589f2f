// Field selection and the 32 register operations of the arithmetic class.
#include "NutTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace quillet::test {
namespace {

struct FieldCase {
    const char* field;
    int p, q;
    bool qSel;
    int first, last;
};

constexpr std::array fieldCases = {
    FieldCase{"p", 5, 9, false, 5, 5},   FieldCase{"p", 5, 9, true, 9, 9},
    FieldCase{"x", 5, 9, false, 0, 2},   FieldCase{"wp", 5, 9, false, 0, 5},
    FieldCase{"wp", 5, 9, true, 0, 9},   FieldCase{"w", 5, 9, false, 0, 13},
    FieldCase{"pq", 3, 5, false, 3, 5},  FieldCase{"pq", 5, 3, false, 5, 13},
    FieldCase{"pq", 3, 5, true, 3, 5},   FieldCase{"pq", 7, 7, false, 7, 7},
    FieldCase{"xs", 5, 9, false, 2, 2},  FieldCase{"m", 5, 9, false, 3, 12},
    FieldCase{"s", 5, 9, false, 13, 13},
};

TEST(NutArithmetic, FieldSelectsItsDigitsOnly) {
    for (const auto& tc : fieldCases) {
        SCOPED_TRACE(testing::Message()
                     << tc.field << " p " << tc.p << " q " << tc.q << " qSel " << tc.qSel);
        Nut nut = nutFrom(std::string(" a=c ") + tc.field);
        nut.p = tc.p;
        nut.q = tc.q;
        nut.qSel = tc.qSel;
        nut.c = reg("FFFFFFFFFFFFFF");
        step(nut);
        for (int i = 0; i < Nut::wsize; ++i) {
            EXPECT_EQ(nut.a[i], i >= tc.first && i <= tc.last ? 0xF : 0) << "digit " << i;
        }
        EXPECT_EQ(nut.first, tc.first);
        EXPECT_EQ(nut.last, tc.last);
        EXPECT_EQ(nut.prevTefLast, tc.last);
    }
}

// Each case runs one instruction on the exponent field (digits 2-0) of registers whose upper
// digits are A, B and C, so that a digit changed outside the field shows up.
struct OpCase {
    const char* source;
    bool decimal;
    const char *a, *b, *c;
    const char *expA, *expB, *expC;
    bool carry;
};

constexpr std::array opCases = {
    OpCase{"a=0 x", true, "123", "456", "789", "000", "456", "789", false},
    OpCase{"b=0 x", true, "123", "456", "789", "123", "000", "789", false},
    OpCase{"c=0 x", true, "123", "456", "789", "123", "456", "000", false},
    OpCase{"a<>b x", true, "123", "456", "789", "456", "123", "789", false},
    OpCase{"b=a x", true, "123", "456", "789", "123", "123", "789", false},
    OpCase{"a<>c x", true, "123", "456", "789", "789", "456", "123", false},
    OpCase{"c=b x", true, "123", "456", "789", "123", "456", "456", false},
    OpCase{"b<>c x", true, "123", "456", "789", "123", "789", "456", false},
    OpCase{"a=c x", true, "123", "456", "789", "789", "456", "789", false},
    OpCase{"a=a+b x", true, "123", "456", "000", "579", "456", "000", false},
    OpCase{"a=a+b x", true, "999", "001", "000", "000", "001", "000", true},
    OpCase{"a=a+b x", true, "058", "047", "000", "105", "047", "000", false},
    OpCase{"a=a+b x", false, "058", "047", "000", "09F", "047", "000", false},
    OpCase{"a=a+b x", false, "FFF", "001", "000", "000", "001", "000", true},
    OpCase{"a=a+c x", true, "500", "000", "600", "100", "000", "600", true},
    OpCase{"a=a+1 x", true, "099", "000", "000", "100", "000", "000", false},
    OpCase{"a=a+1 x", true, "999", "000", "000", "000", "000", "000", true},
    OpCase{"a=a+1 x", false, "09F", "000", "000", "0A0", "000", "000", false},
    OpCase{"a=a-b x", true, "500", "001", "000", "499", "001", "000", false},
    OpCase{"a=a-b x", true, "001", "002", "000", "999", "002", "000", true},
    OpCase{"a=a-b x", false, "000", "001", "000", "FFF", "001", "000", true},
    OpCase{"a=a-1 x", true, "100", "000", "000", "099", "000", "000", false},
    OpCase{"a=a-1 x", true, "000", "000", "000", "999", "000", "000", true},
    OpCase{"a=a-1 x", false, "100", "000", "000", "0FF", "000", "000", false},
    OpCase{"a=a-c x", true, "321", "000", "123", "198", "000", "123", false},
    OpCase{"c=c+c x", true, "000", "000", "456", "000", "000", "912", false},
    OpCase{"c=c+c x", true, "000", "000", "500", "000", "000", "000", true},
    OpCase{"c=c+c x", false, "000", "000", "888", "000", "000", "110", true},
    OpCase{"c=a+c x", true, "111", "000", "229", "111", "000", "340", false},
    OpCase{"c=c+1 x", true, "000", "000", "009", "000", "000", "010", false},
    OpCase{"c=c+1 x", false, "000", "000", "FFF", "000", "000", "000", true},
    OpCase{"c=a-c x", true, "100", "000", "001", "100", "000", "099", false},
    OpCase{"c=a-c x", true, "001", "000", "100", "001", "000", "901", true},
    OpCase{"c=c-1 x", true, "000", "000", "000", "000", "000", "999", true},
    OpCase{"c=c-1 x", true, "000", "000", "010", "000", "000", "009", false},
    OpCase{"c=-c x", true, "000", "000", "000", "000", "000", "000", false},
    OpCase{"c=-c x", true, "000", "000", "001", "000", "000", "999", true},
    OpCase{"c=-c x", false, "000", "000", "001", "000", "000", "FFF", true},
    OpCase{"c=-c x", true, "000", "000", "250", "000", "000", "750", true},
    OpCase{"c=-c-1 x", true, "000", "000", "000", "000", "000", "999", true},
    OpCase{"c=-c-1 x", false, "000", "000", "000", "000", "000", "FFF", true},
    OpCase{"c=-c-1 x", true, "000", "000", "001", "000", "000", "998", true},
    OpCase{"?b#0 x", true, "000", "000", "000", "000", "000", "000", false},
    OpCase{"?b#0 x", true, "000", "010", "000", "000", "010", "000", true},
    OpCase{"?c#0 x", true, "000", "000", "000", "000", "000", "000", false},
    OpCase{"?c#0 x", true, "000", "000", "100", "000", "000", "100", true},
    OpCase{"?a<c x", true, "123", "000", "123", "123", "000", "123", false},
    OpCase{"?a<c x", true, "122", "000", "123", "122", "000", "123", true},
    OpCase{"?a<c x", true, "124", "000", "123", "124", "000", "123", false},
    OpCase{"?a<b x", true, "099", "100", "000", "099", "100", "000", true},
    OpCase{"?a<b x", false, "100", "0FF", "000", "100", "0FF", "000", false},
    OpCase{"?a#0 x", true, "000", "000", "000", "000", "000", "000", false},
    OpCase{"?a#0 x", true, "001", "000", "000", "001", "000", "000", true},
    OpCase{"?a#c x", true, "123", "000", "123", "123", "000", "123", false},
    OpCase{"?a#c x", true, "123", "000", "133", "123", "000", "133", true},
    OpCase{"asr x", true, "123", "000", "000", "012", "000", "000", false},
    OpCase{"bsr x", true, "000", "456", "000", "000", "045", "000", false},
    OpCase{"csr x", true, "000", "000", "789", "000", "000", "078", false},
    OpCase{"asl x", true, "123", "000", "000", "230", "000", "000", false},
};

TEST(NutArithmetic, OperationsOnTheExponentField) {
    for (const auto& tc : opCases) {
        SCOPED_TRACE(testing::Message() << tc.source << (tc.decimal ? " dec " : " hex ") << tc.a
                                        << " " << tc.b << " " << tc.c);
        Nut nut = nutFrom(std::string(" ") + tc.source);
        nut.decimal = tc.decimal;
        nut.a = reg(std::string("AAAAAAAAAAA") + tc.a);
        nut.b = reg(std::string("BBBBBBBBBBB") + tc.b);
        nut.c = reg(std::string("CCCCCCCCCCC") + tc.c);
        nut.carry = true; // must not leak into the operation
        step(nut);
        EXPECT_EQ(hex(nut.a), std::string("AAAAAAAAAAA") + tc.expA);
        EXPECT_EQ(hex(nut.b), std::string("BBBBBBBBBBB") + tc.expB);
        EXPECT_EQ(hex(nut.c), std::string("CCCCCCCCCCC") + tc.expC);
        EXPECT_EQ(nut.carry, tc.carry);
    }
}

TEST(NutArithmetic, EveryOperationCodeIsDecoded) {
    // The table above names each of the 32 operations at least once.
    std::array<bool, 32> seen{};
    for (const auto& tc : opCases) {
        const auto image = assemble(std::string(" ") + tc.source);
        ASSERT_EQ(image.size(), 1u);
        seen[image[0] >> 5] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 32);
}

TEST(NutArithmetic, WholeWordOverflowWrapsToZeroWithCarry) {
    for (const auto& [decimal, all] :
         {std::pair{true, "99999999999999"}, std::pair{false, "FFFFFFFFFFFFFF"}}) {
        SCOPED_TRACE(all);
        Nut nut = nutFrom(" a=a+b w");
        nut.decimal = decimal;
        nut.a = reg(all);
        nut.b = reg("1");
        step(nut);
        EXPECT_EQ(hex(nut.a), "00000000000000");
        EXPECT_TRUE(nut.carry);
    }
}

TEST(NutArithmetic, IncrementOnThePointerDigitCarriesOutOfThatDigitOnly) {
    Nut nut = nutFrom(" c=c+1 p");
    nut.decimal = true;
    nut.p = 4;
    nut.c = reg("00000000090000");
    step(nut);
    EXPECT_EQ(hex(nut.c), "00000000000000");
    EXPECT_TRUE(nut.carry);
}

TEST(NutArithmetic, ModeInstructionsSwitchTheDigitArithmetic) {
    Nut nut = nutFrom(" dec\n a=a+1 x\n hex\n a=a+1 x");
    nut.a = reg("9");
    step(nut, 2);
    EXPECT_TRUE(nut.decimal);
    EXPECT_EQ(hex(nut.a), "00000000000010");
    nut.a = reg("9");
    step(nut, 2);
    EXPECT_FALSE(nut.decimal);
    EXPECT_EQ(hex(nut.a), "0000000000000A");
}

TEST(NutArithmetic, ShiftOfAOneDigitFieldClearsIt) {
    Nut nut = nutFrom(" asl s\n csr xs");
    nut.a = reg("F0000000000000");
    nut.c = reg("00000000000700");
    step(nut, 2);
    EXPECT_EQ(hex(nut.a), "00000000000000");
    EXPECT_EQ(hex(nut.c), "00000000000000");
}

TEST(NutArithmetic, ShiftsMoveWholeWords) {
    Nut nut = nutFrom(" asr w\n asl m");
    nut.a = reg("123456789ABCDE");
    step(nut);
    EXPECT_EQ(hex(nut.a), "0123456789ABCD");
    step(nut);
    EXPECT_EQ(hex(nut.a), "023456789A0BCD");
}

} // namespace
} // namespace quillet::test
