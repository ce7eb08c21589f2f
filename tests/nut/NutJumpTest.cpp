// The fetch loop, short and long jumps, calls and returns, and the two-word literal forms.
#include "NutTestSupport.h"

#include <gtest/gtest.h>

namespace quillet::test {
namespace {

// Both mnemonics appear with both carries, so a jump that ignores the condition or inverts it
// fails on some row.
struct ShortJumpCase {
    const char* mnemonic;
    bool carryBefore;
    bool taken;
};

constexpr std::array shortJumpCases = {
    ShortJumpCase{"jnc", false, true},
    ShortJumpCase{"jnc", true, false},
    ShortJumpCase{"jc", true, true},
    ShortJumpCase{"jc", false, false},
};

TEST(NutJump, ShortJumpTestsTheCarryOfThePreviousInstruction) {
    for (const auto& tc : shortJumpCases) {
        SCOPED_TRACE(testing::Message() << tc.mnemonic << " carry " << tc.carryBefore);
        Nut nut =
            nutFrom(std::string(".org 0x10\n") + tc.mnemonic + " there\n.org 0x20\nthere:\n nop");
        nut.pc = 0x10;
        nut.carry = tc.carryBefore;
        step(nut);
        // A taken jump goes from 0x10 to 0x20; an untaken one merely passes its single word and
        // stops at 0x11.
        EXPECT_EQ(nut.pc, tc.taken ? 0x20 : 0x11);
        // The carry is clear after the step whether or not the jump was taken, so a condition
        // lasts for just the next instruction.
        EXPECT_FALSE(nut.carry);
    }
}

// The range counts from the address of the jump itself and is lopsided: 0x100 - 64 is 0xC0 and
// 0x100 + 63 is 0x13F.
TEST(NutJump, ShortJumpReachesBothEndsOfItsRange) {
    Nut back = nutFrom(".org 0xC0\nlow: nop\n.org 0x100\n jnc low");
    back.pc = 0x100;
    back.carry = false;
    step(back);
    EXPECT_EQ(back.pc, 0xC0);

    Nut ahead = nutFrom(".org 0x100\n jnc high\n.org 0x13F\nhigh: nop");
    ahead.pc = 0x100;
    ahead.carry = false;
    step(ahead);
    EXPECT_EQ(ahead.pc, 0x13F);
}

TEST(NutJump, ShortJumpOffsetsAreRawSevenBitFields) {
    // Offset field 64 is -64, 63 is +63; both words at address 100 (hex) with W[2] = 0.
    for (const auto& [field, target] : {std::pair{64, 0xC0}, std::pair{63, 0x13F}}) {
        SCOPED_TRACE(field);
        // Building the word by hand keeps the assembler's own offset arithmetic out of the test:
        // 64 << 3 | 3 is 0x203 and 63 << 3 | 3 is 0x1FB.
        Nut nut = nutFrom(".org 0x100\n.word " + std::to_string(field << 3 | 3));
        nut.pc = 0x100;
        nut.carry = false;
        step(nut);
        EXPECT_EQ(nut.pc, target);
    }
}

TEST(NutJump, ShortJumpWrapsAroundAddressZero) {
    // The seven offset bits of 0x3FB are all ones, which reads as -1, so 0 - 1 has to wrap within
    // sixteen bits.
    Nut nut({0x3FB}, 40); // offset -1 from address 0, taken on no carry
    nut.carry = false;
    step(nut);
    EXPECT_EQ(nut.pc, 0xFFFF);
}

struct LongCase {
    const char* mnemonic;
    bool carryBefore;
    bool taken;
    // Separates rows that must push a return address when taken from gotos, which must leave the
    // stack alone.
    bool isCall;
};

constexpr std::array longCases = {
    LongCase{"goc", true, true, false},    LongCase{"goc", false, false, false},
    LongCase{"gonc", false, true, false},  LongCase{"gonc", true, false, false},
    LongCase{"callc", true, true, true},   LongCase{"callc", false, false, true},
    LongCase{"callnc", false, true, true}, LongCase{"callnc", true, false, true},
};

// The taken goc and callc cases show that the condition is the carry seen by the first word: the
// fetch of the second word has cleared it again.
TEST(NutJump, LongJumpsAndCallsCompleteInOneStep) {
    for (const auto& tc : longCases) {
        SCOPED_TRACE(testing::Message() << tc.mnemonic << " carry " << tc.carryBefore);
        Nut nut =
            nutFrom(std::string(".org 0x40\n") + tc.mnemonic + " far\n.org 0x1234\nfar: a=a+1 w");
        nut.pc = 0x40;
        nut.carry = tc.carryBefore;
        step(nut);
        // Being back in norm proves that the step consumed both words and did not stop between
        // them.
        EXPECT_EQ(nut.instState, Nut::InstState::norm);
        EXPECT_EQ(nut.pc, tc.taken ? 0x1234 : 0x42);
        // The return address is 0x42, past the two words at 0x40 and 0x41. An untaken call pushes
        // nothing, so the slot keeps its initial zero.
        EXPECT_EQ(nut.stack[0], tc.taken && tc.isCall ? 0x42 : 0);
        EXPECT_FALSE(nut.carry);
    }
}

TEST(NutJump, CallAndReturn) {
    Nut nut = nutFrom(R"(
        nop
        call sub
        c=c+1 w
    sub:
        a=a+1 w
        rtn
    )");
    // The nop is at 0, the call fills 1 and 2, the instruction after it is at 3 and sub starts at
    // 4. Two steps therefore end at 4 with 3 on the stack.
    step(nut, 2);
    EXPECT_EQ(nut.pc, 4);
    EXPECT_EQ(nut.stack[0], 3);
    step(nut, 2);
    EXPECT_EQ(nut.pc, 3);
    EXPECT_EQ(nut.stack, (std::array<uint16_t, 4>{}));
    EXPECT_EQ(hex(nut.a), "00000000000001");
}

TEST(NutJump, CallIntoEmptyRomReturnsAtOnce) {
    // The target holds word 0 in one case and lies beyond the image in the other.
    for (const char* source : {" nop\n call empty\n.org 0x30\nempty: nop\n nop\n a=a+1 w",
                               " nop\n call beyond\n.org 0x30\nbeyond:"}) {
        SCOPED_TRACE(source);
        Nut nut = nutFrom(source);
        // Four distinct entries make the push visible even though it is undone: pushing 3 drops
        // the 4, and the immediate return pops the 3 and leaves zero at the bottom.
        nut.stack = {1, 2, 3, 4};
        step(nut, 2);
        EXPECT_EQ(nut.pc, 3);
        EXPECT_EQ(nut.stack, (std::array<uint16_t, 4>{1, 2, 3, 0}));
    }
}

TEST(NutJump, StackLosesTheOldestEntryAndInventsZeros) {
    // The subroutine begins with a real instruction because a call to a word of zero would return
    // at once and undo the push under test. Here the target and the return address are both 3.
    Nut nut = nutFrom(" nop\n call sub\nsub: a=a+1 w\n pop\n pop");
    nut.stack = {0x11, 0x22, 0x33, 0x44};
    step(nut, 2);
    EXPECT_EQ(nut.stack, (std::array<uint16_t, 4>{3, 0x11, 0x22, 0x33}));
    step(nut, 2);
    // After the increment at 3 and the pop at 4, pc is simply 5: pop discards the top entry
    // without jumping to it.
    EXPECT_EQ(nut.pc, 5);
    EXPECT_EQ(nut.stack, (std::array<uint16_t, 4>{0x11, 0x22, 0x33, 0}));
    step(nut);
    EXPECT_EQ(nut.stack, (std::array<uint16_t, 4>{0x22, 0x33, 0, 0}));
}

TEST(NutJump, ReturnOnAnEmptyStackGoesToZero) {
    Nut nut = nutFrom(".org 0x50\n rtn");
    // Starting away from zero ensures that a final pc of 0 comes from the return and not from the
    // initial state.
    nut.pc = 0x50;
    step(nut);
    EXPECT_EQ(nut.pc, 0);
}

struct ReturnCase {
    const char* mnemonic;
    bool carryBefore;
    bool returns;
};

constexpr std::array returnCases = {
    ReturnCase{"rtnc", true, true},   ReturnCase{"rtnc", false, false},
    ReturnCase{"rtnnc", false, true}, ReturnCase{"rtnnc", true, false},
    ReturnCase{"rtn", true, true},    ReturnCase{"rtn", false, true},
};

TEST(NutJump, ConditionalReturns) {
    for (const auto& tc : returnCases) {
        SCOPED_TRACE(testing::Message() << tc.mnemonic << " carry " << tc.carryBefore);
        Nut nut = nutFrom(std::string(".org 0x50\n ") + tc.mnemonic);
        nut.pc = 0x50;
        nut.carry = tc.carryBefore;
        nut.stack = {0x123, 0x456, 0, 0};
        step(nut);
        EXPECT_EQ(nut.pc, tc.returns ? 0x123 : 0x51);
        // A return moves the second entry to the top, while a condition that fails must leave the
        // stack as it was.
        EXPECT_EQ(nut.stack[0], tc.returns ? 0x456 : 0x123);
    }
}

TEST(NutJump, GotoCTakesTheAddressFromCDigitsSixToThree) {
    Nut nut = nutFrom(" gotoc");
    // Digits count from the right, starting at 0. The F digits around 1234 would show up in pc if
    // the wrong four were taken.
    nut.c = reg("FFFFFFF1234FFF");
    step(nut);
    EXPECT_EQ(nut.pc, 0x1234);
}

TEST(NutJump, PushAndPopThroughC) {
    Nut nut = nutFrom(" pushc\n c=0 w\n popc");
    nut.c = reg("0000000ABCD000");
    step(nut);
    // The push takes the same digits 6 to 3 that gotoc uses. Clearing C before the pop shows that
    // the value really comes back from the stack.
    EXPECT_EQ(nut.stack[0], 0xABCD);
    step(nut, 2);
    EXPECT_EQ(hex(nut.c), "0000000ABCD000");
    EXPECT_EQ(nut.stack[0], 0);
}

TEST(NutJump, LoadImmediateTakesTheNextWordAsData) {
    // The literal is the word of rtn; it must be loaded, not executed.
    Nut nut = nutFrom(" ldi 0x3E0\n a=a+1 w");
    nut.c = reg("FFFFFFFFFFFFFF");
    // Had the literal been executed as rtn, this entry would have been popped and pc would not be
    // 2.
    nut.stack = {0x77, 0, 0, 0};
    step(nut);
    // Just the low three digits are replaced; the upper eleven keep their F.
    EXPECT_EQ(hex(nut.c), "FFFFFFFFFFF3E0");
    EXPECT_EQ(nut.pc, 2);
    EXPECT_EQ(nut.instState, Nut::InstState::norm);
    EXPECT_EQ(nut.stack[0], 0x77);
    step(nut);
    EXPECT_EQ(hex(nut.a), "00000000000001");
}

TEST(NutJump, TableReadLoadsTheRomWordAtCAndKeepsPc) {
    Nut nut = nutFrom(" cxisa\n nop\n.org 0x2345\n.word 0x2A7");
    // Digits 6 to 3 give the address 0x2345, and the word found there replaces the low three
    // digits, 99F.
    nut.c = reg("9999999234599F");
    step(nut);
    EXPECT_EQ(hex(nut.c), "999999923452A7");
    EXPECT_EQ(nut.pc, 1);
    EXPECT_EQ(nut.instState, Nut::InstState::norm);
}

TEST(NutJump, TableReadBeyondTheImageLoadsZero) {
    Nut nut = nutFrom(" cxisa");
    nut.c = reg("0000000F000FFF");
    step(nut);
    EXPECT_EQ(hex(nut.c), "0000000F000000");
}

TEST(NutJump, FetchBeyondTheImageIsANoOperation) {
    Nut nut = nutFrom(" nop");
    step(nut, 5);
    EXPECT_EQ(nut.pc, 5);
    // Running off the image reads as nop, so pc keeps counting and nothing is recorded as a bad
    // operation.
    EXPECT_EQ(nut.badOps, 0);
}

TEST(NutJump, PcWrapsAtTheTopOfTheAddressSpace) {
    Nut nut({}, 40);
    nut.pc = 0xFFFF;
    step(nut);
    EXPECT_EQ(nut.pc, 0);
}

TEST(NutJump, RestoredIntermediateStatesFinishTheirInstruction) {
    // A snapshot may hold the state between the two words of an instruction.
    Nut branch = nutFrom(".org 0x10\n.word 0x04A\n.org 0x1234\nfar: nop");
    branch.instState = Nut::InstState::longBranch;
    // The target is split over two words: 0x34 sits above the low two bits of the first, and 0x04A
    // is 0x12 << 2 | 2, which supplies the high byte of 0x1234.
    branch.firstWord = 0x34 << 2 | 1;
    // The condition comes from this saved carry, because fetching the second word clears the live
    // one. False makes this branch go.
    branch.longBranchCarry = false;
    branch.pc = 0x10;
    step(branch);
    EXPECT_EQ(branch.pc, 0x1234);

    Nut literal = nutFrom(".org 0x10\n.word 0x155");
    literal.instState = Nut::InstState::ldi;
    literal.pc = 0x10;
    step(literal);
    EXPECT_EQ(hex(literal.c), "00000000000155");
    EXPECT_EQ(literal.pc, 0x11);
}

} // namespace
} // namespace quillet::test
