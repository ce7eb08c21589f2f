#include "host/InstructionCredit.h"

#include "core/calculator/Ticks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quillet {

namespace {

// Above this a tick's instructions would not fit the count of a tick anyway.
constexpr double fastestRate = std::numeric_limits<int>::max();

struct Fraction {
    int64_t numerator;
    int64_t denominator;
};

// The continued fraction of the value, up to the last convergent whose denominator stays
// within the limit; it stops early once a convergent meets the value to its last bits.
Fraction nearestFraction(double value, int64_t maxDenominator) {
    int64_t previousNumerator = 1, previousDenominator = 0;
    int64_t numerator = static_cast<int64_t>(std::floor(value)), denominator = 1;
    double rest = value - std::floor(value);
    while (rest > 1e-12 * value) {
        const double inverse = 1 / rest;
        const auto term = static_cast<int64_t>(std::floor(inverse));
        const int64_t nextDenominator = term * denominator + previousDenominator;
        if (nextDenominator > maxDenominator) {
            break;
        }
        const int64_t nextNumerator = term * numerator + previousNumerator;
        previousNumerator = std::exchange(numerator, nextNumerator);
        previousDenominator = std::exchange(denominator, nextDenominator);
        rest = inverse - static_cast<double>(term);
        if (std::abs(static_cast<double>(numerator) / static_cast<double>(denominator) - value) <=
            1e-12 * value) {
            break;
        }
    }
    return {numerator, denominator};
}

} // namespace

void InstructionCredit::setRate(double instructionsPerSecond) {
    const double rate =
        instructionsPerSecond > 0 ? std::min(instructionsPerSecond, fastestRate) : 1;
    if (rate == rate_) {
        return;
    }
    rate_ = rate;
    const Fraction fraction = nearestFraction(rate, maxDenominator);
    const int64_t parts = fraction.denominator * ticksPerSecond;
    // The same share of an instruction in the new parts.
    credit_ = credit_ * parts / parts_;
    parts_ = parts;
    perTick_ = fraction.numerator;
}

int InstructionCredit::take(int64_t ticks, int limit) {
    if (ticks <= 0) {
        return 0;
    }
    // parts_ ticks bring perTick_ whole instructions, so only the rest of them touches the
    // credit; the products stay far below the range of the count.
    const int64_t rounds = ticks / parts_;
    const int64_t sum = credit_ + ticks % parts_ * perTick_;
    credit_ = sum % parts_;
    const int64_t whole = sum / parts_;
    const int64_t bound = std::max(limit, 0);
    if (rounds > 0 && perTick_ > bound / rounds) {
        return static_cast<int>(bound);
    }
    return static_cast<int>(std::min(rounds * perTick_ + whole, bound));
}

double InstructionCredit::pending() const {
    return static_cast<double>(credit_) / static_cast<double>(parts_);
}

} // namespace quillet
