#include "core/NumberEntry.h"

#include "core/CalculatorModel.h"
#include "core/KeyCode.h"
#include "core/Keyboard.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

namespace quillet {

namespace {

constexpr std::size_t maxDigits = 10;
constexpr long long maxExponent = 99;
// Far beyond any exponent that can be typed, yet far from overflowing while digits are added.
constexpr long long exponentLimit = 1'000'000'000;
// The model's keyboard letters name its CHS and EEX keys; a model without one lacks that key.
constexpr char chsLetter = 'c';
constexpr char eexLetter = 'e';

// A number as significant digits d1 d2 ... with d1 not 0 and no trailing 0, meaning
// d1.d2... x 10^exponent; no digits for zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    long long exponent = 0;
};

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::optional<Decimal> parse(std::string_view text) {
    text = trimmed(text);
    std::size_t at = 0;
    Decimal number;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        number.negative = text[at] == '-';
        ++at;
    }

    std::string digits;
    std::optional<std::size_t> integerCount;
    int points = 0;
    int commas = 0;
    for (; at < text.size(); ++at) {
        const char character = text[at];
        if (isDigit(character)) {
            digits += character;
        } else if (character == '.' || character == ',') {
            (character == '.' ? points : commas) += 1;
            integerCount = digits.size();
        } else {
            break;
        }
    }
    // One separator of either kind: a comma is read as the decimal point only when it is alone.
    if (digits.empty() || points + commas > 1) {
        return std::nullopt;
    }

    long long exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        bool negativeExponent = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            negativeExponent = text[at] == '-';
            ++at;
        }
        const std::size_t start = at;
        for (; at < text.size() && isDigit(text[at]); ++at) {
            exponent = std::min(exponent * 10 + (text[at] - '0'), exponentLimit);
        }
        if (at == start) {
            return std::nullopt;
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    if (at != text.size()) {
        return std::nullopt;
    }

    // digits x 10^(exponent - fraction digits), moved to one digit before the point.
    const auto fractionCount =
        static_cast<long long>(digits.size() - integerCount.value_or(digits.size()));
    const auto leadingZeros = digits.find_first_not_of('0');
    if (leadingZeros == std::string::npos) {
        return Decimal{};
    }
    digits.erase(0, leadingZeros);
    number.exponent = exponent - fractionCount + static_cast<long long>(digits.size()) - 1;

    if (digits.size() > maxDigits) {
        const bool roundUp = digits[maxDigits] >= '5';
        digits.resize(maxDigits);
        if (roundUp) {
            std::size_t i = maxDigits;
            while (i > 0 && digits[i - 1] == '9') {
                digits[--i] = '0';
            }
            if (i == 0) {
                // Every digit was a 9 and is a 0 now: the carry makes a new first digit.
                digits[0] = '1';
                ++number.exponent;
            } else {
                ++digits[i - 1];
            }
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    number.digits = std::move(digits);
    return number;
}

void addDigits(std::vector<KeyCode>& keys, std::string_view digits) {
    for (const char digit : digits) {
        keys.push_back(Keyboard::digit(digit - '0'));
    }
}

std::optional<KeyCode> letterKey(const CalculatorModel& model, char letter) {
    if (const auto found = model.letterKeys.find(letter); found != model.letterKeys.end()) {
        return found->second;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::vector<KeyCode>> NumberEntry::keys(std::string_view text,
                                                      const CalculatorModel& model) {
    const auto number = parse(text);
    if (!number || number->exponent > maxExponent || number->exponent < -maxExponent) {
        return std::nullopt;
    }
    if (number->digits.empty()) {
        return std::vector<KeyCode>{Keyboard::digit(0)};
    }

    const std::string& digits = number->digits;
    const long long exponent = number->exponent;
    const auto count = static_cast<long long>(digits.size());
    std::vector<KeyCode> keys;
    bool withExponent = false;
    if (exponent >= 0 && exponent < static_cast<long long>(maxDigits)) {
        // Within the ten places the number is typed as it reads.
        const auto integerCount = static_cast<std::size_t>(exponent + 1);
        addDigits(keys, std::string_view(digits).substr(0, integerCount));
        if (digits.size() < integerCount) {
            addDigits(keys, std::string(integerCount - digits.size(), '0'));
        } else if (digits.size() > integerCount) {
            keys.push_back(KeyCode::point);
            addDigits(keys, std::string_view(digits).substr(integerCount));
        }
    } else if (exponent < 0 && count - exponent <= static_cast<long long>(maxDigits)) {
        // The 0 before the point is one of the ten places shown.
        keys.push_back(KeyCode::point);
        addDigits(keys, std::string(static_cast<std::size_t>(-exponent - 1), '0'));
        addDigits(keys, digits);
    } else {
        withExponent = true;
        addDigits(keys, std::string_view(digits).substr(0, 1));
        if (digits.size() > 1) {
            keys.push_back(KeyCode::point);
            addDigits(keys, std::string_view(digits).substr(1));
        }
    }

    const auto chs = letterKey(model, chsLetter);
    const bool negativeExponent = withExponent && exponent < 0;
    if ((number->negative || negativeExponent) && !chs) {
        return std::nullopt;
    }
    if (number->negative) {
        keys.push_back(*chs);
    }
    if (withExponent) {
        const auto eex = letterKey(model, eexLetter);
        if (!eex) {
            return std::nullopt;
        }
        keys.push_back(*eex);
        addDigits(keys, std::to_string(exponent < 0 ? -exponent : exponent));
        if (negativeExponent) {
            keys.push_back(*chs);
        }
    }
    return keys;
}

} // namespace quillet
