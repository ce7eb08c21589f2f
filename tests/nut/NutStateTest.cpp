// Construction, RAM layout and power-on reset of the processor.
#include "NutTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace quillet::test {
namespace {

// ROM words are cut to ten bits on construction, so 0xFFFF is kept as 0x3FF and 0x1234 as 0x234.
TEST(NutState, ConstructionStartsAwakeWithCarryAndDisplayOff) {
    const Nut nut({0x3FF, 0xFFFF, 0x1234}, 80);
    EXPECT_TRUE(nut.carry);
    EXPECT_TRUE(nut.awake);
    EXPECT_FALSE(nut.displayEnable);
    EXPECT_FALSE(nut.displayBlink);
    EXPECT_EQ(nut.pc, 0);
    EXPECT_EQ(nut.instState, Nut::InstState::norm);
    EXPECT_EQ(nut.kbState, Nut::KeyboardState::idle);
    EXPECT_EQ(nut.rom(), (std::vector<uint16_t>{0x3FF, 0x3FF, 0x234}));
}

// The rows probe both sides of each edge. Size 40 gives registers 0 to 10 and 224 to 255; size 80
// gives 0 to 26 and 192 to 255. Sizes 0, 1000 and -5 check that unusual values are accepted by the
// constructor.
struct RamCase {
    int ramSize;
    int address;
    bool exists;
};

constexpr std::array ramCases = {
    RamCase{40, 0, true},     RamCase{40, 8, true},    RamCase{40, 10, true},
    RamCase{40, 11, false},   RamCase{40, 26, false},  RamCase{40, 223, false},
    RamCase{40, 224, true},   RamCase{40, 255, true},  RamCase{80, 10, true},
    RamCase{80, 11, true},    RamCase{80, 25, true},   RamCase{80, 26, true},
    RamCase{80, 27, false},   RamCase{80, 191, false}, RamCase{80, 192, true},
    RamCase{80, 255, true},   RamCase{0, 10, true},    RamCase{0, 255, false},
    RamCase{1000, 100, true}, RamCase{-5, 200, false},
};

TEST(NutState, RamExistsFollowsRamSize) {
    for (const auto& tc : ramCases) {
        SCOPED_TRACE(testing::Message() << "ramSize " << tc.ramSize << " address " << tc.address);
        const Nut nut({}, tc.ramSize);
        EXPECT_EQ(nut.ramExists()[tc.address], tc.exists);
    }
}

TEST(NutState, RamSizeCountsTheDisplayRegistersTwice) {
    // Eleven low registers always exist though the size counts only eight of them.
    for (const auto& [size, count] : {std::pair{40, 43}, std::pair{80, 91}}) {
        SCOPED_TRACE(size);
        const Nut nut({}, size);
        // For size 40 this is 11 low plus 32 high registers, 43 in all; for size 80 it is 27 plus
        // 64, which makes 91.
        EXPECT_EQ(std::count(nut.ramExists().begin(), nut.ramExists().end(), true), count);
    }
}

// Every field is first moved away from the value reset gives it, so a field that reset forgets
// fails the first group of checks, and one that it clears by mistake fails the second.
TEST(NutState, ResetClearsWorkingStateAndKeepsMemory) {
    Nut nut({}, 80);
    nut.a = nut.b = nut.c = nut.m = nut.n = reg("12345678901234");
    nut.g = {3, 4};
    nut.p = 5;
    nut.q = 6;
    nut.qSel = true;
    nut.s = 0x2FFF;
    nut.fo = 0x5A;
    nut.decimal = true;
    nut.carry = false;
    nut.pc = 0x1234;
    nut.stack = {1, 2, 3, 4};
    nut.ramAddr = 0x21;
    // Register 200 exists at size 80, where the high block starts at 192.
    nut.ram[200] = reg("FF");
    nut.awake = false;
    nut.kbState = Nut::KeyboardState::waitCyc;
    nut.keyBuf = 0x87;
    nut.displayEnable = true;
    nut.displayBlink = true;
    // Reset must also abandon an instruction that is still waiting for its second word.
    nut.instState = Nut::InstState::ldi;

    nut.reset();

    for (const auto* r : {&nut.a, &nut.b, &nut.c, &nut.m, &nut.n}) {
        EXPECT_EQ(hex(*r), "00000000000000");
    }
    EXPECT_EQ(nut.s, 0);
    EXPECT_EQ(nut.p, 0);
    EXPECT_EQ(nut.q, 0);
    EXPECT_FALSE(nut.qSel);
    EXPECT_EQ(nut.pc, 0);
    EXPECT_EQ(nut.instState, Nut::InstState::norm);
    // Carry comes out set, not cleared, the same as after construction.
    EXPECT_TRUE(nut.carry);
    EXPECT_TRUE(nut.awake);
    EXPECT_EQ(nut.kbState, Nut::KeyboardState::idle);
    EXPECT_FALSE(nut.displayEnable);
    EXPECT_FALSE(nut.displayBlink);

    // From here on the values must survive the reset: G, FO, the arithmetic mode, the return
    // stack, the RAM address, RAM and the key buffer.
    EXPECT_EQ(nut.g, (std::array<uint8_t, 2>{3, 4}));
    EXPECT_EQ(nut.fo, 0x5A);
    EXPECT_TRUE(nut.decimal);
    EXPECT_EQ(nut.stack, (std::array<uint16_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(nut.ramAddr, 0x21);
    EXPECT_EQ(hex(nut.ram[200]), "000000000000FF");
    EXPECT_EQ(nut.keyBuf, 0x87);
}

// The range runs one below zero and past both enums. Raw 4 separates them: it is a valid keyboard
// state but not an instruction state.
TEST(NutState, RawValuesAboveTheRangeGiveNothing) {
    for (int raw = -1; raw <= 5; ++raw) {
        SCOPED_TRACE(raw);
        const auto inst = Nut::instStateFromRaw(raw);
        const auto kbd = Nut::keyboardStateFromRaw(raw);
        EXPECT_EQ(inst.has_value(), raw >= 0 && raw <= 3);
        EXPECT_EQ(kbd.has_value(), raw >= 0 && raw <= 4);
        // A failed EXPECT does not end the test, so the optional is checked before it is read.
        if (inst) {
            EXPECT_EQ(static_cast<int>(*inst), raw);
        }
        if (kbd) {
            EXPECT_EQ(static_cast<int>(*kbd), raw);
        }
    }
}

} // namespace
} // namespace quillet::test
