/*
 * Turns one word of the command line into a KeyToken by trying its forms in a fixed order. parse()
 * takes a wait first, then strips the ON prefix and leaves the rest to codeOf(), which goes from
 * digits through f, g and the model's labels to single operator characters. A word that fits
 * nowhere gives nothing.
 */
#include "cli/KeyToken.h"

#include "core/keys/KeyCode.h"
#include "programs/KeyNaming.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quillet {

namespace {

constexpr std::string_view onPrefix = "on+";
constexpr std::string_view waitPrefix = "wait=";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Plain decimal notation only: digits with an optional fraction, no sign, exponent or "inf".
std::optional<double> decimalSeconds(std::string_view text) {
    const auto point = text.find('.');
    const auto whole = text.substr(0, point);
    const auto fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    // from_chars alone would take "-1" and "inf", so the characters are checked first: "5", "5."
    // and ".5" pass, while "." and "1.2.3" do not.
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

} // namespace

std::optional<KeyCode> KeyToken::codeOf(std::string_view text, const CalculatorModel& model) {
    // One or two digits are settled here: whatever ofListingCode() answers is final, and the text
    // is not tried as a label.
    if (!text.empty() && text.size() <= 2 && std::all_of(text.begin(), text.end(), isDigit)) {
        return KeyNaming::ofListingCode(text);
    }
    if (text == "f") {
        return KeyCode::f;
    }
    if (text == "g") {
        return KeyCode::g;
    }
    // Labels go before operators, so a one-character label of the model wins.
    if (const auto code = KeyNaming::ofLabel(text, model.modelId)) {
        return code;
    }
    if (text.size() == 1) {
        return KeyNaming::ofOperator(text[0]);
    }
    return std::nullopt;
}

std::optional<KeyToken> KeyToken::parse(std::string_view text, const CalculatorModel& model) {
    if (text.starts_with(waitPrefix)) {
        const auto value = decimalSeconds(text.substr(waitPrefix.size()));
        if (!value) {
            return std::nullopt;
        }
        return KeyToken{Kind::wait, {}, *value};
    }
    Kind kind = Kind::press;
    // "on+f" becomes pressWithON with the key f. Waits are already dealt with, so "on+wait=1" is
    // looked up as a key name.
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
