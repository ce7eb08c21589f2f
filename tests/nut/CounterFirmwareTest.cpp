// Our counter firmware on the processor: a steady display that never sleeps, the count in
// register 10, and a display that changes once every tenth of a second of instructions.
#include "support/CounterFirmware.h"

#include "NutTestSupport.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace quillet::test {
namespace {

constexpr int ramSize = 40;

Nut counter() {
    return Nut(CounterFirmware::image(), ramSize);
}

TEST(CounterFirmware, PowerUpSwitchesASteadyBlankDisplayOnAndStaysAwake) {
    Nut nut = counter();
    // Nonzero digits beforehand make sure the blank display is the work of the start-up code and
    // not of memory that was already zero.
    nut.ram[9] = reg("FFFFFFFFFFFFFF");
    nut.ram[10] = nut.ram[9];
    step(nut, CounterFirmware::startInstructions);
    EXPECT_TRUE(nut.displayEnable);
    EXPECT_FALSE(nut.displayBlink);
    EXPECT_EQ(nut.displaySegments(), Nut::Segments{});
    for (int count = 0; count < 50; ++count) {
        step(nut, CounterFirmware::instructionsPerCount);
        ASSERT_TRUE(nut.awake) << count;
        EXPECT_TRUE(nut.displayEnable);
        EXPECT_FALSE(nut.displayBlink);
    }
}

// Looks at the display after every instruction. A half-finished update that became visible would
// add an entry to the list, and a late one would shift it, so both fail.
TEST(CounterFirmware, DisplayChangesExactlyOncePerCount) {
    constexpr int counts = 40;
    Nut nut = counter();
    step(nut, CounterFirmware::startInstructions);
    std::vector<int> changes;
    Nut::Segments shown = nut.displaySegments();
    // Starts at 1 because the check follows the instruction: the first change is expected exactly
    // at instructionsPerCount.
    for (int executed = 1; executed <= counts * CounterFirmware::instructionsPerCount; ++executed) {
        nut.executeInstruction();
        if (const Nut::Segments now = nut.displaySegments(); now != shown) {
            changes.push_back(executed);
            shown = now;
        }
    }
    std::vector<int> expected;
    for (int count = 1; count <= counts; ++count) {
        expected.push_back(count * CounterFirmware::instructionsPerCount);
    }
    EXPECT_EQ(changes, expected);
}

// The count appears shifted left by three hexadecimal digits, so 0x123 is stored as 123000.
struct CountCase {
    int count;
    std::string_view register10; // most significant digit first
};

// In ascending order: one processor runs through them all.
constexpr std::array countCases = {
    CountCase{0, "00000000000000"},      CountCase{1, "00000000001000"},
    CountCase{9, "00000000009000"},      CountCase{10, "0000000000A000"},
    CountCase{15, "0000000000F000"},     CountCase{16, "00000000010000"},
    CountCase{0x123, "00000000123000"},  CountCase{0xFFF, "00000000FFF000"},
    CountCase{0x1000, "00000001000000"},
};

TEST(CounterFirmware, RegisterTenHoldsTheCountInHexadecimalAboveThreeClearDigits) {
    Nut nut = counter();
    step(nut, CounterFirmware::startInstructions);
    int shown = 0;
    for (const CountCase& expected : countCases) {
        SCOPED_TRACE(expected.count);
        // Advances only by the difference, for example 275 counts from 16 to 0x123, which is why
        // the cases must ascend. The step from 0xFFF to 0x1000 covers a carry through three
        // digits.
        step(nut, (expected.count - shown) * CounterFirmware::instructionsPerCount);
        shown = expected.count;
        EXPECT_EQ(hex(nut.ram[10]), expected.register10);
        EXPECT_EQ(hex(nut.ram[9]), "00000000000000");
    }
}

} // namespace
} // namespace quillet::test
