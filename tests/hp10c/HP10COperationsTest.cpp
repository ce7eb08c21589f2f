// The HP-10C engine's operations: results, refusals, registers, statistics and program control.
#include "KeySequence.h"
#include "hp10c/OverflowWatch.h"

#include <gtest/gtest.h>

namespace quillet::test {
namespace {

// Replays key sequences on an engine and compares the state it ends in: stack, LAST X, registers,
// message and overflow flag. Most checks are tables whose loop gives each row an engine of its
// own, so a mode or a register set by one row can't reach the next. Expected values are texts
// turned into numbers by num, rounded to ten digits as the engine rounds its results. Refusals are
// compared with a copy of the engine taken just before the refused key. Program control is checked
// twice: through perform, which returns a Flow, and through key presses, which move pc.
constexpr const char* maxText = "9.999999999e99";

// A fresh calculator whose program has taken the given number of lines.
HP10C::State withLines(int lines) {
    auto state = dismissed();
    state.lines = lines;
    return state;
}

// y stands last with a default so that a row can end after x. A row that cares about an emptied
// stack has to say "0" itself, as 1 ENTER 3 ÷ does.
struct ResultCase {
    const char* name;
    Keys keys;
    const char* x;
    const char* y = nullptr; // not checked when null
};

void expectResults(const std::vector<ResultCase>& cases) {
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const HP10C engine = run(testCase.keys);
        // A refused key would leave X as it was, so the message is compared too; without this a
        // failure would show just a wrong number. It also means that the saturating rows must give
        // their result without any message.
        EXPECT_EQ(shown(engine.state().message), "");
        EXPECT_EQ(engine.state().x, num(testCase.x));
        if (testCase.y) {
            EXPECT_EQ(engine.state().y, num(testCase.y));
        }
    }
}

TEST(HP10COperations, ArithmeticIsExactDecimal) {
    // Two-operand keys use up X and Y and drop the stack: 1, 2, 3 and + leave 2 + 3 = 5 in X and 1
    // in Y. Percent is the exception, 200 × 15 ÷ 100 = 30 with 200 still in Y. The CHS rows press
    // ENTER first so that no number is being typed and the sign change falls on X itself: Y keeps
    // 5 while X becomes -5. 1e99 × 10 would be 1e100, beyond the range, and answers the largest
    // number.
    expectResults({
        {"1 ENTER 3 ÷", {"1", op::enter, "3", op::divide}, "0.3333333333", "0"},
        {"2 ENTER 3 ÷ rounds half up", {"2", op::enter, "3", op::divide}, "0.6666666667"},
        {"subtract", {"5", op::enter, "3", op::subtract}, "2"},
        {"multiply", {"5", op::enter, "3", op::multiply}, "15"},
        {"add drops the stack", {"1", op::enter, "2", op::enter, "3", op::add}, "5", "1"},
        {"result saturates", {"1e99", op::enter, "10", op::multiply}, maxText},
        {"percent keeps Y", {"200", op::enter, "15", op::percent}, "30", "200"},
        {"square", {"-4", op::square}, "16"},
        {"reciprocal", {"4", op::reciprocal}, "0.25"},
        {"integer part", {"-2.75", op::integer}, "-2"},
        {"integer part of a fraction", {".5", op::integer}, "0"},
        {"fractional part keeps the sign", {"-2.75", op::fraction}, "-0.75"},
        {"CHS without an entry", {"5", op::enter, op::chs}, "-5", "5"},
        {"CHS of zero stays zero", {"0", op::enter, op::chs}, "0"},
        {"pi", {op::pi}, "3.141592654"},
    });
}

TEST(HP10COperations, FunctionsGoThroughDoubles) {
    // The conversion to radians takes X as degrees even in grads mode; read as grads, 180 would
    // give 2.827433388. In the last row the ten-digit π is about 4e-10 too large, which makes
    // 180.00000002 degrees and rounds back to 180.
    expectResults({
        {"square root", {"16", op::sqrt}, "4"},
        {"square root rounded", {"2", op::sqrt}, "1.414213562"},
        {"e^x", {"1", op::exp}, "2.718281828"},
        {"e^x overflows", {"1000", op::exp}, maxText},
        {"e^x underflows", {"-1000", op::exp}, "0"},
        {"ln", {"10", op::ln}, "2.302585093"},
        {"log", {"100", op::log}, "2"},
        {"10^x", {"2", op::tenX}, "100"},
        {"to radians in any mode", {op::grads, "180", op::toRad}, "3.141592654"},
        {"to degrees", {"1", op::toDeg}, "57.29577951"},
        {"pi to degrees", {op::pi, op::toDeg}, "180"},
    });
}

TEST(HP10COperations, PowerHandlesSignsAndIntegers) {
    // Y is the base and X the exponent. A negative base needs a whole exponent, whose parity gives
    // the sign: -8 cubed is -512 and -2 to the -3 is -1/8. Parity has to hold for large exponents
    // as well: 1e10 does not fit a 32-bit integer yet is even, so the saturated result is
    // positive, while 1000000001 is odd and keeps -1. -10 to the 101st saturates with the minus
    // sign.
    expectResults({
        {"2 ENTER 10 y^x", {"2", op::enter, "10", op::power}, "1024", "0"},
        {"negative base, odd exponent", {"-8", op::enter, "3", op::power}, "-512"},
        {"negative base, even exponent", {"-2", op::enter, "2", op::power}, "4"},
        {"negative base, negative exponent", {"-2", op::enter, "-3", op::power}, "-0.125"},
        {"zero base", {"0", op::enter, "3", op::power}, "0"},
        {"square root by power", {"2", op::enter, ".5", op::power}, "1.414213562"},
        {"negative fractional exponent", {"4", op::enter, "-.5", op::power}, "0.5"},
        {"overflow saturates", {"10", op::enter, "100", op::power}, maxText},
        {"overflow keeps the odd sign", {"-10", op::enter, "101", op::power}, "-9.999999999e99"},
        {"exponents of eleven digits are even", {"-2", op::enter, "1e10", op::power}, maxText},
        {"ten-digit odd exponent", {"-1", op::enter, "1000000001", op::power}, "-1"},
    });
    // The flag tells a saturated result from a genuine 9.999999999e99, which the number and the
    // empty message cannot.
    EXPECT_TRUE(run({"10", op::enter, "100", op::power}).overflowed());
}

TEST(HP10COperations, TrigAnswersQuarterTurnsExactly) {
    // Angles are reduced to one turn before quarter turns are looked for: -90 + 360 = 270, whose
    // cosine is 0, and 450 - 360 = 90, whose sine is 1. -1e-20 + 360 rounds to 360 at ten digits,
    // hence sine 0, but 1e-20 needs no reduction and gives 1e-20 × π/180. The cosine just past 90
    // would be -1.745329252e-10 in exact arithmetic; the expected value differs by about 4e-16,
    // the size of a double's rounding near 1.57. The tangent at 90 and 270 saturates instead of
    // failing.
    expectResults({
        {"sin 90", {"90", op::sin}, "1"},
        {"sin 180", {"180", op::sin}, "0"},
        {"sin 270", {"270", op::sin}, "-1"},
        {"cos 180", {"180", op::cos}, "-1"},
        {"cos -90 reduces to 270", {"-90", op::cos}, "0"},
        {"sin -270 reduces to 90", {"-270", op::sin}, "1"},
        {"sin 450", {"450", op::sin}, "1"},
        {"cos 360", {"360", op::cos}, "1"},
        {"a tiny negative angle reduces to a full turn", {"-1e-20", op::sin}, "0"},
        {"a tiny positive angle is no quarter turn", {"1e-20", op::sin}, "1.745329252e-22"},
        {"tan of a tiny positive angle", {"1e-20", op::tan}, "1.745329252e-22"},
        {"a tiny positive angle in grads", {op::grads, "1e-20", op::sin}, "1.570796327e-22"},
        {"just past a quarter turn", {"90.00000001", op::cos}, "-1.745325494e-10"},
        {"tan 90", {"90", op::tan}, maxText},
        {"tan 270", {"270", op::tan}, maxText},
        {"tan 180", {"180", op::tan}, "0"},
        {"sin 30", {"30", op::sin}, "0.5"},
        {"cos 60", {"60", op::cos}, "0.5"},
        {"tan 45", {"45", op::tan}, "1"},
        {"sin 100 grads", {op::grads, "100", op::sin}, "1"},
        {"cos 200 grads", {op::grads, "200", op::cos}, "-1"},
        {"sin 300 grads", {op::grads, "300", op::sin}, "-1"},
        {"tan 50 grads", {op::grads, "50", op::tan}, "1"},
        {"sin 1 radian", {op::radians, "1", op::sin}, "0.8414709848"},
        {"sin 90 radians is not a quarter turn", {op::radians, "90", op::sin}, "0.8939966636"},
    });
    // The ten-digit π exceeds the real one by about 4.1e-10, so its sine is about -4.1e-10: not
    // zero, but below 1e-9 in magnitude. Treating π as an exact half turn in radians mode would
    // answer 0 and fail here.
    const HP10C engine = run({op::radians, op::pi, op::sin});
    EXPECT_FALSE(engine.state().x.isZero());
    EXPECT_LT(engine.state().x.magnitude(), num("1e-9"));
}

TEST(HP10COperations, InverseTrigAnswersInTheAngleMode) {
    // The same quarter turn, asin 1, comes out as 90, 100 or 1.570796327 depending on the mode.
    // The acos rows reach the far end of its range, 180 for -1.
    expectResults({
        {"asin 1", {"1", op::asin}, "90"},
        {"asin 0.5", {".5", op::asin}, "30"},
        {"acos -1", {"-1", op::acos}, "180"},
        {"acos 0", {"0", op::acos}, "90"},
        {"atan 1", {"1", op::atan}, "45"},
        {"asin 1 in grads", {op::grads, "1", op::asin}, "100"},
        {"asin 1 in radians", {op::radians, "1", op::asin}, "1.570796327"},
    });
}

TEST(HP10COperations, FactorialSaturatesAbove69) {
    // 69! still fits a two-digit exponent, while 70! is about 1.2e100 and does not. Multiplying
    // step by step up to 1e50 would never finish, so that row also requires large arguments to be
    // answered without such a loop.
    expectResults({
        {"0!", {"0", op::factorial}, "1"},
        {"1!", {"1", op::factorial}, "1"},
        {"5!", {"5", op::factorial}, "120"},
        {"69!", {"69", op::factorial}, "1.711224524e98"},
        {"70!", {"70", op::factorial}, maxText},
        {"huge", {"1e50", op::factorial}, maxText},
    });
}

TEST(HP10COperations, TimeConversionsAreExactDecimal) {
    // H.MS writes minutes and seconds as two digits each after the point. 2.5125 hours are 2 hours
    // and 0.5125 × 60 = 30.75 minutes, and 0.75 × 60 = 45 seconds, so 2.3045. Going back, 1.1
    // means 1 hour 10 minutes, or 1 + 10/60 = 1.166666667. Binary fractions could leave the
    // seconds just under a whole number, such as 44.999, and spoil the digits.
    expectResults({
        {"1.5 to H.MS", {"1.5", op::toHMS}, "1.3"},
        {"1.3 to H", {"1.3", op::toH}, "1.5"},
        {"-2.75 to H.MS", {"-2.75", op::toHMS}, "-2.45"},
        {"seconds to H.MS", {"2.5125", op::toHMS}, "2.3045"},
        {"seconds to H", {"2.3045", op::toH}, "2.5125"},
        {"to H rounds", {"1.1", op::toH}, "1.166666667"},
        {"negative to H", {"-1.3", op::toH}, "-1.5"},
        {"zero", {"0", op::toHMS}, "0"},
    });
}

TEST(HP10COperations, CoordinateConversions) {
    // To rectangular takes the radius from X and the angle from Y: 2 × cos 30 goes to X and 2 ×
    // sin 30 = 1 to Y. To polar puts the radius in X and the angle in Y. The point x = -1, y = 0
    // needs the signs of both coordinates, since the quotient y/x alone would give an angle of 0
    // instead of 180.
    expectResults({
        {"to rectangular", {"30", op::enter, "2", op::toRect}, "1.732050808", "1"},
        {"to rectangular on a quarter turn", {"90", op::enter, "5", op::toRect}, "0", "5"},
        {"to polar", {"4", op::enter, "3", op::toPolar}, "5", "53.13010235"},
        {"to polar on the negative axis", {"0", op::enter, "-1", op::toPolar}, "1", "180"},
        {"to polar in grads", {op::grads, "1", op::enter, "1", op::toPolar}, "1.414213562", "50"},
    });
    // Two numbers go in and two come out, so the stack must neither drop nor lift: 8 and 7 stay in
    // Z and T. LAST X takes the old X alone, the 3.
    for (const Op& conversion : {op::toRect, op::toPolar}) {
        SCOPED_TRACE(std::string(Op::name(conversion.code)));
        const HP10C engine = run({"7", op::enter, "8", op::enter, "4", op::enter, "3", conversion});
        EXPECT_EQ(engine.state().lastX, num("3"));
        EXPECT_EQ(engine.state().z, num("8"));
        EXPECT_EQ(engine.state().t, num("7"));
    }
}

// xyzt lists the expected stack from X up to T, the reverse of the order in which the numbers are
// typed.
struct StackCase {
    Op op;
    std::array<const char*, 4> xyzt;
};

TEST(HP10COperations, StackOpsOnAFullStack) {
    // The stack before the op is X 4, Y 3, Z 2, T 1. An op with two operands drops it and T keeps
    // a copy: + gives 7, 2, 1, 1. π, LSTx and ENTER lift it and lose the 1 at the top. One-operand
    // keys, CLx and percent leave Y, Z and T alone. LSTx recalls 0 because none of the keys before
    // it has set LAST X.
    const std::vector<StackCase> cases = {
        {op::rollDown, {"3", "2", "1", "4"}}, {op::swap, {"3", "4", "2", "1"}},
        {op::add, {"7", "2", "1", "1"}},      {op::divide, {"0.75", "2", "1", "1"}},
        {op::power, {"81", "2", "1", "1"}},   {op::pi, {"3.141592654", "4", "3", "2"}},
        {op::lastX, {"0", "4", "3", "2"}},    {op::enter, {"4", "4", "3", "2"}},
        {op::clx, {"0", "3", "2", "1"}},      {op::percent, {"0.12", "3", "2", "1"}},
        {op::sqrt, {"2", "3", "2", "1"}},     {op::clearReg, {"0", "0", "0", "0"}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(std::string(Op::name(testCase.op.code)));
        // The 4 is still being typed when the op arrives, so the op must also end the entry; π has
        // to push that 4 to Y rather than replace it.
        const HP10C engine =
            run({"1", op::enter, "2", op::enter, "3", op::enter, "4", testCase.op});
        EXPECT_EQ(engine.state().x, num(testCase.xyzt[0]));
        EXPECT_EQ(engine.state().y, num(testCase.xyzt[1]));
        EXPECT_EQ(engine.state().z, num(testCase.xyzt[2]));
        EXPECT_EQ(engine.state().t, num(testCase.xyzt[3]));
    }
}

// setup has to be accepted without a message; op is the key under test. lines comes last so that
// just the rows short of registers need to name it; the default of nine leaves all ten.
struct ErrorCase {
    const char* name;
    Keys setup;
    Op op;
    int error;
    int lines = HP10C::minLines;
};

TEST(HP10COperations, RefusedOpsChangeNothingButTheEntry) {
    // A register that overflows is refused with Error 1, although X would saturate: 1e50 × 1e50 in
    // R2 fails. Equal x values 1 and 1 give nΣx² − (Σx)² = 2×2 − 4 = 0, so there is no slope to
    // divide for. With 44 lines R5 is gone, and Σ+ needs it. With 51 lines there are no points
    // either, yet Error 3 is expected, so missing registers are reported ahead of missing points.
    const std::vector<ErrorCase> cases = {
        {"÷ by zero", {"3", op::enter, "0"}, op::divide, 0},
        {"1/x of zero", {"0"}, op::reciprocal, 0},
        {"square root of a negative", {"-4"}, op::sqrt, 0},
        {"ln of zero", {"0"}, op::ln, 0},
        {"log of a negative", {"-1"}, op::log, 0},
        {"0 y^x 0", {"0", op::enter, "0"}, op::power, 0},
        {"0 y^x -2", {"0", op::enter, "-2"}, op::power, 0},
        {"-8 y^x 0.5", {"-8", op::enter, ".5"}, op::power, 0},
        {"-8 y^x 2.5", {"-8", op::enter, "2.5"}, op::power, 0},
        {"asin beyond 1", {"1.5"}, op::asin, 0},
        {"acos just beyond -1", {"-1.000000001"}, op::acos, 0},
        {"3.5!", {"3.5"}, op::factorial, 0},
        {"negative factorial", {"-3"}, op::factorial, 0},
        {"STO ÷ by zero", {"5", op::sto(1), "0"}, op::stoDivide(1), 0},
        {"STO + overflows", {"9.999999999e99", op::sto(1)}, op::stoAdd(1), 1},
        {"STO × overflows", {"1e50", op::sto(2)}, op::stoMultiply(2), 1},
        {"STO - overflows", {"-9e99", op::sto(3), "9e99"}, op::stoSubtract(3), 1},
        {"STO ÷ overflows", {"1e99", op::sto(4), ".1"}, op::stoDivide(4), 1},
        {"x̄ without points", {"5"}, op::mean, 2},
        {"s with one point", {"1", op::sigmaPlus}, op::stdDev, 2},
        {"L.R. with one point", {"1", op::sigmaPlus}, op::linReg, 2},
        {"L.R. with equal x",
         {"2", op::enter, "1", op::sigmaPlus, "3", op::enter, "1", op::sigmaPlus},
         op::linReg,
         2},
        {"ŷ with equal x",
         {"2", op::enter, "1", op::sigmaPlus, "3", op::enter, "1", op::sigmaPlus},
         op::yHat,
         2},
        {"x̂ with equal y",
         {"2", op::enter, "1", op::sigmaPlus, "2", op::enter, "3", op::sigmaPlus},
         op::xHat,
         2},
        {"ŷ with one point", {"1", op::sigmaPlus}, op::yHat, 2},
        {"Σ+ with 44 lines", {"2", op::enter, "1"}, op::sigmaPlus, 3, 44},
        {"Σ- with 44 lines", {"2", op::enter, "1"}, op::sigmaMinus, 3, 44},
        {"x̄ with 51 lines", {"1"}, op::mean, 3, 51},
        {"STO 8 with 23 lines", {"1"}, op::sto(8), 5, 23},
        {"RCL 9 with 16 lines", {"1"}, op::rcl(9), 5, 16},
        {"STO 0 with 79 lines", {"1"}, op::sto(0), 5, 79},
        {"STO + 9 with 16 lines", {"1"}, op::stoAdd(9), 5, 16},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        HP10C engine = run(testCase.setup, withLines(testCase.lines));
        // If the setup itself were refused, its message could pass for the one the op should give,
        // so the row stops here.
        ASSERT_EQ(shown(engine.state().message), "");
        // Copied after the setup, while a typed number may still be open. Apart from the message,
        // the closed entry is the one change allowed, so an op has to find its error before it
        // writes to the stack, LAST X or a register.
        const HP10C before = engine;
        press(engine, {testCase.op});
        EXPECT_EQ(shown(engine.state().message), "Error " + std::to_string(testCase.error));
        EXPECT_FALSE(engine.state().entry.has_value());
        EXPECT_EQ(engine.state().x, before.state().x);
        EXPECT_EQ(engine.state().y, before.state().y);
        EXPECT_EQ(engine.state().z, before.state().z);
        EXPECT_EQ(engine.state().t, before.state().t);
        EXPECT_EQ(engine.state().lastX, before.state().lastX);
        EXPECT_EQ(engine.state().registers, before.state().registers);
        EXPECT_EQ(engine.state().stackLift, before.state().stackLift);
        // The STO rows overflow on their way to Error 1, and the flag must not stay set besides
        // the message.
        EXPECT_FALSE(engine.overflowed());
    }
}

TEST(HP10COperations, StoreAndRecall) {
    // The recall lifts the stack, so the typed 7 moves to Y instead of being overwritten.
    const HP10C stored = run({"5", op::sto(2), "7", op::rcl(2)});
    EXPECT_EQ(stored.state().registers[2], num("5"));
    EXPECT_EQ(stored.state().x, num("5"));
    EXPECT_EQ(stored.state().y, num("7"));

    // The registers that the program has not taken over remain.
    const std::vector<std::pair<int, int>> lastRegisters = {{9, 9}, {15, 9}, {16, 8}, {72, 0}};
    // Each pair is a line count and the highest register left with it. 15 lines still leave R9 and
    // the sixteenth takes it; 72 lines have taken nine registers, (72 - 9) ÷ 7, and leave R0.
    for (const auto& [lines, reg] : lastRegisters) {
        SCOPED_TRACE(lines);
        const HP10C engine = run({"4", op::sto(reg), op::rcl(reg)}, withLines(lines));
        EXPECT_EQ(shown(engine.state().message), "");
        EXPECT_EQ(engine.state().registers[reg], num("4"));
        // STO ends the entry with the stack ready to lift, so the recalled 4 pushes the typed 4 up
        // to Y.
        EXPECT_EQ(engine.state().y, num("4"));
    }
}

struct StoreArithmeticCase {
    Op op;
    const char* result;
};

TEST(HP10COperations, StoreArithmeticChangesOnlyTheRegister) {
    const std::vector<StoreArithmeticCase> cases = {
        {op::stoAdd(3), "14"},
        {op::stoSubtract(3), "6"},
        {op::stoMultiply(3), "40"},
        {op::stoDivide(3), "2.5"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(std::string(Op::name(testCase.op.code)));
        // √9 = 3 is computed before the 4 is typed, which puts 3 in Y and 9 in LAST X; an op that
        // dropped the stack or saved X would disturb them. The register is the left operand: 10 −
        // 4 = 6 and 10 ÷ 4 = 2.5.
        const HP10C engine = run({"10", op::sto(3), "9", op::sqrt, "4", testCase.op});
        EXPECT_EQ(shown(engine.state().message), "");
        EXPECT_EQ(engine.state().registers[3], num(testCase.result));
        EXPECT_EQ(engine.state().x, num("4"));
        EXPECT_EQ(engine.state().y, num("3"));
        EXPECT_EQ(engine.state().lastX, num("9"));
    }
    // Underflow is silent.
    const HP10C tiny = run({"1e-60", op::sto(1), op::stoMultiply(1)});
    EXPECT_EQ(shown(tiny.state().message), "");
    EXPECT_EQ(tiny.state().registers[1], Num::zero);
}

TEST(HP10COperations, ClearRegistersClearsOnlyTheAvailableOnes) {
    auto start = withLines(16);
    // The 7s go straight into the state, R9 included, although 16 lines have given R9 to the
    // program. That makes a clear that reaches too far visible.
    start.registers.assign(HP10C::registerCount, num("7"));
    // The square root leaves 2.236067977 in X and 5 in LAST X, so both have something to lose.
    const HP10C engine = run({"5", op::sqrt, op::clearReg}, start);
    for (int index = 0; index < 9; ++index) {
        EXPECT_EQ(engine.state().registers[index], Num::zero) << index;
    }
    EXPECT_EQ(engine.state().registers[9], num("7"));
    EXPECT_EQ(engine.state().lastX, Num::zero);
    EXPECT_EQ(engine.state().x, Num::zero);
}

// The points (x, y) = (1, 2) and (3, 4).
const Keys twoPoints = {"2", op::enter, "1", op::sigmaPlus, "4", op::enter, "3", op::sigmaPlus};

TEST(HP10COperations, SigmaPlusAccumulatesTheSums) {
    const HP10C engine = run(twoPoints);
    // The sums lie in R0 to R5 as n, Σx, Σx², Σy, Σy², Σxy. For the two points that is 2, 1 + 3 =
    // 4, 1 + 9 = 10, 2 + 4 = 6, 4 + 16 = 20 and 1×2 + 3×4 = 14. The statistics functions read them
    // by these places, so the order must not change.
    const std::array<const char*, 6> sums = {"2", "4", "10", "6", "20", "14"};
    for (size_t index = 0; index < sums.size(); ++index) {
        EXPECT_EQ(engine.state().registers[index], num(sums[index])) << "R" << index;
    }
    // Σ+ shows the count in X, leaves y in Y and saves x in LAST X. The stack lift is then off, so
    // the next number typed replaces the count and does not push it up.
    EXPECT_EQ(engine.state().x, num("2"));
    EXPECT_EQ(engine.state().y, num("4"));
    EXPECT_EQ(engine.state().lastX, num("3"));
    EXPECT_FALSE(engine.state().stackLift);

    Keys removed = twoPoints;
    // Σ- takes the point (3, 4) out again by subtraction, leaving the sums of (1, 2) alone: 10 - 9
    // = 1 for Σx² and 14 - 12 = 2 for Σxy.
    removed.insert(removed.end(), {"4", op::enter, "3", op::sigmaMinus});
    const HP10C less = run(removed);
    const std::array<const char*, 6> remaining = {"1", "1", "1", "2", "4", "2"};
    for (size_t index = 0; index < remaining.size(); ++index) {
        EXPECT_EQ(less.state().registers[index], num(remaining[index])) << "R" << index;
    }
    EXPECT_EQ(less.state().x, num("1"));
}

TEST(HP10COperations, SigmaPlusSaturatesWithoutFailingOrReportingOverflow) {
    auto start = dismissed();
    start.registers[2] = Num::max;
    HP10C engine = run({"10", op::sigmaPlus}, start);
    EXPECT_EQ(shown(engine.state().message), "");
    EXPECT_EQ(engine.state().registers[2], Num::max);
    // The other sums are still updated while R2 sits at the largest number.
    EXPECT_EQ(engine.state().registers[1], num("10"));
    EXPECT_FALSE(engine.overflowed());

    // An overflow from before stays reported.
    const OverflowWatch watch;
    // Raised while the watch is already open, so the watch covers this and the Σ+ that follows. A
    // Σ+ that hid its own overflow by clearing the flag outright would lose this one.
    OverflowWatch::raise();
    engine.perform(op::sigmaPlus, true);
    EXPECT_TRUE(watch.raised());
}

TEST(HP10COperations, StatisticsFunctions) {
    // Copies the points before appending, because twoPoints is shared by several tests and must
    // stay as it is.
    const auto after = [](const Keys& points, std::initializer_list<Step> more) {
        Keys keys = points;
        keys.insert(keys.end(), more);
        return run(keys);
    };
    // x̄ = 4 ÷ 2 goes to X and ȳ = 6 ÷ 2 to Y. The count in X is replaced because Σ+ left the lift
    // off, and the old Y of 4 moves to Z.
    const HP10C mean = after(twoPoints, {op::mean});
    EXPECT_EQ(mean.state().x, num("2"));
    EXPECT_EQ(mean.state().y, num("3"));
    EXPECT_EQ(mean.state().z, num("4"));

    // The line through the points is y = x + 1. Intercept and slope are both 1 here, so this
    // cannot show which one is in X; the three points below do.
    const HP10C regression = after(twoPoints, {op::linReg});
    EXPECT_EQ(regression.state().x, num("1"));
    EXPECT_EQ(regression.state().y, num("1"));

    // The divisor is n − 1: x deviates by -1 and 1 from its mean, (1 + 1) ÷ 1 = 2, and the root is
    // 1.414213562. Dividing by n would give 1.
    const HP10C deviation = after(twoPoints, {op::stdDev});
    EXPECT_EQ(deviation.state().x, num("1.414213562"));
    EXPECT_EQ(deviation.state().y, num("1.414213562"));

    const HP10C estimateY = after(twoPoints, {"5", op::yHat});
    EXPECT_EQ(estimateY.state().x, num("6"));
    EXPECT_EQ(estimateY.state().y, num("1"));
    EXPECT_EQ(estimateY.state().lastX, num("5"));
    const HP10C estimateX = after(twoPoints, {"6", op::xHat});
    EXPECT_EQ(estimateX.state().x, num("5"));
    EXPECT_EQ(estimateX.state().y, num("1"));

    // (1, 1), (2, 3), (3, 4): slope 1.5, intercept -1/3, r = 9 / sqrt(84).
    const Keys threePoints = {"1", op::enter,     "1", op::sigmaPlus, "3", op::enter,
                              "2", op::sigmaPlus, "4", op::enter,     "3", op::sigmaPlus};
    const HP10C line = after(threePoints, {op::linReg});
    EXPECT_EQ(line.state().x, num("-0.3333333333"));
    EXPECT_EQ(line.state().y, num("1.5"));
    // On 1.5 × 4 − 1/3 = 5.666666667. The estimate replaces the 4 in X and r is pushed in below
    // it, so the 7 moves from Y to Z and the 4 left by the last point to T.
    const HP10C estimate = after(threePoints, {"7", op::enter, "4", op::yHat});
    EXPECT_EQ(estimate.state().x, num("5.666666667"));
    EXPECT_EQ(estimate.state().y, num("0.9819805061"));
    EXPECT_EQ(estimate.state().z, num("7"));
    EXPECT_EQ(estimate.state().t, num("4"));
    // Here nΣx² − (Σx)² = 6 and nΣy² − (Σy)² = 14 differ, so x̂ shows which one it divides by:
    // x̂(4) = x̄ + P ÷ N × (4 − ȳ) = 2 + 9/14 × 4/3.
    const HP10C estimateX3 = after(threePoints, {"7", op::enter, "4", op::xHat});
    // Dividing by the 6 instead of the 14 would give 2 + 9/6 × 4/3 = 4.
    EXPECT_EQ(estimateX3.state().x, num("2.857142857"));
    EXPECT_EQ(estimateX3.state().y, num("0.9819805061"));
    EXPECT_EQ(estimateX3.state().z, num("7"));
    EXPECT_EQ(estimateX3.state().lastX, num("4"));

    // Σ+ still works while R5 exists.
    const HP10C engine = run({"2", op::enter, "1", op::sigmaPlus}, withLines(43));
    EXPECT_EQ(shown(engine.state().message), "");
    EXPECT_EQ(engine.state().registers[5], num("2"));
}

// The error number a program line fails with, or -1 when it does not fail.
int errorOf(HP10C& engine, const Op& line) {
    try {
        engine.perform(line, true);
    } catch (const CalcError& error) {
        return error.number;
    }
    return -1;
}

struct FlowCase {
    const char* name;
    Keys setup;
    Op op;
    Flow flow;
};

TEST(HP10COperations, ProgramControlInAProgram) {
    // A test that holds goes on to the next line and one that fails skips a line. x<=y compares X
    // with Y: 5 ENTER 3 asks 3 <= 5, which holds. -5 ENTER -3 asks -3 <= -5, which does not,
    // though comparing magnitudes would say it does. 1e-99 counts as different from zero, however
    // small it looks.
    const std::vector<FlowCase> cases = {
        {"R/S", {}, op::runStop, Flow::stop()},
        {"PSE", {}, op::pause, Flow::pause()},
        {"GTO 05", {}, op::gto(5), Flow::jump(5)},
        {"GTO 00", {}, op::gto(0), Flow::jump(0)},
        {"GTO the last line", {}, op::gto(9), Flow::jump(9)},
        {"x<=y when less", {"5", op::enter, "3"}, op::xLessEqualY, Flow::next()},
        {"x<=y when equal", {"4", op::enter, "4"}, op::xLessEqualY, Flow::next()},
        {"x<=y when greater", {"3", op::enter, "5"}, op::xLessEqualY, Flow::skip()},
        {"x<=y on negatives", {"-5", op::enter, "-3"}, op::xLessEqualY, Flow::skip()},
        {"x=0 on zero", {"5", op::enter, op::subtract}, op::xEqualZero, Flow::next()},
        {"x=0 on a tiny number", {"1e-99"}, op::xEqualZero, Flow::skip()},
        {"an ordinary op", {"1"}, op::sqrt, Flow::next()},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        HP10C engine = run(testCase.setup);
        EXPECT_EQ(engine.perform(testCase.op, true), testCase.flow);
    }

    HP10C engine = run({});
    for (const int line : {10, 79}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(errorOf(engine, op::gto(line)), 4);
    }
    HP10C full = run({}, withLines(HP10C::maxLines));
    EXPECT_EQ(full.perform(op::gto(79), true), Flow::jump(79));
}

TEST(HP10COperations, ProgramControlFromTheKeyboard) {
    HP10C engine = run({op::gto(5)});
    EXPECT_EQ(engine.state().pc, 5);
    EXPECT_EQ(shown(engine.state().message), "");

    // A refused GTO leaves pc on 5, where the accepted one put it.
    press(engine, {op::gto(12)});
    EXPECT_EQ(engine.state().pc, 5);
    EXPECT_EQ(shown(engine.state().message), "Error 4");

    // From the keyboard the tests have nothing to skip, so neither the one that holds, 3 <= 5, nor
    // the one that fails, 3 = 0, touches the stack, LAST X or the message.
    const HP10C compared = run({"5", op::enter, "3", op::xLessEqualY, op::xEqualZero});
    EXPECT_EQ(compared.state().x, num("3"));
    EXPECT_EQ(compared.state().y, num("5"));
    EXPECT_EQ(compared.state().lastX, Num::zero);
    EXPECT_EQ(shown(compared.state().message), "");
}

TEST(HP10COperations, ModesSetTheirDigitCounts) {
    // One engine takes all the modes in turn, so each key must replace both the display mode and
    // the digit count left by the key before it.
    HP10C engine = run({op::sci(3)});
    EXPECT_EQ(engine.state().displayMode, HP10C::DisplayMode::sci);
    EXPECT_EQ(engine.state().displayDigits, 3);
    press(engine, {op::eng(9)});
    EXPECT_EQ(engine.state().displayMode, HP10C::DisplayMode::eng);
    EXPECT_EQ(engine.state().displayDigits, 9);
    press(engine, {op::fix(0)});
    EXPECT_EQ(engine.state().displayMode, HP10C::DisplayMode::fix);
    EXPECT_EQ(engine.state().displayDigits, 0);

    press(engine, {op::radians});
    EXPECT_EQ(engine.state().angleMode, HP10C::AngleMode::radians);
    press(engine, {op::grads});
    EXPECT_EQ(engine.state().angleMode, HP10C::AngleMode::grads);
    press(engine, {op::degrees});
    EXPECT_EQ(engine.state().angleMode, HP10C::AngleMode::degrees);
}

} // namespace
} // namespace quillet::test
