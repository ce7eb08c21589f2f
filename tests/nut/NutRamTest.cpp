// RAM select, write and read, the registers that are not memory, and register 25's wiring.
#include "NutTestSupport.h"

#include <gtest/gtest.h>

namespace quillet::test {
namespace {

// Fourteen digits, all different and none zero, so a moved, lost or cleared digit shows in the
// comparison.
constexpr const char* pattern = "123456789ABCDE";

// Selects the register given in C[1..0], writes the pattern from M, clears C and reads back.
constexpr const char* writeAndRead = R"(
        ramsel
        c=m
        wrram
        c=0 w
        rdram
)";

struct RegisterCase {
    int ramSize;
    int address;
    // When false, both the value read back and the storage itself must be zero.
    bool stored;
};

// The addresses sit beside the edges where registers begin or end, such as 7, 8 and 9, or 223 and
// 224 with a RAM size of 40.
constexpr std::array registerCases = {
    RegisterCase{40, 0, true},    RegisterCase{40, 7, true},    RegisterCase{40, 8, false},
    RegisterCase{40, 9, true},    RegisterCase{40, 10, true},   RegisterCase{40, 11, false},
    RegisterCase{40, 24, false},  RegisterCase{40, 223, false}, RegisterCase{40, 224, true},
    RegisterCase{40, 255, true},  RegisterCase{80, 8, false},   RegisterCase{80, 11, true},
    RegisterCase{80, 24, false},  RegisterCase{80, 26, true},   RegisterCase{80, 27, false},
    RegisterCase{80, 191, false}, RegisterCase{80, 192, true},
};

TEST(NutRam, WriteAndReadBackByAddress) {
    for (const auto& tc : registerCases) {
        SCOPED_TRACE(testing::Message() << "ramSize " << tc.ramSize << " register " << tc.address);
        Nut nut = nutFrom(writeAndRead, tc.ramSize);
        // The address is split over two digits: 224 is 0xE0, so C[1] gets 14 and C[0] gets 0.
        nut.c[1] = static_cast<uint8_t>(tc.address >> 4);
        nut.c[0] = static_cast<uint8_t>(tc.address & 0xF);
        nut.m = reg(pattern);
        // Runs ramsel alone, because the next instruction overwrites the address in C. The address
        // is taken even where no register exists.
        step(nut);
        EXPECT_EQ(nut.ramAddr, tc.address);
        step(nut, 4);
        EXPECT_EQ(hex(nut.c), tc.stored ? pattern : "00000000000000");
        // Looking at the storage directly tells a dropped write from a read that merely gives
        // zero.
        EXPECT_EQ(hex(nut.ram[tc.address]), tc.stored ? pattern : "00000000000000");
    }
}

TEST(NutRam, RegisterEightReadsZeroEvenWhenItHoldsData) {
    Nut nut = nutFrom(" rdreg 8");
    // Filled directly, because a write instruction would not store anything in register 8.
    nut.ram[8] = reg(pattern);
    nut.c = reg("FFFFFFFFFFFFFF");
    step(nut);
    EXPECT_EQ(hex(nut.c), "00000000000000");
    EXPECT_EQ(nut.ramAddr, 8);
}

TEST(NutRam, RegisterNumberInstructionsSetTheLowFourAddressBits) {
    Nut nut = nutFrom(" wrreg 3\n rdreg 5\n rdram\n rdreg 15", 40);
    // Only the low digit of this address changes: 0xE7 becomes 0xE3, then 0xE5, and finally 0xEF.
    nut.ramAddr = 0xE7;
    nut.c = reg(pattern);
    nut.ram[0xE5] = reg("55");
    step(nut);
    EXPECT_EQ(nut.ramAddr, 0xE3);
    EXPECT_EQ(hex(nut.ram[0xE3]), pattern);
    step(nut);
    EXPECT_EQ(nut.ramAddr, 0xE5);
    EXPECT_EQ(hex(nut.c), "00000000000055");
    // C is changed so that the 55 expected after rdram has to come from RAM.
    nut.c = reg("1");
    step(nut); // rdram keeps the address
    EXPECT_EQ(nut.ramAddr, 0xE5);
    EXPECT_EQ(hex(nut.c), "00000000000055");
    step(nut);
    EXPECT_EQ(nut.ramAddr, 0xEF);
}

struct ReshapeCase {
    const char* stored;
    const char* read;
};

// Register 25 doubles bit 0 into bit 1 (and bit 2 into bit 3) of digit 0, and bit 0 into bit 1
// of digit 1; the other digits read as stored.
constexpr std::array reshapeCases = {
    ReshapeCase{"5", "F"},
    ReshapeCase{"A", "0"},
    ReshapeCase{"1", "3"},
    ReshapeCase{"4", "C"},
    ReshapeCase{"10", "30"},
    ReshapeCase{"20", "00"},
    ReshapeCase{"D0", "F0"},
    ReshapeCase{"F0", "F0"},
    ReshapeCase{"E0", "C0"},
    ReshapeCase{"FFFFF", "FFFFF"},
    ReshapeCase{"ABCDE00", "ABCDE00"},
};

TEST(NutRam, RegisterTwentyFiveReadsWithTheLowDigitsReshaped) {
    for (const auto& tc : reshapeCases) {
        SCOPED_TRACE(tc.stored);
        Nut nut = nutFrom(" rdreg 9\n ", 80);
        // With 9 as the low digit this gives 0x19, which is register 25.
        nut.ramAddr = 0x10;
        nut.ram[25] = reg(tc.stored);
        step(nut);
        EXPECT_EQ(hex(nut.c), hex(reg(tc.read)));
        // The reshaping belongs to the read, so the stored digits must stay as they were.
        EXPECT_EQ(hex(nut.ram[25]), hex(reg(tc.stored)));
    }
}

TEST(NutRam, RegisterTwentyFiveIsAbsentOnTheSmallModel) {
    Nut nut = nutFrom(" wrreg 9\n rdreg 9", 40);
    nut.ramAddr = 0x10;
    nut.c = reg("5");
    // C still holds 5 after the write, so the zeros below come from the read.
    step(nut, 2);
    EXPECT_EQ(hex(nut.c), "00000000000000");
    EXPECT_EQ(hex(nut.ram[25]), "00000000000000");
}

TEST(NutRam, OutOfRangeStoredBytesEnterCAsFourBitDigits) {
    // RAM bytes and G entries restored from a snapshot are not range-checked.
    Nut nut = nutFrom(" rdreg 1\n ramsel\n c=g");
    nut.ram[1].fill(0xFF);
    nut.ram[1][1] = 0x2F;
    nut.g = {0x31, 0xF0};
    step(nut);
    // The upper four bits are dropped on the way into C: 0x2F enters as F.
    EXPECT_EQ(hex(nut.c), "FFFFFFFFFFFFFF");
    step(nut);
    EXPECT_EQ(nut.ramAddr, 0xFF);
    step(nut);
    EXPECT_EQ(hex(nut.c), "FFFFFFFFFFFF01");
    EXPECT_EQ(nut.g, (std::array<uint8_t, 2>{0x31, 0xF0}));
}

} // namespace
} // namespace quillet::test
