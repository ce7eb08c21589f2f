// The instructions a processor is owed for whole ticks of its timer, counted exactly: the rate
// is held as a fraction and the credit in parts of an instruction, so that ticks handed over
// one at a time and all at once leave the same instructions and the same remainder.
#pragma once

#include <cstdint>

namespace quillet {

class InstructionCredit {
public:
    // The largest denominator of the fraction that stands for a rate: the processor's
    // 26875/7 instructions a second, and any speed factor the settings offer, are exact.
    static constexpr int64_t maxDenominator = 1000;

    // Instructions a second, as the nearest fraction with a denominator up to maxDenominator;
    // a rate that is not a number above 0 counts as 1. The credit keeps its share of an
    // instruction.
    void setRate(double instructionsPerSecond);
    // Adds the ticks' worth and takes the whole instructions, at most limit: the part of an
    // instruction stays as credit, whole instructions above the limit are dropped.
    int take(int64_t ticks, int limit);
    // The part of an instruction left over, in instructions.
    double pending() const;
    void clear() { credit_ = 0; }

private:
    double rate_ = 0;
    // The rate is perTick_ parts a tick of parts_ parts an instruction.
    int64_t perTick_ = 0;
    int64_t parts_ = 1;
    int64_t credit_ = 0;
};

} // namespace quillet
