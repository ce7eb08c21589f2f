// The keyboard scanner: key events, the firmware's check and reset, the release debounce and
// power off.
#include "NutTestSupport.h"

#include <gtest/gtest.h>

namespace quillet::test {
namespace {

using KS = Nut::KeyboardState;

// Each row follows one scanner state through a press and then a release. The last three states do
// not react to either event.
struct PressCase {
    KS before;
    KS afterPress;
    KS afterRelease;
};

constexpr std::array pressCases = {
    PressCase{KS::idle, KS::pressed, KS::released},
    PressCase{KS::pressed, KS::pressed, KS::released},
    PressCase{KS::released, KS::released, KS::released},
    PressCase{KS::waitChk, KS::waitChk, KS::waitChk},
    PressCase{KS::waitCyc, KS::waitCyc, KS::waitCyc},
};

TEST(NutKeyboard, PressAndReleaseMoveTheScanner) {
    for (const auto& tc : pressCases) {
        SCOPED_TRACE(static_cast<int>(tc.before));
        Nut nut({}, 40);
        nut.kbState = tc.before;
        // Starting asleep shows that a press wakes the processor in every state, even where the
        // scanner itself does not move.
        nut.awake = false;
        nut.pressKey(0x93);
        EXPECT_EQ(nut.kbState, tc.afterPress);
        // The key position is tracked apart from the scanner state, so a press during the waiting
        // states is not lost and can be picked up when the debounce ends.
        EXPECT_TRUE(nut.keyDown);
        EXPECT_TRUE(nut.awake);
        EXPECT_EQ(nut.keyBuf, 0x93);
        nut.releaseKey();
        EXPECT_EQ(nut.kbState, tc.afterRelease);
        EXPECT_FALSE(nut.keyDown);
        // The code outlives the release, so firmware can still read which key it was.
        EXPECT_EQ(nut.keyBuf, 0x93);
    }
}

struct CheckCase {
    KS before;
    // The check sets the carry for a key in pressed or released; a key that is still being
    // debounced is not reported.
    bool carry;
    KS after;
};

constexpr std::array checkCases = {
    CheckCase{KS::idle, false, KS::idle},        CheckCase{KS::pressed, true, KS::pressed},
    CheckCase{KS::released, true, KS::released}, CheckCase{KS::waitChk, false, KS::waitCyc},
    CheckCase{KS::waitCyc, false, KS::waitCyc},
};

TEST(NutKeyboard, KeyCheckSeesPressedAndReleasedKeys) {
    for (const auto& tc : checkCases) {
        SCOPED_TRACE(static_cast<int>(tc.before));
        Nut nut = nutFrom(" ?key");
        nut.kbState = tc.before;
        nut.kbDebounce = 10;
        step(nut);
        EXPECT_EQ(nut.carry, tc.carry);
        // A pass that starts in waitCyc counts down before the check runs.
        EXPECT_EQ(nut.kbState, tc.after);
        // The check made in waitChk loads a fresh count of 32, replacing the 10. From waitCyc the
        // step itself takes 10 to 9, and other states leave the count alone.
        EXPECT_EQ(nut.kbDebounce, tc.before == KS::waitChk   ? 32
                                  : tc.before == KS::waitCyc ? 9
                                                             : 10);
    }
}

TEST(NutKeyboard, KeyResetActsOnlyOnAReleasedKey) {
    for (const KS before : {KS::idle, KS::pressed, KS::released, KS::waitChk, KS::waitCyc}) {
        SCOPED_TRACE(static_cast<int>(before));
        Nut nut = nutFrom(" kbreset");
        nut.kbState = before;
        // A count of 10 keeps the waitCyc row from running out during the single step, which would
        // end it in idle.
        nut.kbDebounce = 10;
        step(nut);
        // A key still held in pressed survives the reset, so firmware cannot acknowledge a key
        // before it has been let go.
        EXPECT_EQ(nut.kbState, before == KS::released ? KS::waitChk : before);
    }
}

// The firmware's acknowledgement of a release: reset, check, then a quiet period.
constexpr const char* debounceLoop = R"(
        kbreset
        ?key
    wait:
        nop
        jnc wait
)";

TEST(NutKeyboard, ReleaseDebounceEndsIdleWithTheKeyUp) {
    // The loop never leaves wait, since nop leaves the carry clear for jnc. The program can thus
    // use up any number of steps while the scanner counts.
    Nut nut = nutFrom(debounceLoop);
    nut.pressKey(0x13);
    nut.releaseKey();
    step(nut);
    EXPECT_EQ(nut.kbState, KS::waitChk);
    step(nut);
    EXPECT_EQ(nut.kbState, KS::waitCyc);
    EXPECT_FALSE(nut.carry);
    EXPECT_EQ(nut.kbDebounce, Nut::kbdReleaseDebounceCycles);
    // One step short of the full count must still be waiting, and the next one must end it;
    // together they pin the length exactly.
    step(nut, Nut::kbdReleaseDebounceCycles - 1);
    EXPECT_EQ(nut.kbState, KS::waitCyc);
    step(nut);
    EXPECT_EQ(nut.kbState, KS::idle);
}

TEST(NutKeyboard, KeyHeldThroughTheDebounceIsANewPress) {
    Nut nut = nutFrom(debounceLoop);
    nut.pressKey(0x13);
    nut.releaseKey();
    step(nut, 2);
    nut.pressKey(0x24);
    // The new press leaves the countdown running. It is recognised when the count ends, because
    // the key is then still down.
    EXPECT_EQ(nut.kbState, KS::waitCyc);
    step(nut, Nut::kbdReleaseDebounceCycles);
    EXPECT_EQ(nut.kbState, KS::pressed);
    EXPECT_TRUE(nut.awake);
    EXPECT_EQ(nut.keyBuf, 0x24);
}

TEST(NutKeyboard, DebounceRunsWhileAsleepAndAHeldKeyWakes) {
    Nut nut = nutFrom(" a=a+1 w");
    nut.awake = false;
    nut.kbState = KS::waitCyc;
    nut.kbDebounce = 3;
    nut.keyDown = true;
    // Two steps take the count from 3 to 1 without running any instruction, so pc stays at 0 until
    // the third step wakes the processor.
    step(nut, 2);
    EXPECT_FALSE(nut.awake);
    EXPECT_EQ(nut.pc, 0);
    step(nut);
    EXPECT_EQ(nut.kbState, KS::pressed);
    EXPECT_TRUE(nut.awake);
    // The pass that ends the debounce runs the instruction too.
    EXPECT_EQ(hex(nut.a), "00000000000001");
}

TEST(NutKeyboard, DebounceSetFromOutsideToZeroStillEnds) {
    Nut nut = nutFrom(" nop");
    nut.kbState = KS::waitCyc;
    // Counting down from zero must not wrap around to a huge value and leave the scanner stuck in
    // waitCyc.
    nut.kbDebounce = 0;
    step(nut);
    EXPECT_EQ(nut.kbState, KS::idle);
}

TEST(NutKeyboard, JumpByKeyStaysInThePage) {
    Nut nut = nutFrom(".org 0x2FF\n gokeys");
    nut.pc = 0x2FF;
    // Only the low byte of the code, 0x87, is placed in pc; bit 8 of 0x187 must not reach the
    // page.
    nut.pressKey(0x187);
    step(nut);
    // The word at the end of page 2 has advanced pc into page 3 before the jump.
    EXPECT_EQ(nut.pc, 0x387);
}

TEST(NutKeyboard, KeyCodeDigitsComeFromTheLowByte) {
    Nut nut = nutFrom(" c=key");
    // A code of -1 has every bit set, so digits beyond 4 and 3 would fill with F if more than the
    // low byte were copied.
    nut.pressKey(-1);
    step(nut);
    EXPECT_EQ(hex(nut.c), "000000000FF000");
}

// In these rows the carry is the inverse of displayOn, and the processor stays awake just where a
// key is held.
struct PowerOffCase {
    KS before;
    bool keyDown;
    bool displayOn;
    bool awake;
    KS after;
    bool carry;
};

constexpr std::array powerOffCases = {
    PowerOffCase{KS::idle, false, true, false, KS::idle, false},
    PowerOffCase{KS::idle, false, false, false, KS::idle, true},
    PowerOffCase{KS::pressed, true, true, true, KS::pressed, false},
    PowerOffCase{KS::released, false, true, false, KS::released, false},
    PowerOffCase{KS::waitChk, false, true, false, KS::waitChk, false},
    PowerOffCase{KS::waitCyc, true, true, true, KS::pressed, false},
    PowerOffCase{KS::waitCyc, false, false, false, KS::idle, true},
};

TEST(NutKeyboard, PowerOff) {
    for (const auto& tc : powerOffCases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(tc.before) << " key " << tc.keyDown
                                        << " display " << tc.displayOn);
        Nut nut = nutFrom(".org 0x40\n off\n a=a+1 w");
        nut.pc = 0x40;
        nut.kbState = tc.before;
        // With 20 steps left the countdown cannot finish by itself, so the waitCyc rows show that
        // off ends the debounce at once: in pressed if the key is down, otherwise in idle.
        nut.kbDebounce = 20;
        nut.keyDown = tc.keyDown;
        nut.displayEnable = tc.displayOn;
        step(nut);
        EXPECT_EQ(nut.awake, tc.awake);
        EXPECT_EQ(nut.kbState, tc.after);
        EXPECT_EQ(nut.carry, tc.carry);
        // pc returns to 0 even when a held key keeps the processor awake, so execution restarts
        // from the beginning either way.
        EXPECT_EQ(nut.pc, 0);
    }
}

TEST(NutKeyboard, SleepingProcessorWaitsForAKeyAndRestartsAtZero) {
    Nut nut = nutFrom(" a=a+1 w\n off");
    nut.displayEnable = true;
    step(nut, 2);
    // If the processor were still awake, the ten steps below would run the program again and the
    // later checks would mean nothing.
    ASSERT_FALSE(nut.awake);
    step(nut, 10);
    EXPECT_EQ(nut.pc, 0);
    EXPECT_EQ(hex(nut.a), "00000000000001");
    nut.pressKey(0x11);
    step(nut);
    EXPECT_EQ(hex(nut.a), "00000000000002");
    EXPECT_EQ(nut.pc, 1);
}

} // namespace
} // namespace quillet::test
