// Numbers a damaged or hand-edited snapshot may hold are restored as they are; no operation may
// hang on them or run into undefined behaviour (the sanitizer build checks the latter).
#include "KeySequence.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>

namespace quillet::test {
namespace {

// Stored values beyond the invariants of Num.
constexpr std::array extremes{
    // Two billion with nineteen digits: compares below 69 by its fields.
    Num{false, 2000000000000000000ULL, 0},
    // Eight billion: beyond an int.
    Num{false, 8000000000000000000ULL, 0},
    Num{false, UINT64_MAX, 0},
    Num{true, UINT64_MAX, INT64_MAX},
    Num{false, 1, INT64_MIN},
    Num{false, Num::maxMantissa, INT64_MAX},
    Num{false, 1000000000, 100},
    Num{true, 1000000000, -100},
    Num{false, 10000000000000000000ULL, -1},
    Num{false, 5, 9},
    Num{false, 12345, -3},
    Num{true, 0, 5},
};

bool isNormalised(const Num& value) {
    if (value.mantissa == 0) {
        return value == Num::zero;
    }
    return value.mantissa >= 1000000000 && value.mantissa <= Num::maxMantissa &&
           value.exponent >= -99 && value.exponent <= 99;
}

// Where the stored value sits; the other registers hold ordinary numbers.
enum class Placement { everywhere, inX, inY };

HP10C::State holding(const Num& value, Placement placement) {
    auto state = dismissed();
    state.x = num("3");
    state.y = num("-2.5");
    state.z = num("7");
    state.t = num("0.5");
    state.lastX = num("4");
    state.registers.assign(HP10C::registerCount, num("2"));
    switch (placement) {
    case Placement::everywhere:
        state.x = state.y = state.z = state.t = state.lastX = value;
        state.registers.assign(HP10C::registerCount, value);
        break;
    case Placement::inX:
        state.x = value;
        break;
    case Placement::inY:
        state.y = value;
        break;
    }
    return state;
}

// A payload every case accepts with nine program lines.
Op withPayload(Op::Code code) {
    if (!Op::hasPayload(code)) {
        return Op{code, 0};
    }
    return Op{code, code == Op::Code::gto ? 1 : 3};
}

TEST(HP10CStoredValues, EveryOperationTakesExtremeStoredNumbers) {
    for (const Num& stored : extremes) {
        SCOPED_TRACE(testing::PrintToString(stored));
        for (const auto placement : {Placement::everywhere, Placement::inX, Placement::inY}) {
            SCOPED_TRACE(static_cast<int>(placement));
            for (int index = 0; index < Op::codeCount; ++index) {
                const Op op = withPayload(static_cast<Op::Code>(index));
                SCOPED_TRACE(std::string(Op::name(op.code)));
                for (const bool inProgram : {false, true}) {
                    HP10C engine(holding(stored, placement));
                    try {
                        engine.perform(op, inProgram);
                    } catch (const CalcError& error) {
                        EXPECT_GE(error.number, 0);
                        EXPECT_LE(error.number, 5);
                    }
                    // What an operation leaves is the stored number moved or negated, or a
                    // number of its own making, which keeps the invariants.
                    const auto& after = engine.state();
                    std::vector<Num> values{after.x, after.y, after.z, after.t, after.lastX};
                    values.insert(values.end(), after.registers.begin(), after.registers.end());
                    for (const Num& value : values) {
                        EXPECT_TRUE(isNormalised(value) || value == stored || value == -stored)
                            << testing::PrintToString(value);
                    }
                }
            }
        }
    }
}

struct FactorialCase {
    Num stored;
    const char* x; // nullptr: refused with error 0
    bool overflow;
};

TEST(HP10CStoredValues, FactorialMeasuresTheStoredValueItself) {
    static constexpr std::array cases{
        FactorialCase{Num{false, 2000000000000000000ULL, 0}, "9.999999999e99", true},
        FactorialCase{Num{false, 8000000000000000000ULL, 0}, "9.999999999e99", true},
        FactorialCase{Num{false, 1000000000, 100}, "9.999999999e99", true},
        // Five with one digit: it is five, not a number beyond 69.
        FactorialCase{Num{false, 5, 9}, "120", false},
        FactorialCase{Num{false, 69000000000ULL, 0}, "1.711224524e98", false},
        FactorialCase{Num{false, UINT64_MAX, 0}, nullptr, false},
        FactorialCase{Num{true, 2000000000000000000ULL, 0}, nullptr, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testing::PrintToString(testCase.stored));
        auto start = dismissed();
        start.x = testCase.stored;
        const HP10C engine = run({op::factorial}, start);
        if (testCase.x) {
            EXPECT_EQ(shown(engine.state().message), "");
            EXPECT_EQ(engine.state().x, num(testCase.x));
            EXPECT_EQ(engine.state().lastX, testCase.stored);
        } else {
            EXPECT_EQ(shown(engine.state().message), "Error 0");
            EXPECT_EQ(engine.state().x, testCase.stored);
        }
        EXPECT_EQ(engine.overflowed(), testCase.overflow);
    }
}

} // namespace
} // namespace quillet::test
