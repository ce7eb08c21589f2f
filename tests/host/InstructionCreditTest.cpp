/*
 * Checks how elapsed ticks, sixtieths of a second, are turned into whole instructions at a given
 * rate. Each take() adds the ticks' worth to the fraction left from before, returns the whole
 * instructions up to a limit and keeps the new fraction, which pending() shows. The fraction links
 * one call to the next, so the tests compare it as well as the counts.
 */
#include "host/InstructionCredit.h"

#include "core/model/CalculatorModel.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace quillet {
namespace {

// High enough that nothing is dropped: the largest count here, 997 ticks at a hundred times the
// speed, is about 6.4 million.
constexpr int noLimit = std::numeric_limits<int>::max();

// A host that parks hands over many ticks at once where a host that ticks hands them over one
// by one; both must come to the same instructions and the same remainder, to the last bit.
TEST(InstructionCredit, TicksHandedOverOneByOneOrAtOnceComeToTheSameCount) {
    const double processor = CalculatorModel::hp11c().instructionsPerSecond;
    struct Case {
        const char* name;
        double rate;
        int64_t ticks;
    };
    const std::array<Case, 5> cases{{
        {"the processor, 5375/84 a tick", processor, 84},
        {"the processor for ten minutes", processor, 36'000},
        {"ten times as fast", 10 * processor, 1'000},
        {"a hundred times as fast", 100 * processor, 997},
        {"a rate that is no small fraction", 3141.5926535, 5'000},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstructionCredit oneByOne;
        InstructionCredit atOnce;
        oneByOne.setRate(c.rate);
        atOnce.setRate(c.rate);
        int64_t ran = 0;
        for (int64_t i = 0; i < c.ticks; ++i) {
            ran += oneByOne.take(1, noLimit);
        }
        EXPECT_EQ(atOnce.take(c.ticks, noLimit), ran);
        // Compared exactly and not within a tolerance, because a tiny difference could later move
        // an instruction to another tick.
        EXPECT_EQ(atOnce.pending(), oneByOne.pending());
    }
}

// One tick is 63.988 instructions, a fraction that binary cannot hold exactly. Simply adding it up
// 84 times could end just below 5375 and run one instruction too few.
TEST(InstructionCredit, EightyFourTicksOfTheProcessorAreExactly5375Instructions) {
    InstructionCredit credit;
    credit.setRate(CalculatorModel::hp11c().instructionsPerSecond);
    int ran = 0;
    for (int i = 0; i < 84; ++i) {
        ran += credit.take(1, noLimit);
    }
    EXPECT_EQ(ran, 5375);
    EXPECT_EQ(credit.pending(), 0.0) << "nothing left over, not a hair below one";
}

TEST(InstructionCredit, InstructionsAboveTheLimitAreDroppedAndThePartOfOneStays) {
    InstructionCredit credit;
    credit.setRate(CalculatorModel::hp11c().instructionsPerSecond);
    // Ten seconds are 38392.857 instructions.
    EXPECT_EQ(credit.take(600, 3839), 3839);
    EXPECT_NEAR(credit.pending(), 0.857143, 1e-6);
    EXPECT_EQ(credit.take(std::numeric_limits<int64_t>::max(), 3839), 3839) << "no overflow";
    // The call before dropped its surplus instead of saving it up, so no ticks, or a negative
    // number of them, yield nothing.
    EXPECT_EQ(credit.take(0, 3839), 0);
    EXPECT_EQ(credit.take(-5, 3839), 0);
}

TEST(InstructionCredit, AChangeOfRateKeepsThePartOfAnInstruction) {
    InstructionCredit credit;
    credit.setRate(CalculatorModel::hp11c().instructionsPerSecond);
    EXPECT_EQ(credit.take(30, noLimit), 1919); // 1919.64
    credit.setRate(2.5 * CalculatorModel::hp11c().instructionsPerSecond);
    EXPECT_NEAR(credit.pending(), 0.642857, 1e-3);
    credit.setRate(-1);
    // At 1 a second, 60 ticks add one instruction to the 0.64 kept: 1.64, of which 1 runs.
    EXPECT_EQ(credit.take(60, noLimit), 1) << "a rate that is not above 0 counts as 1";
}

} // namespace
} // namespace quillet
