// The special instructions: status bits, pointer, register moves, flags and undefined words.
#include "NutTestSupport.h"

#include <gtest/gtest.h>

namespace quillet::test {
namespace {

// For each of the fourteen bits, four instructions run one step at a time: set, test, clear, test.
// Expecting exactly 1 << bit after the set also shows that the other status bits start at 0 and
// stay there.
TEST(NutSpecial, StatusBitsSetTestAndClearOneBitEach) {
    for (int bit = 0; bit <= 13; ++bit) {
        SCOPED_TRACE(bit);
        const std::string n = std::to_string(bit);
        Nut nut = nutFrom(" sets " + n + "\n ?s " + n + "\n clrs " + n + "\n ?s " + n);
        step(nut);
        EXPECT_EQ(nut.s, 1u << bit);
        step(nut);
        EXPECT_TRUE(nut.carry);
        step(nut);
        EXPECT_EQ(nut.s, 0);
        step(nut);
        // The result of the test is the carry itself, so testing a cleared bit must actively leave
        // carry false.
        EXPECT_FALSE(nut.carry);
    }
}

// Only bits 0 to 7 are cleared, so 0x3FFF becomes 0x3F00.
TEST(NutSpecial, ClearStatusKeepsTheHighBits) {
    Nut nut = nutFrom(" clrst");
    nut.s = 0x3FFF;
    step(nut);
    EXPECT_EQ(nut.s, 0x3F00);
}

struct UndefinedCase {
    // A ten-bit instruction word. H is bits 6 to 9 and the group is bits 2 to 5, so 0x2B0 (10 1011
    // 0000) is H 10, group 12, with the low two bits 00.
    uint16_t word;
    const char* why;
};

constexpr std::array undefinedCases = {
    UndefinedCase{0x040, "group 0 other than 000"},
    UndefinedCase{0x3C0, "group 0, H 15"},
    UndefinedCase{0x1C4, "clear status, H 7"},
    UndefinedCase{0x1C8, "set status, H 7"},
    UndefinedCase{0x1CC, "test status, H 7"},
    UndefinedCase{0x1D4, "pointer test, H 7"},
    UndefinedCase{0x018, "group 6, H 0"},
    UndefinedCase{0x118, "group 6, H 4"},
    UndefinedCase{0x218, "group 6, H 8"},
    UndefinedCase{0x318, "group 6, H 12"},
    UndefinedCase{0x1DC, "pointer set, H 7"},
    UndefinedCase{0x024, "group 9"},
    UndefinedCase{0x3E4, "group 9, H 15"},
    UndefinedCase{0x1EC, "flag test, H 7"},
    UndefinedCase{0x3EC, "flag test, H 15"},
    UndefinedCase{0x1F0, "group 12, H 7"},
    UndefinedCase{0x2B0, "group 12, H 10"},
    UndefinedCase{0x3F0, "group 12, H 15"},
    UndefinedCase{0x034, "group 13"},
    UndefinedCase{0x3F4, "group 13, H 15"},
    UndefinedCase{0x1FC, "rotate, H 7"},
};

TEST(NutSpecial, UndefinedWordsAreCountedAndChangeNothingElse) {
    for (const auto& tc : undefinedCases) {
        SCOPED_TRACE(tc.why);
        // The word sits at 0x25 rather than 0, so lastBadPC is told apart from a field that was
        // never written. The number goes into the source in decimal.
        Nut nut = nutFrom(".org 0x25\n.word " + std::to_string(tc.word));
        nut.pc = 0x25;
        // Registers, pointers, stack and RAM address get distinctive nonzero values, so an
        // undefined word that clears or moves one of them is noticed.
        nut.a = reg("123");
        nut.c = reg("456789ABCDEF12");
        nut.g = {1, 2};
        nut.s = 0x0A5A;
        nut.p = 4;
        nut.q = 9;
        nut.stack = {5, 6, 7, 8};
        nut.ramAddr = 9;
        nut.fo = 0x33;
        // The copy must be taken after the setup and before the step, as it is the reference for
        // the comparisons below.
        const Nut before = nut;
        step(nut);
        EXPECT_EQ(nut.badOps, 1);
        EXPECT_EQ(nut.lastBadOp, tc.word);
        EXPECT_EQ(nut.lastBadPC, 0x25);
        // An undefined word still takes up one address, so execution goes on at the next word.
        EXPECT_EQ(nut.pc, 0x26);
        EXPECT_EQ(nut.a, before.a);
        EXPECT_EQ(nut.c, before.c);
        EXPECT_EQ(nut.g, before.g);
        EXPECT_EQ(nut.s, before.s);
        EXPECT_EQ(nut.p, before.p);
        EXPECT_EQ(nut.q, before.q);
        EXPECT_EQ(nut.stack, before.stack);
        EXPECT_EQ(nut.ramAddr, before.ramAddr);
        EXPECT_EQ(nut.fo, before.fo);
        // The word must not leave the processor waiting for a second word.
        EXPECT_EQ(nut.instState, Nut::InstState::norm);
        // Carry is checked against false, not against the copy: an undefined word ends with carry
        // clear like an ordinary instruction.
        EXPECT_FALSE(nut.carry);
    }
}

// The words lie at addresses 0, 1 and 2. The nop between the bad ones neither counts nor resets
// the count, and lastBadPC is the address of the bad word itself, not of the one after it.
TEST(NutSpecial, BadOpsAccumulateAndRememberTheLatest) {
    Nut nut = nutFrom(" .word 0x024\n nop\n .word 0x034");
    step(nut, 3);
    EXPECT_EQ(nut.badOps, 2);
    EXPECT_EQ(nut.lastBadOp, 0x034);
    EXPECT_EQ(nut.lastBadPC, 2);
}

TEST(NutSpecial, DefinedNeighboursOfUndefinedWordsAreNotCounted) {
    // H 15 of the rotate group is a no-operation, not an undefined word.
    Nut nut = nutFrom(" rcr 0\n .word 0x3FC\n clrst\n kbreset\n ?key\n pt-\n pt+");
    // One step for each of the seven source lines, so the last one is executed too.
    step(nut, 7);
    EXPECT_EQ(nut.badOps, 0);
}

// With P at 1, 7 goes to digit 1 and P drops to 0; 15 then goes to digit 0 and P wraps to 13.
// Digit 0 is the rightmost one in the hex text. After selq the constant 3 lands at Q, digit 6, and
// only Q moves, from 6 to 5.
TEST(NutSpecial, LoadConstantWritesAtThePointerAndMovesItDown) {
    Nut nut = nutFrom(" ldc 7\n ldc 15\n selq\n ldc 3");
    nut.p = 1;
    nut.q = 6;
    step(nut, 2);
    EXPECT_EQ(hex(nut.c), "0000000000007F");
    EXPECT_EQ(nut.p, 13);
    step(nut, 2);
    EXPECT_EQ(hex(nut.c), "0000000300007F");
    EXPECT_EQ(nut.q, 5);
    EXPECT_EQ(nut.p, 13);
}

// The before and after values belong to the selected pointer. Pointers run from 0 to 13, so pt+
// wraps 13 to 0 and pt- wraps 0 to 13. A wrap does not set carry; only a matching ?pt does.
struct PointerCase {
    const char* source;
    int before;
    int after;
    bool carry;
};

constexpr std::array pointerCases = {
    PointerCase{"pt=0", 5, 0, false},    PointerCase{"pt=13", 5, 13, false},
    PointerCase{"pt=7", 0, 7, false},    PointerCase{"pt+", 13, 0, false},
    PointerCase{"pt+", 4, 5, false},     PointerCase{"pt-", 0, 13, false},
    PointerCase{"pt-", 4, 3, false},     PointerCase{"?pt 6", 6, 6, true},
    PointerCase{"?pt 6", 7, 7, false},   PointerCase{"?pt 0", 0, 0, true},
    PointerCase{"?pt 13", 13, 13, true},
};

TEST(NutSpecial, PointerInstructionsActOnTheSelectedPointer) {
    for (const auto& tc : pointerCases) {
        // Each row runs once with P selected and once with Q. The other pointer holds 9, a value
        // no row uses, so acting on the wrong pointer shows.
        for (const bool qSel : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << tc.source << " from " << tc.before << " qSel " << qSel);
            Nut nut = nutFrom(std::string(" ") + tc.source);
            nut.qSel = qSel;
            (qSel ? nut.q : nut.p) = tc.before;
            (qSel ? nut.p : nut.q) = 9;
            step(nut);
            EXPECT_EQ(qSel ? nut.q : nut.p, tc.after);
            EXPECT_EQ(qSel ? nut.p : nut.q, 9);
            EXPECT_EQ(nut.carry, tc.carry);
        }
    }
}

// Both pointers start at 3, so the first comparison sets carry. After selp, pt=4 must change P and
// not Q, which makes the second comparison fail and clear carry.
TEST(NutSpecial, PointerSelectionAndComparison) {
    Nut nut = nutFrom(" selq\n ?p=q\n selp\n pt=4\n ?p=q");
    nut.p = 3;
    nut.q = 3;
    step(nut, 2);
    EXPECT_TRUE(nut.qSel);
    EXPECT_TRUE(nut.carry);
    step(nut, 3);
    EXPECT_FALSE(nut.qSel);
    EXPECT_EQ(nut.p, 4);
    EXPECT_FALSE(nut.carry);
}

// G's element 0 pairs with the digit at the pointer and element 1 with the digit above it: pointer
// 5 on DCBA9876543210 gives {5, 6}. At pointer 13 there is no digit above, so G's element 1 reads
// as 0 and is not written to C. Only the low four bits of an element reach C: {0xFF, 0x1A} at
// pointer 0 gives the digits AF.
struct GCase {
    const char* source;
    int pointer;
    std::array<uint8_t, 2> g;
    const char* c;
    std::array<uint8_t, 2> expG;
    const char* expC;
};

// C's digits all differ, and where G should get 0 none of them is 0, so taking any digit but the
// right one shows.
constexpr std::array gCases = {
    GCase{"g=c", 5, {0xE, 0xF}, "DCBA9876543210", {5, 6}, "DCBA9876543210"},
    GCase{"g=c", 13, {1, 1}, "FEDCBA98765432", {0xF, 0}, "FEDCBA98765432"},
    GCase{"c=g", 5, {6, 7}, "00000000000000", {6, 7}, "00000007600000"},
    GCase{"c=g", 13, {6, 7}, "00000000000000", {6, 7}, "60000000000000"},
    GCase{"c<>g", 5, {6, 7}, "00000002100000", {1, 2}, "00000007600000"},
    GCase{"c<>g", 13, {1, 1}, "FEDCBA98765432", {0xF, 0}, "1EDCBA98765432"},
    GCase{"c=g", 0, {0xFF, 0x1A}, "00000000000000", {0xFF, 0x1A}, "000000000000AF"},
};

TEST(NutSpecial, GMovesTwoDigitsAtThePointer) {
    for (const auto& tc : gCases) {
        SCOPED_TRACE(testing::Message() << tc.source << " pointer " << tc.pointer);
        Nut nut = nutFrom(std::string(" ") + tc.source);
        nut.p = tc.pointer;
        nut.g = tc.g;
        nut.c = reg(tc.c);
        step(nut);
        EXPECT_EQ(nut.g, tc.expG);
        EXPECT_EQ(hex(nut.c), tc.expC);
    }
}

TEST(NutSpecial, WholeRegisterMovesWithMAndN) {
    const auto x = reg("0123456789ABCD");
    const auto y = reg("FEDCBA98765432");
    // C is cleared between each store and recall, so a recall that does nothing cannot pass.
    Nut nut = nutFrom(" m=c\n c=0 w\n c=m\n n=c\n c=0 w\n c=n\n c<>m\n c<>n");
    nut.c = x;
    step(nut, 3);
    EXPECT_EQ(nut.m, x);
    EXPECT_EQ(nut.c, x);
    step(nut, 3);
    EXPECT_EQ(nut.n, x);
    EXPECT_EQ(nut.c, x);
    // M still equals C here, so it gets another value to make the exchange visible. The same holds
    // for N below.
    nut.m = y;
    step(nut);
    EXPECT_EQ(nut.c, y);
    EXPECT_EQ(nut.m, x);
    nut.n = reg("5");
    step(nut);
    EXPECT_EQ(nut.c, reg("5"));
    EXPECT_EQ(nut.n, y);
}

// The status byte pairs with FO or with C's digits 1 and 0. The upper bits of S and the other
// twelve digits of C stay: s=f with S 0x12A5 and FO 0x3C gives 0x123C.
struct FlagCase {
    const char* source;
    uint16_t s;
    uint8_t fo;
    const char* c;
    uint16_t expS;
    uint8_t expFo;
    const char* expC;
};

constexpr std::array flagCases = {
    FlagCase{"f=s", 0x12A5, 0x00, "0", 0x12A5, 0xA5, "0"},
    FlagCase{"s=f", 0x12A5, 0x3C, "0", 0x123C, 0x3C, "0"},
    FlagCase{"f<>s", 0x12A5, 0x3C, "0", 0x123C, 0xA5, "0"},
    FlagCase{"s=c", 0x1200, 0x00, "FFFFFFFFFFFF96", 0x1296, 0x00, "FFFFFFFFFFFF96"},
    FlagCase{"c=s", 0x12A5, 0x00, "FFFFFFFFFFFFFF", 0x12A5, 0x00, "FFFFFFFFFFFFA5"},
    FlagCase{"c<>s", 0x12A5, 0x00, "00000000000096", 0x1296, 0x00, "000000000000A5"},
};

TEST(NutSpecial, FlagRegisterAndStatusMovesUseTheLowByte) {
    for (const auto& tc : flagCases) {
        SCOPED_TRACE(tc.source);
        Nut nut = nutFrom(std::string(" ") + tc.source);
        nut.s = tc.s;
        nut.fo = tc.fo;
        nut.c = reg(tc.c);
        step(nut);
        EXPECT_EQ(nut.s, tc.expS);
        EXPECT_EQ(nut.fo, tc.expFo);
        // The expected text goes through reg and hex as well, so a short "0" compares as fourteen
        // digits.
        EXPECT_EQ(hex(nut.c), hex(reg(tc.expC)));
    }
}

TEST(NutSpecial, ExternalFlagTestReadsTheMappedBit) {
    for (int bit = 0; bit <= 13; ++bit) {
        SCOPED_TRACE(bit);
        Nut nut = nutFrom(" ?ext " + std::to_string(bit) + "\n ?ext " + std::to_string(bit));
        nut.extFlag = static_cast<uint16_t>(1u << bit);
        step(nut);
        EXPECT_TRUE(nut.carry);
        // The other bits are all set now, so carry can only come out false if the test looks at
        // its own bit alone.
        nut.extFlag = static_cast<uint16_t>(~(1u << bit));
        step(nut);
        EXPECT_FALSE(nut.carry);
    }
}

// Every digit of the start value equals its own index, which makes the source of each result digit
// readable. Rotating by 1 turns DCBA9876543210 into 0DCBA987654321: digit 0 comes round to digit
// 13.
TEST(NutSpecial, RotateCRight) {
    for (const int k : {0, 1, 5, 13}) {
        SCOPED_TRACE(k);
        Nut nut = nutFrom(" rcr " + std::to_string(k));
        const auto old = reg("DCBA9876543210");
        nut.c = old;
        step(nut);
        for (int i = 0; i < Nut::wsize; ++i) {
            EXPECT_EQ(nut.c[i], old[(i + k) % Nut::wsize]) << "digit " << i;
        }
    }
}

// M is filled as well, to show that clrabc stops at A, B and C. Key code 0x87 then lands in C's
// digits 4 and 3, high half first.
TEST(NutSpecial, ClearAbcLowBatteryAndKeyCode) {
    Nut nut = nutFrom(" clrabc\n ?lowbat\n c=key");
    nut.a = nut.b = nut.c = nut.m = reg("FFFFFFFFFFFFFF");
    nut.keyBuf = 0x87;
    step(nut, 2);
    EXPECT_EQ(hex(nut.a), "00000000000000");
    EXPECT_EQ(hex(nut.b), "00000000000000");
    EXPECT_EQ(hex(nut.c), "00000000000000");
    EXPECT_EQ(hex(nut.m), "FFFFFFFFFFFFFF");
    EXPECT_FALSE(nut.carry);
    step(nut);
    EXPECT_EQ(hex(nut.c), "00000000087000");
}

TEST(NutSpecial, OrAndAndCombineEveryDigit) {
    // The nop clears carry before the OR. With carry set, the OR could also copy digit 0 into
    // digit 13 of C and A, the rule tested further down.
    Nut nut = nutFrom(" nop\n c=c|a\n c=c&a");
    nut.a = reg("0123456789ABCD");
    nut.c = reg("11111111111111");
    step(nut, 2);
    EXPECT_EQ(hex(nut.c), "1133557799BBDD");
    nut.c = reg("FFFF0000FFFF0F");
    step(nut);
    EXPECT_EQ(hex(nut.c), "0123000089AB0D");
    EXPECT_EQ(hex(nut.a), "0123456789ABCD");
}

// The steps field must equal the number of instructions in source. A is expected too, because the
// carry rule can change its top digit.
struct CarryOverCase {
    const char* source;
    int steps;
    const char* expC;
    const char* expA;
};

// The OR and AND words copy the new C[0] into C[13] and A[13] when the previous instruction left
// a carry and the last arithmetic instruction's field ended at digit 13. Decimal mode, C starts
// as fourteen 9s and A as A0000000000005.
constexpr std::array carryOverCases = {
    CarryOverCase{" c=c+1 w\n c=c|a", 2, "50000000000005", "50000000000005"},
    CarryOverCase{" c=c+1 w\n c=c&a", 2, "00000000000000", "00000000000005"},
    CarryOverCase{" c=c+1 s\n c=c|a", 2, "D999999999999D", "D0000000000005"},
    CarryOverCase{" c=c+1 m\n c=c|a", 2, "B000000000099D", "A0000000000005"},
    CarryOverCase{" c=0 w\n c=c|a", 2, "A0000000000005", "A0000000000005"},
    CarryOverCase{" c=c+1 w\n nop\n c=c|a", 3, "A0000000000005", "A0000000000005"},
    CarryOverCase{" c=0 w\n sets 3\n ?s 3\n c=c|a", 4, "50000000000005", "50000000000005"},
};

// Example: c=c+1 w turns the 9s into 0s with carry, the OR gives A0000000000005, and digit 0, a 5,
// then replaces digit 13 in C and A. With field m, which ends at digit 12, nothing is copied. In
// the last row the carry comes from ?s while the field is still that of c=0 w.
TEST(NutSpecial, OrAndCarryOverRule) {
    for (const auto& tc : carryOverCases) {
        SCOPED_TRACE(tc.source);
        Nut nut = nutFrom(tc.source);
        // Decimal mode is needed for the carry: in hexadecimal, 9 + 1 would give A without one.
        nut.decimal = true;
        nut.c = reg("99999999999999");
        nut.a = reg("A0000000000005");
        step(nut, tc.steps);
        EXPECT_EQ(hex(nut.c), tc.expC);
        EXPECT_EQ(hex(nut.a), tc.expA);
    }
}

} // namespace
} // namespace quillet::test
