// Decoding of display registers 9 and 10 into segment masks, and the display flag instructions.
#include "NutTestSupport.h"

#include <gtest/gtest.h>

namespace quillet::test {
namespace {

// A processor without firmware, with its display switched on by hand, so that the display
// registers can be set and decoded without running an instruction.
Nut displayNut() {
    Nut nut({}, 80);
    nut.displayEnable = true;
    return nut;
}

TEST(NutDisplay, SwitchedOffDisplayIsBlank) {
    Nut nut = displayNut();
    nut.ram[9] = reg("FFFFFFFFFFFFFF");
    nut.ram[10] = reg("FFFFFFFFFFFFFF");
    // Switched off after both registers are filled, so the blank result can come only from the
    // flag and not from empty registers.
    nut.displayEnable = false;
    EXPECT_EQ(nut.displaySegments(), Nut::Segments{});
}

TEST(NutDisplay, EverySegmentLit) {
    // Position 0 has only the minus sign and position 1 no annunciator.
    Nut nut = displayNut();
    nut.ram[9] = reg("FFFFFFFFFFFFFF");
    nut.ram[10] = reg("FFFFFFFFFFFFFF");
    // One mask for each of the eleven positions. With both registers full, this is also the set of
    // segments that can light at all.
    const Nut::Segments expected = {0x040, 0x1FF, 0x3FF, 0x3FF, 0x3FF, 0x3FF,
                                    0x3FF, 0x3FF, 0x3FF, 0x3FF, 0x3FF};
    EXPECT_EQ(nut.displaySegments(), expected);
}

struct DisplayCase {
    const char* why;
    int registerNumber;
    const char* digits;
    // Positions left out of the braces are zero, so a row also demands that nothing else lights.
    Nut::Segments expected;
};

// In the first row the 4 stands in digit 11 of register 9 and lights 0x040 at position 0. One
// digit may feed two positions: the F in digit 3 of register 9 gives 0x180 at position 2 and 0x208
// at position 3.
const std::array displayCases = {
    DisplayCase{"minus sign", 9, "00400000000000", {0x040}},
    DisplayCase{"digits 5 and 4 of register 9", 9, "00000000FF0000", {0, 0x077, 0x208}},
    DisplayCase{
        "register 10 digit 13 bit 1", 10, "20000000000000", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x001}},
    DisplayCase{
        "register 10 digit 13 bit 3", 10, "80000000000000", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x002}},
    DisplayCase{
        "register 10 digit 2 lights position 6", 10, "00000000000F00", {0, 0, 0, 0, 0, 0, 0x035}},
    DisplayCase{"register 9 digit 3: points of position 2, annunciator of 3",
                9,
                "0000000000F000",
                {0, 0, 0x180, 0x208}},
};

TEST(NutDisplay, RegisterDigitsLightTheirSegments) {
    for (const auto& tc : displayCases) {
        SCOPED_TRACE(tc.why);
        Nut nut = displayNut();
        nut.ram[tc.registerNumber] = reg(tc.digits);
        EXPECT_EQ(nut.displaySegments(), tc.expected);
    }
}

TEST(NutDisplay, OtherRegistersNeverShow) {
    Nut nut = displayNut();
    for (int r = 0; r < Nut::maxRAM; ++r) {
        if (r != 9 && r != 10) {
            nut.ram[r] = reg("FFFFFFFFFFFFFF");
        }
    }
    EXPECT_EQ(nut.displaySegments(), Nut::Segments{});
}

TEST(NutDisplay, FirmwareWritesTheDisplayRegister) {
    // The register number goes through C, so C can be cleared for the data only after ramsel has
    // used it. With the pointer at 11, ldc puts the 4 into digit 11, the minus sign's digit.
    Nut nut = nutFrom(R"(
        ldi 9
        ramsel
        c=0 w
        pt=11
        ldc 4
        wrram
        disptog
    )");
    // Seven instructions, although ldi takes two words. The last one toggles the display on, which
    // relies on it being off at the start.
    step(nut, 7);
    EXPECT_EQ(nut.displaySegments(), Nut::Segments{0x040});
}

TEST(NutDisplay, DisplayFlagInstructions) {
    // Blinking also switches the display on. The toggle changes only the enable flag and leaves
    // blinking set, while dispoff clears both.
    Nut nut = nutFrom(" dispblink\n disptog\n disptog\n dispoff");
    step(nut);
    EXPECT_TRUE(nut.displayEnable);
    EXPECT_TRUE(nut.displayBlink);
    step(nut);
    EXPECT_FALSE(nut.displayEnable);
    EXPECT_TRUE(nut.displayBlink);
    step(nut);
    EXPECT_TRUE(nut.displayEnable);
    step(nut);
    EXPECT_FALSE(nut.displayEnable);
    EXPECT_FALSE(nut.displayBlink);
}

} // namespace
} // namespace quillet::test
