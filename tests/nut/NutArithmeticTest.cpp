// Field selection and the 32 register operations of the arithmetic class.
#include "NutTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace quillet::test {
namespace {

// Pairs a field and pointer settings with the digit range the instruction must work on. Digit 0 is
// the lowest and digit 13 the highest, so digit 13 stands leftmost in the register strings.
struct FieldCase {
    const char* field;
    int p, q;
    // Picks the pointer that p and wp follow: p when false, q when true. With pointers 5 and 9, wp
    // covers digits 0 to 5 in one row and 0 to 9 in the other, while pq uses both pointers
    // whatever this says.
    bool qSel;
    // Both ends belong to the field, so a one-digit field has first equal to last.
    int first, last;
};

// The pq rows hold the least obvious rule: the field runs from p up to q, but when p lies above q
// it runs on to the top digit. So p 3 with q 5 gives digits 3 to 5, p 5 with q 3 gives 5 to 13,
// and equal pointers give a single digit.
constexpr std::array fieldCases = {
    FieldCase{"p", 5, 9, false, 5, 5},   FieldCase{"p", 5, 9, true, 9, 9},
    FieldCase{"x", 5, 9, false, 0, 2},   FieldCase{"wp", 5, 9, false, 0, 5},
    FieldCase{"wp", 5, 9, true, 0, 9},   FieldCase{"w", 5, 9, false, 0, 13},
    FieldCase{"pq", 3, 5, false, 3, 5},  FieldCase{"pq", 5, 3, false, 5, 13},
    FieldCase{"pq", 3, 5, true, 3, 5},   FieldCase{"pq", 7, 7, false, 7, 7},
    FieldCase{"xs", 5, 9, false, 2, 2},  FieldCase{"m", 5, 9, false, 3, 12},
    FieldCase{"s", 5, 9, false, 13, 13},
};

// A copy from C to A makes the field visible: C is all F and A is expected to start at zero, so a
// digit of A that reads F lay inside the field. A bound that is off by one then fails on that very
// digit as well as on the stored bounds.
TEST(NutArithmetic, FieldSelectsItsDigitsOnly) {
    for (const auto& tc : fieldCases) {
        SCOPED_TRACE(testing::Message()
                     << tc.field << " p " << tc.p << " q " << tc.q << " qSel " << tc.qSel);
        Nut nut = nutFrom(std::string(" a=c ") + tc.field);
        // The pointers and the selector must be in place before the step, because p, wp and pq
        // take their bounds from them.
        nut.p = tc.p;
        nut.q = tc.q;
        nut.qSel = tc.qSel;
        nut.c = reg("FFFFFFFFFFFFFF");
        step(nut);
        for (int i = 0; i < Nut::wsize; ++i) {
            EXPECT_EQ(nut.a[i], i >= tc.first && i <= tc.last ? 0xF : 0) << "digit " << i;
        }
        // The instruction leaves its bounds behind in the processor's state, so they are checked
        // there too, and after this single step prevTefLast must already equal the new last.
        EXPECT_EQ(nut.first, tc.first);
        EXPECT_EQ(nut.last, tc.last);
        EXPECT_EQ(nut.prevTefLast, tc.last);
    }
}

// Each case runs one instruction on the exponent field (digits 2-0) of registers whose upper
// digits are A, B and C, so that a digit changed outside the field shows up.
struct OpCase {
    // One instruction, written with the x field. For the tests, which begin with a question mark,
    // the registers must come out as they went in and the answer is in the carry alone.
    const char* source;
    bool decimal;
    // Three digits, highest first. The runner puts eleven marker letters in front to fill the
    // fourteen digits of a register.
    const char *a, *b, *c;
    const char *expA, *expB, *expC;
    // Expected carry afterwards: the carry out of the field's top digit for sums, the borrow for
    // differences, the answer for tests, and false for clears, copies, exchanges and shifts.
    bool carry;
};

// Traced for 058 + 047 in decimal: 8 + 7 = 15 leaves 5 and carries, 5 + 4 + 1 = 10 leaves 0 and
// carries, and the top digit becomes 1, giving 105. In hex 8 + 7 is F with no carry, giving 09F.
// Negation subtracts from zero, so c=-c turns 250 into 750 with a borrow and sets no carry only
// for 000, while c=-c-1 borrows even for 000 and leaves 999.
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

// Runs the rows of opCases one at a time on a fresh processor, so no row depends on what an
// earlier one left in the registers or the mode.
TEST(NutArithmetic, OperationsOnTheExponentField) {
    for (const auto& tc : opCases) {
        SCOPED_TRACE(testing::Message() << tc.source << (tc.decimal ? " dec " : " hex ") << tc.a
                                        << " " << tc.b << " " << tc.c);
        Nut nut = nutFrom(std::string(" ") + tc.source);
        nut.decimal = tc.decimal;
        // Each register gets its own marker letter, so an exchange or copy that reaches past digit
        // 2 puts a foreign letter into the upper digits, and a carry leaving the field would
        // change digit 3.
        nut.a = reg(std::string("AAAAAAAAAAA") + tc.a);
        nut.b = reg(std::string("BBBBBBBBBBB") + tc.b);
        nut.c = reg(std::string("CCCCCCCCCCC") + tc.c);
        nut.carry = true; // must not leak into the operation
        step(nut);
        // The whole register is compared, not just the field, which is what makes the marker
        // letters count.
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
        // An assertion that ends the test, because the word is read by index just below.
        ASSERT_EQ(image.size(), 1u);
        // An arithmetic word is op * 32 + field * 4 + 2, so shifting out the low five bits leaves
        // the op. For a=a+b x the word is 9 * 32 + 1 * 4 + 2 = 294, and 294 >> 5 is 9. The index
        // stays below 32 because a word has ten bits.
        seen[image[0] >> 5] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 32);
}

// Adds 1 to the largest fourteen-digit number in each base, so the carry has to travel through
// every digit before it leaves the register.
TEST(NutArithmetic, WholeWordOverflowWrapsToZeroWithCarry) {
    for (const auto& [decimal, all] :
         {std::pair{true, "99999999999999"}, std::pair{false, "FFFFFFFFFFFFFF"}}) {
        SCOPED_TRACE(all);
        Nut nut = nutFrom(" a=a+b w");
        // The mode must match the string: the same sum on nines in hex would stop at the lowest
        // digit, since 9 + 1 is A there and carries nothing.
        nut.decimal = decimal;
        nut.a = reg(all);
        nut.b = reg("1");
        step(nut);
        EXPECT_EQ(hex(nut.a), "00000000000000");
        EXPECT_TRUE(nut.carry);
    }
}

// With p at 4 the field is the single digit 4, which holds 9. Adding 1 leaves 0 there and sets the
// carry flag, and digit 5 must stay 0 instead of taking the carry as it would in a wider field.
TEST(NutArithmetic, IncrementOnThePointerDigitCarriesOutOfThatDigitOnly) {
    Nut nut = nutFrom(" c=c+1 p");
    nut.decimal = true;
    nut.p = 4;
    nut.c = reg("00000000090000");
    step(nut);
    EXPECT_EQ(hex(nut.c), "00000000000000");
    EXPECT_TRUE(nut.carry);
}

// The same increment of 9 follows each mode instruction, and its result tells the modes apart: 10
// after dec and A after hex.
TEST(NutArithmetic, ModeInstructionsSwitchTheDigitArithmetic) {
    Nut nut = nutFrom(" dec\n a=a+1 x\n hex\n a=a+1 x");
    nut.a = reg("9");
    step(nut, 2);
    EXPECT_TRUE(nut.decimal);
    EXPECT_EQ(hex(nut.a), "00000000000010");
    // A is loaded again because the first increment left 10 in it. The program counter is left
    // alone, so the next two steps run the hex instruction and the second increment.
    nut.a = reg("9");
    step(nut, 2);
    EXPECT_FALSE(nut.decimal);
    EXPECT_EQ(hex(nut.a), "0000000000000A");
}

// A shift brings a zero in at one end of the field and drops the digit at the other, so in a
// one-digit field nothing survives. The F of digit 13 and the 7 of digit 2 must vanish and not
// turn up in a neighbouring digit.
TEST(NutArithmetic, ShiftOfAOneDigitFieldClearsIt) {
    Nut nut = nutFrom(" asl s\n csr xs");
    nut.a = reg("F0000000000000");
    nut.c = reg("00000000000700");
    step(nut, 2);
    EXPECT_EQ(hex(nut.a), "00000000000000");
    EXPECT_EQ(hex(nut.c), "00000000000000");
}

// The two shifts run one after the other on the same register, so the second starts from the
// result of the first. The right shift brings a zero in at digit 13 and drops the E from digit 0.
TEST(NutArithmetic, ShiftsMoveWholeWords) {
    Nut nut = nutFrom(" asr w\n asl m");
    nut.a = reg("123456789ABCDE");
    step(nut);
    EXPECT_EQ(hex(nut.a), "0123456789ABCD");
    // The field m covers digits 12 to 3, which now hold 123456789A. Shifting left drops the 1 and
    // brings in a zero at digit 3, giving 23456789A0, while the 0 in digit 13 and the BCD below
    // the field stay in place.
    step(nut);
    EXPECT_EQ(hex(nut.a), "023456789A0BCD");
}

// Fields that cross from digit 7 to digit 8, lie wholly above it or end on it, so that a carry,
// borrow or shift must pass between the two halves of a register or stop at the field's top.
struct WideCase {
    // Unlike the rows of opCases, these name their field themselves, either w or pq.
    const char* source;
    bool decimal;
    // The bounds of the field when it is pq. The rows with w ignore them and leave both at 0.
    int p, q;
    const char *a, *b, *c;
    // Written out to all fourteen digits, because they are compared as text with what hex returns,
    // whereas the inputs may be as short as "0".
    const char *expA, *expB, *expC;
    bool carry;
};

// In the row with pq from 8 to 10 the field holds 0F9 and gets 1 added in decimal: 9 + 1 leaves 0
// and carries, F + 1 is 16, which leaves 6 and carries, and the top digit becomes 1, so 160. In
// the ?a#c rows on digits 7 and 8, a difference in digits 13 and 0 must not set the carry, but 6
// against 7 in digit 8 must.
constexpr std::array wideCases = {
    WideCase{"a=a+b w", true, 0, 0, "00000099999999", "00000000000001", "0", "00000100000000",
             "00000000000001", "00000000000000", false},
    WideCase{"a=a-b w", true, 0, 0, "00000100000000", "00000000000001", "0", "00000099999999",
             "00000000000001", "00000000000000", false},
    WideCase{"a=a+b w", false, 0, 0, "000000FFFFFFFF", "00000000000001", "0", "00000100000000",
             "00000000000001", "00000000000000", false},
    WideCase{"a=a-b w", false, 0, 0, "00000000000000", "00000000000001", "0", "FFFFFFFFFFFFFF",
             "00000000000001", "00000000000000", true},
    WideCase{"a=a+b pq", true, 6, 9, "AAAA0999AAAAAA", "00000001000000", "0", "AAAA1000AAAAAA",
             "00000001000000", "00000000000000", false},
    WideCase{"a=a+b pq", true, 8, 13, "999999AAAAAAAA", "00000100000000", "0", "000000AAAAAAAA",
             "00000100000000", "00000000000000", true},
    WideCase{"a=a+b pq", true, 2, 7, "AAAAAA999999AA", "00000000000100", "0", "AAAAAA000000AA",
             "00000000000100", "00000000000000", true},
    WideCase{"a=a+b pq", true, 8, 10, "AAA0F9AAAAAAAA", "00000100000000", "0", "AAA160AAAAAAAA",
             "00000100000000", "00000000000000", false},
    WideCase{"a=a-b pq", true, 5, 10, "AAA100000AAAAA", "00000000100000", "0", "AAA099999AAAAA",
             "00000000100000", "00000000000000", false},
    WideCase{"c=-c-1 pq", true, 7, 8, "0", "0", "CCCCC00CCCCCCC", "00000000000000",
             "00000000000000", "CCCCC99CCCCCCC", true},
    WideCase{"?a<b w", true, 0, 0, "00000100000000", "00000099999999", "0", "00000100000000",
             "00000099999999", "00000000000000", false},
    WideCase{"?a<b w", true, 0, 0, "00000099999999", "00000100000000", "0", "00000099999999",
             "00000100000000", "00000000000000", true},
    WideCase{"?a#c pq", true, 7, 8, "12345678123456", "0", "02345678123450", "12345678123456",
             "00000000000000", "02345678123450", false},
    WideCase{"?a#c pq", true, 7, 8, "12345678123456", "0", "12345778123456", "12345678123456",
             "00000000000000", "12345778123456", true},
    WideCase{"?c#0 pq", true, 8, 8, "0", "0", "00000100000000", "00000000000000", "00000000000000",
             "00000100000000", true},
    WideCase{"bsr pq", true, 5, 10, "0", "AAA123456AAAAA", "0", "00000000000000", "AAA012345AAAAA",
             "00000000000000", false},
    WideCase{"asl pq", true, 5, 10, "AAA123456AAAAA", "0", "0", "AAA234560AAAAA", "00000000000000",
             "00000000000000", false},
    WideCase{"a<>c pq", true, 6, 9, "AAAA1234AAAAAA", "0", "CCCC5678CCCCCC", "AAAA5678AAAAAA",
             "00000000000000", "CCCC1234CCCCCC", false},
    WideCase{"b=0 pq", true, 7, 8, "0", "BBBBBBBBBBBBBB", "0", "00000000000000", "BBBBB00BBBBBBB",
             "00000000000000", false},
};

// Many rows fill the digits outside the field with letters, so a carry or shift that runs past the
// field's top shows in the full comparison of the three registers.
TEST(NutArithmetic, FieldsAcrossTheMiddleOfTheRegister) {
    for (const auto& tc : wideCases) {
        SCOPED_TRACE(testing::Message()
                     << tc.source << (tc.decimal ? " dec" : " hex") << " p " << tc.p << " q "
                     << tc.q << " a " << tc.a << " b " << tc.b << " c " << tc.c);
        Nut nut = nutFrom(std::string(" ") + tc.source);
        nut.decimal = tc.decimal;
        nut.p = tc.p;
        nut.q = tc.q;
        nut.a = reg(tc.a);
        nut.b = reg(tc.b);
        nut.c = reg(tc.c);
        step(nut);
        EXPECT_EQ(hex(nut.a), tc.expA);
        EXPECT_EQ(hex(nut.b), tc.expB);
        EXPECT_EQ(hex(nut.c), tc.expC);
        EXPECT_EQ(nut.carry, tc.carry);
    }
}

// Sums and differences worked digit by digit from the lowest digit of the field, as on paper;
// digits 10-15 count as their value in decimal too.
Nut::Register addOnPaper(Nut::Register x, const Nut::Register& y, int first, int last, bool decimal,
                         bool& carry) {
    // The base decides when a digit overflows. It does not limit the digits that may come in, so
    // in decimal a digit can still be as high as 15.
    const int base = decimal ? 10 : 16;
    for (int i = first; i <= last; ++i) {
        // The carry parameter goes both ways: on entry it is added into the lowest digit of the
        // field, and on return it holds what left the highest one. Callers therefore have to set
        // it first.
        const int sum = x[i] + y[i] + (carry ? 1 : 0);
        carry = sum >= base;
        // Only one base is taken off, however large the sum, and the mask then cuts the rest to
        // four bits. In decimal 15 + 15 + 1 = 31 carries 1 and leaves 21, which is stored as 5.
        x[i] = static_cast<uint8_t>((carry ? sum - base : sum) & 0xF);
    }
    return x;
}

Nut::Register subtractOnPaper(Nut::Register x, const Nut::Register& y, int first, int last,
                              bool decimal, bool& borrow) {
    const int base = decimal ? 10 : 16;
    for (int i = first; i <= last; ++i) {
        // The borrow is passed along like the carry in addOnPaper, in and out through the same
        // parameter.
        const int difference = x[i] - y[i] - (borrow ? 1 : 0);
        borrow = difference < 0;
        // Adding one base need not bring the difference above zero in decimal: 0 - 15 - 1 = -16
        // becomes -6, and its low four bits are 10. The mask gives that digit.
        x[i] = static_cast<uint8_t>((borrow ? difference + base : difference) & 0xF);
    }
    return x;
}

// Compares the processor with the two paper routines over the 105 fields with first not above
// last, with twelve trials for each field and four operations for each trial.
TEST(NutArithmetic, EveryFieldAddsAndSubtractsAsOnPaper) {
    // a=a+1 and a=a-1 bring a carry into the field's lowest digit; the others start without.
    Nut nut = nutFrom(" a=a+b pq\n a=a-b pq\n a=a+1 pq\n a=a-1 pq");
    // A fixed seed gives the same digits on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> anyDigit(0, 15);
    std::uniform_int_distribution<int> decimalDigit(0, 9);
    const Nut::Register noDigits{};
    for (int first = 0; first < Nut::wsize; ++first) {
        for (int last = first; last < Nut::wsize; ++last) {
            for (int trial = 0; trial < 12; ++trial) {
                // Even trials are decimal and odd ones hex, so each of the three kinds of digits
                // below is tried in both modes.
                const bool decimal = trial % 2 == 0;
                Nut::Register a{};
                Nut::Register b{};
                for (int i = 0; i < Nut::wsize; ++i) {
                    // Runs of nines and of F make carries travel the whole field.
                    const bool nines = trial >= 8;
                    // Trials 0 to 3 give A digits up to 9, trials 4 to 7 digits up to 15, and
                    // trials 8 to 11 the highest digit of the base throughout.
                    a[i] = static_cast<uint8_t>(nines       ? (decimal ? 9 : 15)
                                                : trial < 4 ? decimalDigit(random)
                                                            : anyDigit(random));
                    // In the last four trials B is all zeros for trials 8 and 9 and all ones for
                    // 10 and 11. In the others it takes digits up to 15 even in decimal.
                    b[i] = static_cast<uint8_t>(nines ? trial % 4 / 2 : anyDigit(random));
                }
                for (int op = 0; op < 4; ++op) {
                    SCOPED_TRACE(testing::Message() << "field " << first << ".." << last << " op "
                                                    << op << (decimal ? " dec" : " hex") << " a "
                                                    << hex(a) << " b " << hex(b));
                    const bool withOne = op >= 2;
                    // Adding 1 is worked as adding zero digits with a carry already waiting, and
                    // subtracting 1 likewise with a borrow. That puts the 1 into the field's
                    // lowest digit, wherever the field starts.
                    bool carry = withOne;
                    const Nut::Register& y = withOne ? noDigits : b;
                    const Nut::Register expected =
                        op % 2 == 0 ? addOnPaper(a, y, first, last, decimal, carry)
                                    : subtractOnPaper(a, y, first, last, decimal, carry);
                    // Each of the four instructions takes one word, so the operation number is
                    // also its address in the program.
                    nut.pc = static_cast<uint16_t>(op);
                    // Because first is never above last here, pq covers exactly these digits and
                    // does not run on to the top.
                    nut.p = first;
                    nut.q = last;
                    nut.decimal = decimal;
                    // Reloaded for every operation, since the one before has overwritten A.
                    nut.a = a;
                    nut.b = b;
                    step(nut);
                    // An assertion, so that one wrong digit ends the test with a single trace and
                    // not thousands of similar failures.
                    ASSERT_EQ(hex(nut.a), hex(expected));
                    ASSERT_EQ(nut.carry, carry);
                    ASSERT_EQ(nut.b, b);
                }
            }
        }
    }
}

// Registers can be set from outside to bytes above 15; arithmetic then works on the whole byte
// value of each digit and keeps four bits of the result, and moves keep the byte as it is.
TEST(NutArithmetic, DigitsAboveFifteenWorkOnTheirWholeValue) {
    struct Case {
        const char* source;
        bool decimal;
        // Digits 0 to 2 with the lowest first, the reverse of the register strings elsewhere.
        // Bytes are used because a hex string has no way to write a digit such as 0x1F.
        std::array<uint8_t, 3> a, b, c, expA, expC;
        bool carry;
    };
    // The values are chosen so that cutting a digit to four bits first would change the answer.
    // 0x20 + 5 = 37 carries in hex and leaves 5, where 0 + 5 would not carry. Likewise 0x30 in C
    // would compare equal to 0, and 0x80 would count as zero in ?c#0.
    static constexpr std::array cases = {
        // 0x1F + 1 = 32: carries in both modes, leaving (32 + 6) and 32 modulo 16.
        Case{"a=a+b x", true, {0x1F, 0, 0}, {1, 0, 0}, {}, {6, 1, 0}, {}, false},
        Case{"a=a+b x", false, {0x1F, 0, 0}, {1, 0, 0}, {}, {0, 1, 0}, {}, false},
        Case{"a=a+b x", false, {0, 0, 0x20}, {0, 0, 5}, {}, {0, 0, 5}, {}, true},
        // 15 - 0x10 is -1, so 5 - 0x10 + 1 borrows and leaves 5 + 10 in decimal.
        Case{"a=a-b x", true, {5, 1, 0}, {0x10, 0, 0}, {}, {15, 0, 0}, {}, false},
        Case{"a=a-b x", false, {5, 1, 0}, {0x10, 0, 0}, {}, {5, 0, 0}, {}, false},
        Case{"?a<c x", true, {0, 0, 0}, {}, {0, 0, 0x30}, {0, 0, 0}, {0, 0, 0x30}, true},
        Case{"a=c x",
             true,
             {},
             {},
             {0x7F, 0xFF, 0x10},
             {0x7F, 0xFF, 0x10},
             {0x7F, 0xFF, 0x10},
             false},
        Case{"?c#0 x", true, {}, {}, {0, 0x80, 0}, {}, {0, 0x80, 0}, true},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(testing::Message() << tc.source << (tc.decimal ? " dec" : " hex"));
        Nut nut = nutFrom(std::string(" ") + tc.source);
        nut.decimal = tc.decimal;
        // Fills only the three digits of the x field and leaves the rest of each register as the
        // new processor has it.
        std::copy(tc.a.begin(), tc.a.end(), nut.a.begin());
        std::copy(tc.b.begin(), tc.b.end(), nut.b.begin());
        std::copy(tc.c.begin(), tc.c.end(), nut.c.begin());
        step(nut);
        // The bytes themselves are compared, so that after a=c a digit of 0x7F must still be 0x7F
        // and not just F.
        EXPECT_TRUE(std::equal(tc.expA.begin(), tc.expA.end(), nut.a.begin()));
        EXPECT_TRUE(std::equal(tc.expC.begin(), tc.expC.end(), nut.c.begin()));
        EXPECT_EQ(nut.carry, tc.carry);
    }
}

} // namespace
} // namespace quillet::test
