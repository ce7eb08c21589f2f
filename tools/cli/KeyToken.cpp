#include "cli/KeyToken.h"

#include "core/KeyCode.h"
#include "core/Keyboard.h"
#include "programs/ProgramReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace quillet {

namespace {

constexpr std::string_view onPrefix = "on+";
constexpr std::string_view waitPrefix = "wait=";

// The characters the computer keyboard plays on every model.
constexpr std::array<std::pair<std::string_view, int>, 6> keyboardCharacters{{
    {".", KeyCode::point},
    {",", KeyCode::point},
    {"+", KeyCode::plus},
    {"-", KeyCode::minus},
    {"*", KeyCode::times},
    {"/", KeyCode::divide},
}};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Plain decimal notation only: digits with an optional fraction, no sign, exponent or "inf".
std::optional<double> decimalSeconds(std::string_view text) {
    const auto point = text.find('.');
    const auto whole = text.substr(0, point);
    const auto fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if ((whole.empty() && fraction.empty()) || !std::all_of(whole.begin(), whole.end(), isDigit) ||
        !std::all_of(fraction.begin(), fraction.end(), isDigit)) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) ||
        value > KeyToken::maxWaitSeconds) {
        return std::nullopt;
    }
    return value;
}

// A key as program listings write it: a two-digit key code, a digit key as its digit, and on
// the HP-16C a hexadecimal digit key, the first six of the top row, as its letter.
std::optional<int> keyOfCode(std::string_view code) {
    if (code.size() == 1 && isDigit(code[0])) {
        return Keyboard::digit(code[0] - '0');
    }
    if (code.size() == 1 && code[0] >= 'A' && code[0] <= 'F') {
        return Keyboard::row1[static_cast<std::size_t>(code[0] - 'A')];
    }
    if (code.size() == 2 && isDigit(code[0]) && isDigit(code[1])) {
        const int value = (code[0] - '0') * 10 + (code[1] - '0');
        if (std::find(Keyboard::allCodes.begin(), Keyboard::allCodes.end(), value) !=
            Keyboard::allCodes.end()) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<int> KeyToken::codeOf(std::string_view text, const CalculatorModel& model) {
    if (!text.empty() && text.size() <= 2 && std::all_of(text.begin(), text.end(), isDigit)) {
        return keyOfCode(text);
    }
    if (text == "f") {
        return KeyCode::f;
    }
    if (text == "g") {
        return KeyCode::g;
    }
    if (model.programMemory) {
        for (const auto& [code, name] : ProgramReader::names(*model.programMemory).primary) {
            if (name == text) {
                return keyOfCode(code);
            }
        }
    }
    for (const auto& [character, code] : keyboardCharacters) {
        if (character == text) {
            return code;
        }
    }
    return std::nullopt;
}

std::optional<KeyToken> KeyToken::parse(std::string_view text, const CalculatorModel& model) {
    if (text.starts_with(waitPrefix)) {
        const auto value = decimalSeconds(text.substr(waitPrefix.size()));
        if (!value) {
            return std::nullopt;
        }
        return KeyToken{Kind::wait, 0, *value};
    }
    Kind kind = Kind::press;
    if (text.starts_with(onPrefix)) {
        kind = Kind::pressWithON;
        text.remove_prefix(onPrefix.size());
    }
    const auto code = codeOf(text, model);
    if (!code) {
        return std::nullopt;
    }
    return KeyToken{kind, *code, 0};
}

} // namespace quillet
