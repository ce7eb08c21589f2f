// Key sequences for HP-10C engine tests: operations and typed numbers performed one after
// another from the keyboard, with a refused operation shown as its error message.
#pragma once

#include "NumPrinting.h"
#include "hp10c/HP10C.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::test {

// Every operation by its name, e.g. op::enter, op::sto(3).
namespace op {
using Code = Op::Code;
constexpr Op digit(int d) {
    return {Code::digit, d};
}
inline constexpr Op point{Code::point};
inline constexpr Op chs{Code::chs};
inline constexpr Op eex{Code::eex};
inline constexpr Op enter{Code::enter};
inline constexpr Op clx{Code::clx};
inline constexpr Op rollDown{Code::rollDown};
inline constexpr Op swap{Code::swap};
inline constexpr Op lastX{Code::lastX};
inline constexpr Op add{Code::add};
inline constexpr Op subtract{Code::subtract};
inline constexpr Op multiply{Code::multiply};
inline constexpr Op divide{Code::divide};
inline constexpr Op power{Code::power};
inline constexpr Op percent{Code::percent};
inline constexpr Op sqrt{Code::sqrt};
inline constexpr Op square{Code::square};
inline constexpr Op exp{Code::exp};
inline constexpr Op ln{Code::ln};
inline constexpr Op tenX{Code::tenX};
inline constexpr Op log{Code::log};
inline constexpr Op reciprocal{Code::reciprocal};
inline constexpr Op factorial{Code::factorial};
inline constexpr Op pi{Code::pi};
inline constexpr Op toHMS{Code::toHMS};
inline constexpr Op toH{Code::toH};
inline constexpr Op toRad{Code::toRad};
inline constexpr Op toDeg{Code::toDeg};
inline constexpr Op integer{Code::integer};
inline constexpr Op fraction{Code::fraction};
inline constexpr Op sin{Code::sin};
inline constexpr Op cos{Code::cos};
inline constexpr Op tan{Code::tan};
inline constexpr Op asin{Code::asin};
inline constexpr Op acos{Code::acos};
inline constexpr Op atan{Code::atan};
inline constexpr Op toRect{Code::toRect};
inline constexpr Op toPolar{Code::toPolar};
inline constexpr Op degrees{Code::degrees};
inline constexpr Op radians{Code::radians};
inline constexpr Op grads{Code::grads};
constexpr Op fix(int n) {
    return {Code::fix, n};
}
constexpr Op sci(int n) {
    return {Code::sci, n};
}
constexpr Op eng(int n) {
    return {Code::eng, n};
}
constexpr Op sto(int r) {
    return {Code::sto, r};
}
constexpr Op rcl(int r) {
    return {Code::rcl, r};
}
constexpr Op stoAdd(int r) {
    return {Code::stoAdd, r};
}
constexpr Op stoSubtract(int r) {
    return {Code::stoSubtract, r};
}
constexpr Op stoMultiply(int r) {
    return {Code::stoMultiply, r};
}
constexpr Op stoDivide(int r) {
    return {Code::stoDivide, r};
}
inline constexpr Op sigmaPlus{Code::sigmaPlus};
inline constexpr Op sigmaMinus{Code::sigmaMinus};
inline constexpr Op mean{Code::mean};
inline constexpr Op stdDev{Code::stdDev};
inline constexpr Op linReg{Code::linReg};
inline constexpr Op yHat{Code::yHat};
inline constexpr Op xHat{Code::xHat};
inline constexpr Op clearReg{Code::clearReg};
inline constexpr Op runStop{Code::runStop};
inline constexpr Op pause{Code::pause};
constexpr Op gto(int line) {
    return {Code::gto, line};
}
inline constexpr Op xLessEqualY{Code::xLessEqualY};
inline constexpr Op xEqualZero{Code::xEqualZero};
} // namespace op

// The keys that type a number such as "12.5", "-8" or "1.5e-3": digits, "." and "e" (EEX);
// a leading "-" is CHS pressed after the mantissa, a "-" after "e" is CHS in the exponent.
inline std::vector<Op> typed(std::string_view number) {
    const bool negative = number.starts_with('-');
    if (negative) {
        number.remove_prefix(1);
    }
    std::vector<Op> keys;
    bool signPressed = !negative;
    for (const char character : number) {
        if (character == 'e' && !signPressed) {
            keys.push_back(op::chs);
            signPressed = true;
        }
        if (character >= '0' && character <= '9') {
            keys.push_back(op::digit(character - '0'));
        } else if (character == '.') {
            keys.push_back(op::point);
        } else if (character == 'e') {
            keys.push_back(op::eex);
        } else if (character == '-') {
            keys.push_back(op::chs);
        } else {
            ADD_FAILURE() << "cannot type '" << character << "'";
        }
    }
    if (!signPressed) {
        keys.push_back(op::chs);
    }
    return keys;
}

// One step of a sequence: an operation or a typed number.
struct Step {
    std::vector<Op> ops;
    Step(const Op& op) : ops{op} {}
    Step(const char* number) : ops(typed(number)) {}
};

using Keys = std::vector<Step>;

// Performs the steps as the keyboard would: overflow cleared before each operation, a refused
// one shown as "Error n".
inline void press(HP10C& engine, const Keys& keys) {
    for (const Step& step : keys) {
        for (const Op& op : step.ops) {
            Num::overflow = false;
            try {
                engine.perform(op, false);
            } catch (const CalcError& error) {
                // The engine takes a message only through a snapshot until its keyboard exists.
                auto state = engine.state();
                state.message = Message::error(error.number);
                engine.setState(state);
            }
        }
    }
}

// A fresh calculator's state with "Pr Error" dismissed.
inline HP10C::State dismissed() {
    HP10C::State state;
    state.message.reset();
    return state;
}

// An engine started from start (by default a fresh one with "Pr Error" dismissed), after the
// steps.
inline HP10C run(const Keys& keys, const HP10C::State& start = dismissed()) {
    HP10C engine(start);
    press(engine, keys);
    return engine;
}

// The message as the display shows it, empty when there is none.
inline std::string shown(const std::optional<Message>& message) {
    if (!message) {
        return "";
    }
    if (message->kind == Message::Kind::prError) {
        return "Pr Error";
    }
    return "Error " + std::to_string(message->number);
}

// The value of a decimal text; a test fails when it is not one.
inline Num num(std::string_view text) {
    const auto value = Num::parse(text);
    if (!value) {
        ADD_FAILURE() << "not a number: " << text;
    }
    return value.value_or(Num::zero);
}

} // namespace quillet::test
