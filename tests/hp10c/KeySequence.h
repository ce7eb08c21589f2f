// Key sequences for HP-10C engine tests: operations, typed numbers and single keys pressed one
// after another on the engine's own keyboard.
#pragma once

#include "NumPrinting.h"
#include "core/keys/Keyboard.h"
#include "hp10c/HP10C.h"
#include "hp10c/HP10CCodes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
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

// The key codes a user presses for op, read from its program listing: GTO 5 is listed
// "22 05" and pressed 22 47 28. The operand's digits and a digit key among the fixed keys
// ("42 4" for DEG) are listed as the digit, the other keys by their code.
inline std::vector<int> keysOf(const Op& op) {
    const std::vector<std::string> listing = hp10c::keycodes(op);
    std::vector<int> keys;
    for (std::size_t i = 0; i < listing.size(); ++i) {
        const std::string& code = listing[i];
        const bool operand = Op::hasPayload(op.code) && i + 1 == listing.size();
        if (operand || code.size() == 1) {
            for (const char digit : code) {
                keys.push_back(keyNumber(Keyboard::digit(digit - '0')));
            }
        } else {
            keys.push_back(std::stoi(code));
        }
    }
    return keys;
}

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

// One key by its code, for the keys that are no operation: Key{32} is SST.
struct Key {
    int code;
};

// Any key clears a message and does nothing else; CLx is the one a user reaches for.
inline constexpr Key clearMessage{35};

// One step of a sequence, as the key codes pressed for it: an operation, a typed number or a
// single key.
struct Step {
    std::vector<int> codes;
    Step(const Op& op) : codes(keysOf(op)) {}
    Step(const char* number) {
        for (const Op& op : typed(number)) {
            const auto keys = keysOf(op);
            codes.insert(codes.end(), keys.begin(), keys.end());
        }
    }
    Step(Key key) : codes{key.code} {}
};

using Keys = std::vector<Step>;

// Presses and releases each key in turn through the engine's keyboard.
inline void press(HP10C& engine, const Keys& keys) {
    for (const Step& step : keys) {
        for (const int code : step.codes) {
            engine.keyDown(KeyCode{code});
            engine.keyUp();
        }
    }
}

// Presses and releases the keys of a listing such as "44 40 39" (STO + 3), one after another.
inline void tap(HP10C& engine, std::string_view codes) {
    while (!codes.empty()) {
        const auto end = std::min(codes.find(' '), codes.size());
        int code = 0;
        const auto [rest, error] = std::from_chars(codes.data(), codes.data() + end, code);
        if (error != std::errc{} || rest != codes.data() + end) {
            ADD_FAILURE() << "not a key code: " << codes.substr(0, end);
        }
        engine.keyDown(KeyCode{code});
        engine.keyUp();
        codes.remove_prefix(std::min(end + 1, codes.size()));
    }
}

// A fresh calculator's state with "Pr Error" dismissed.
inline HP10C::State dismissed() {
    HP10C::State state;
    state.message.reset();
    return state;
}

// start with its program beginning with the given lines (the line count as in start).
inline HP10C::State withProgram(const std::vector<Op>& lines, HP10C::State start = dismissed()) {
    std::copy(lines.begin(), lines.end(), start.program.begin());
    return start;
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
