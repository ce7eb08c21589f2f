// Our loop firmware on the processor: it works for a known number of instructions, then sleeps
// and stays asleep.
#include "support/LoopFirmware.h"

#include "nut/Nut.h"

#include <gtest/gtest.h>

namespace quillet::test {
namespace {

TEST(LoopFirmware, SleepsAfterItsCountOfInstructions) {
    Nut nut(LoopFirmware::image(), 40);
    int executed = 0;
    while (nut.awake && executed <= LoopFirmware::instructions) {
        nut.executeInstruction();
        ++executed;
    }
    EXPECT_FALSE(nut.awake);
    EXPECT_EQ(executed, LoopFirmware::instructions);
    EXPECT_EQ(nut.badOps, 0);
    for (int i = 0; i < 100; ++i) {
        nut.executeInstruction();
    }
    EXPECT_FALSE(nut.awake) << "nothing wakes it but a key";
}

} // namespace
} // namespace quillet::test
