// Our key echo firmware on the processor: power-up, the keyboard cycle of wake, read,
// acknowledge and power off, and the display it writes.
#include "support/KeyEchoFirmware.h"

#include "nut/Nut.h"
#include "nut/NutROM.h"
#include "support/NutAssembler.h"

#include <array>
#include <gtest/gtest.h>

namespace quillet::test {
namespace {

// Seven-segment patterns of the hexadecimal digits 0-F (bit 0 top bar ... bit 6 middle bar).
constexpr std::array<uint16_t, 16> hexSegments = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07,
                                                  0x7F, 0x6F, 0x77, 0x7C, 0x39, 0x5E, 0x79, 0x71};

// The scan codes of the 39 calculator keys, row by row.
constexpr std::array<int, 39> keyCodes = {
    0x13, 0x33, 0x73, 0xC3, 0x83, 0x82, 0xC2, 0x72, 0x32, 0x12, 0x10, 0x30, 0x70,
    0xC0, 0x80, 0x87, 0xC7, 0x77, 0x37, 0x17, 0x11, 0x31, 0x71, 0xC1, 0x81, 0x84,
    0xC4, 0x74, 0x34, 0x14, 0x18, 0x38, 0x78, 0xC8, 0x88, 0xC5, 0x75, 0x35, 0x15};

// Bounds the waiting loops, so that firmware that fails to sleep makes a test fail instead of
// hang.
constexpr int stepLimit = 2000;

Nut keyEcho(int ramSize = 40) {
    Nut nut(KeyEchoFirmware::image(), ramSize);
    return nut;
}

// Runs until the processor sleeps; false when it is still awake after stepLimit instructions.
bool runUntilAsleep(Nut& nut) {
    // A processor that is already asleep executes nothing here, so calling this twice in a row
    // does no harm.
    for (int i = 0; i < stepLimit && nut.awake; ++i) {
        nut.executeInstruction();
    }
    return !nut.awake;
}

// Unlike runUntilAsleep, this goes on calling the processor even while it sleeps, which the
// power-up test uses to show that nothing moves.
void run(Nut& nut, int count) {
    for (int i = 0; i < count; ++i) {
        nut.executeInstruction();
    }
}

// The other positions are zero, so comparing with this also demands that the rest of the display
// is blank.
Nut::Segments showing(uint16_t high, uint16_t low) {
    Nut::Segments segments{};
    segments[KeyEchoFirmware::highPosition] = high;
    segments[KeyEchoFirmware::lowPosition] = low;
    return segments;
}

// The high four bits choose the left pattern and the low four the right one: 0x35 gives 0x4F for 3
// and 0x6D for 5.
Nut::Segments showingCode(int code) {
    return showing(hexSegments[(code >> 4) & 0xF], hexSegments[code & 0xF]);
}

// The 200 instructions in between let the firmware read and draw the key while it is down. On
// return the release is still to be handled, so callers run until the processor sleeps before they
// look at the display.
void tapKey(Nut& nut, int code) {
    nut.pressKey(code);
    run(nut, 200);
    nut.releaseKey();
}

TEST(KeyEchoFirmware, PowerUpSwitchesASteadyBlankDisplayOnAndSleeps) {
    Nut nut(KeyEchoFirmware::image(), 40);
    // Filled with nonzero digits so that a blank display has to come from the firmware clearing
    // it.
    nut.ram[9] = Nut::Register{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    nut.ram[10] = nut.ram[9];
    ASSERT_TRUE(runUntilAsleep(nut));
    EXPECT_TRUE(nut.displayEnable);
    EXPECT_FALSE(nut.displayBlink);
    EXPECT_EQ(nut.displaySegments(), Nut::Segments{});
    EXPECT_EQ(nut.kbState, Nut::KeyboardState::idle);
    // Another 100 calls must leave the sleeping processor at address 0 and not wake it.
    run(nut, 100);
    EXPECT_EQ(nut.pc, 0);
    EXPECT_FALSE(nut.awake);
}

// Holds the expected patterns as written-out numbers, so these cases do not depend on hexSegments
// or showingCode().
struct KeyCase {
    int code;
    uint16_t high; // segments of position 9
    uint16_t low;  // segments of position 10
};

// Keys of the calculator first, then codes no key sends, so that every digit shows in both places.
constexpr std::array keyCases = {
    KeyCase{0x13, 0x06, 0x4F}, KeyCase{0xC3, 0x39, 0x4F}, KeyCase{0x18, 0x06, 0x7F},
    KeyCase{0x88, 0x7F, 0x7F}, KeyCase{0x35, 0x4F, 0x6D}, KeyCase{0x70, 0x07, 0x3F},
    KeyCase{0x84, 0x7F, 0x66}, KeyCase{0xC1, 0x39, 0x06}, KeyCase{0x32, 0x4F, 0x5B},
    KeyCase{0x0F, 0x3F, 0x71}, KeyCase{0x2E, 0x5B, 0x79}, KeyCase{0x4D, 0x66, 0x5E},
    KeyCase{0x5C, 0x6D, 0x39}, KeyCase{0x6B, 0x7D, 0x7C}, KeyCase{0x9A, 0x6F, 0x77},
    KeyCase{0xA9, 0x77, 0x6F}, KeyCase{0xB6, 0x7C, 0x7D}, KeyCase{0xD0, 0x5E, 0x3F},
    KeyCase{0xE2, 0x79, 0x5B}, KeyCase{0xF7, 0x71, 0x07},
};

TEST(KeyEchoFirmware, ShowsTheScanCodeAsTwoHexDigits) {
    for (const KeyCase& key : keyCases) {
        SCOPED_TRACE(key.code);
        // A new processor for each key, so no digit can be left over from the key before. The next
        // test keeps one processor for all keys instead.
        Nut nut = keyEcho();
        ASSERT_TRUE(runUntilAsleep(nut));
        tapKey(nut, key.code);
        ASSERT_TRUE(runUntilAsleep(nut));
        EXPECT_EQ(nut.displaySegments(), showing(key.high, key.low));
        EXPECT_EQ(nut.kbState, Nut::KeyboardState::idle);
    }
}

// Each key has to replace the digits of the one before and leave the keyboard ready for the next,
// with either memory size.
TEST(KeyEchoFirmware, ShowsEachOfManyKeysInARow) {
    for (const int ramSize : {40, 80}) {
        SCOPED_TRACE(ramSize);
        Nut nut = keyEcho(ramSize);
        ASSERT_TRUE(runUntilAsleep(nut));
        for (const int code : keyCodes) {
            SCOPED_TRACE(code);
            tapKey(nut, code);
            ASSERT_TRUE(runUntilAsleep(nut));
            EXPECT_EQ(nut.displaySegments(), showingCode(code));
        }
    }
}

// No instruction runs between press and release, so the key code must outlast the release until
// the woken firmware reads it.
TEST(KeyEchoFirmware, KeyPressedAndReleasedBeforeTheFirmwareRunsIsStillShown) {
    Nut nut = keyEcho();
    ASSERT_TRUE(runUntilAsleep(nut));
    nut.pressKey(0x35);
    nut.releaseKey();
    ASSERT_TRUE(runUntilAsleep(nut));
    EXPECT_EQ(nut.displaySegments(), showingCode(0x35));
}

// The key goes down before the first instruction, so start-up must notice it without a wake from
// sleep. While it is held the processor stays awake.
TEST(KeyEchoFirmware, KeyDownAtPowerUpIsShown) {
    Nut nut = keyEcho();
    nut.pressKey(0x18);
    run(nut, 200);
    EXPECT_TRUE(nut.awake);
    EXPECT_EQ(nut.displaySegments(), showingCode(0x18));
    nut.releaseKey();
    ASSERT_TRUE(runUntilAsleep(nut));
    EXPECT_EQ(nut.displaySegments(), showingCode(0x18));
}

// Sleep has to wait for the release: after 1000 instructions the key is still pressed and its code
// still shown.
TEST(KeyEchoFirmware, HeldKeyKeepsRunningUntilReleased) {
    Nut nut = keyEcho();
    ASSERT_TRUE(runUntilAsleep(nut));
    nut.pressKey(0xC8);
    run(nut, 1000);
    EXPECT_TRUE(nut.awake);
    EXPECT_EQ(nut.kbState, Nut::KeyboardState::pressed);
    EXPECT_EQ(nut.displaySegments(), showingCode(0xC8));
    nut.releaseKey();
    ASSERT_TRUE(runUntilAsleep(nut));
    EXPECT_EQ(nut.kbState, Nut::KeyboardState::idle);
}

TEST(KeyEchoFirmware, WakingKeepsTheDisplayOnWithoutRedrawingIt) {
    Nut nut = keyEcho();
    ASSERT_TRUE(runUntilAsleep(nut));
    tapKey(nut, 0x13);
    ASSERT_TRUE(runUntilAsleep(nut));
    // From here the old code 13 must stay visible until 88 takes over. The display is checked
    // after each instruction, since a brief blank or a switched-off display would be gone by the
    // end.
    nut.pressKey(0x88);
    bool blankSeen = false;
    for (int i = 0; i < 200; ++i) {
        nut.executeInstruction();
        ASSERT_TRUE(nut.displayEnable);
        ASSERT_FALSE(nut.displayBlink);
        blankSeen = blankSeen || nut.displaySegments() == Nut::Segments{};
    }
    EXPECT_FALSE(blankSeen);
    EXPECT_EQ(nut.displaySegments(), showingCode(0x88));
}

TEST(KeyEchoFirmware, KeyPressedWhileReleaseIsAcknowledgedWakesAgainAtOnce) {
    Nut nut = keyEcho();
    ASSERT_TRUE(runUntilAsleep(nut));
    nut.pressKey(0x13);
    run(nut, 200);
    nut.releaseKey();
    // Stop as soon as the firmware has acknowledged the release and the debounce runs.
    for (int i = 0; i < stepLimit && nut.kbState != Nut::KeyboardState::waitCyc; ++i) {
        nut.executeInstruction();
    }
    // The loop also ends at stepLimit, so this makes sure the wanted state was really reached
    // before the second key is pressed.
    ASSERT_EQ(nut.kbState, Nut::KeyboardState::waitCyc);
    nut.pressKey(0x75);
    // The press does not change the state at once. It has to be remembered until the debounce is
    // over, and the checks below see it shown then.
    EXPECT_EQ(nut.kbState, Nut::KeyboardState::waitCyc);
    run(nut, 200);
    EXPECT_TRUE(nut.awake);
    EXPECT_EQ(nut.displaySegments(), showingCode(0x75));
    nut.releaseKey();
    ASSERT_TRUE(runUntilAsleep(nut));
    EXPECT_EQ(nut.displaySegments(), showingCode(0x75));
}

TEST(KeyEchoFirmware, KeyReleasedAndPressedAgainBeforeTheAcknowledgeIsShownAgain) {
    Nut nut = keyEcho();
    ASSERT_TRUE(runUntilAsleep(nut));
    nut.pressKey(0x13);
    run(nut, 200);
    nut.releaseKey();
    // The release and the new press happen with no instruction between them, so the firmware
    // cannot have acknowledged the first key. The new code must appear all the same.
    nut.pressKey(0xC3);
    run(nut, 200);
    EXPECT_TRUE(nut.awake);
    EXPECT_EQ(nut.kbState, Nut::KeyboardState::pressed);
    EXPECT_EQ(nut.displaySegments(), showingCode(0xC3));
    nut.releaseKey();
    ASSERT_TRUE(runUntilAsleep(nut));
    EXPECT_EQ(nut.displaySegments(), showingCode(0xC3));
}

// Writes the image as object text and parses it back, so the assembler's output and the ROM parser
// have to agree on the format word for word.
TEST(KeyEchoFirmware, ObjectTextRoundTripsThroughTheROMParser) {
    const auto image = KeyEchoFirmware::image();
    const auto parsed = NutROM::parse(toObjectText(image));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, image);
}

} // namespace
} // namespace quillet::test
