#include "core/calculator/NumberEntry.h"

#include "core/keys/KeyCode.h"
#include "core/keys/Keyboard.h"
#include "core/model/CalculatorModel.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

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

// What a character of the text is to a number: parts of it, marks that may touch it, or else.
enum class Kind {
    digit,
    point,
    comma,
    // Spaces and apostrophes only ever group digits.
    space,
    apostrophe,
    plus,
    minus,
    exponent,
    // Blanks and marks may touch a number without changing it: "= 42", "(42)", "42 €".
    blank,
    mark,
    other
};

struct Character {
    Kind kind = Kind::other;
    char digit = 0;
};

struct Spelling {
    std::string_view bytes;
    Kind kind;
};

// The characters other programs write in and around numbers, beyond digits, blanks and marks.
constexpr std::array spellings = {
    Spelling{".", Kind::point},      Spelling{",", Kind::comma},
    Spelling{" ", Kind::space},      Spelling{"\u00A0", Kind::space},
    Spelling{"\u202F", Kind::space}, Spelling{"\u2009", Kind::space},
    Spelling{"'", Kind::apostrophe}, Spelling{"\u2019", Kind::apostrophe},
    Spelling{"+", Kind::plus},       Spelling{"-", Kind::minus},
    Spelling{"\u2212", Kind::minus}, Spelling{"e", Kind::exponent},
    Spelling{"E", Kind::exponent},   Spelling{"\u20AC", Kind::mark},
    Spelling{"\u00A3", Kind::mark},  Spelling{"\u00A5", Kind::mark},
    Spelling{"\u2248", Kind::mark},  Spelling{"\u201C", Kind::mark},
    Spelling{"\u201D", Kind::mark},  Spelling{"\u201E", Kind::mark},
    Spelling{"\u2018", Kind::mark},  Spelling{"\u00AB", Kind::mark},
    Spelling{"\u00BB", Kind::mark},  Spelling{"\u2026", Kind::mark},
};
constexpr std::string_view asciiBlanks = "\t\n\r\f\v";
constexpr std::string_view asciiMarks = "=:;!?\"()[]{}<>$";

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

std::vector<Character> charactersOf(std::string_view text) {
    std::vector<Character> characters;
    for (std::size_t at = 0; at < text.size();) {
        const char byte = text[at];
        if (isDigit(byte)) {
            characters.push_back({Kind::digit, byte});
            ++at;
            continue;
        }
        const auto rest = text.substr(at);
        const auto known = std::ranges::find_if(spellings, [rest](const Spelling& spelling) {
            return rest.starts_with(spelling.bytes);
        });
        if (known != spellings.end()) {
            characters.push_back({known->kind});
            at += known->bytes.size();
            continue;
        }
        if (asciiBlanks.find(byte) != std::string_view::npos) {
            characters.push_back({Kind::blank});
        } else if (asciiMarks.find(byte) != std::string_view::npos) {
            characters.push_back({Kind::mark});
        } else {
            characters.push_back({Kind::other});
        }
        // Any other character, also an ill-formed sequence, means nothing here.
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0U) == 0x80U) {
            ++at;
        }
    }
    return characters;
}

bool is(const std::vector<Character>& characters, std::size_t at, Kind kind) {
    return at < characters.size() && characters[at].kind == kind;
}

bool isSign(Kind kind) {
    return kind == Kind::plus || kind == Kind::minus;
}

bool isRadixMark(Kind kind) {
    return kind == Kind::point || kind == Kind::comma;
}

bool isSeparator(Kind kind) {
    return isRadixMark(kind) || kind == Kind::space || kind == Kind::apostrophe;
}

// What may stand right before or after the number.
bool mayTouch(Kind kind) {
    return isSeparator(kind) || kind == Kind::blank || kind == Kind::mark;
}

// The end of an exponent (e or E, a sign, digits) that starts at `at`, if one does.
std::optional<std::size_t> exponentEnd(const std::vector<Character>& characters, std::size_t at) {
    if (!is(characters, at, Kind::exponent)) {
        return std::nullopt;
    }
    ++at;
    if (at < characters.size() && isSign(characters[at].kind)) {
        ++at;
    }
    if (!is(characters, at, Kind::digit)) {
        return std::nullopt;
    }
    while (is(characters, at, Kind::digit)) {
        ++at;
    }
    return at;
}

// The mantissa's digits and separators as written.
struct Mantissa {
    std::vector<Character> parts;
    bool withExponent = false;

    std::size_t count(Kind kind) const {
        return static_cast<std::size_t>(std::ranges::count(parts, kind, &Character::kind));
    }
};

struct Digits {
    std::string digits;
    // Absent when the text has no decimal mark.
    std::optional<std::size_t> integerCount;
};

// Where the decimal mark is among the mantissa's parts, if it has one: with both point and comma
// the last of them (once only); a mark that occurs more than once groups; so does a lone comma
// between one to three digits and exactly three when a comma groups thousands.
std::optional<std::size_t> decimalMark(const Mantissa& mantissa, NumberEntry::LoneComma loneComma) {
    const auto& parts = mantissa.parts;
    const auto last =
        std::ranges::find_if(parts.rbegin(), parts.rend(), isRadixMark, &Character::kind);
    if (last == parts.rend()) {
        return std::nullopt;
    }
    const auto at = static_cast<std::size_t>(parts.rend() - last - 1);
    const Kind kind = last->kind;
    const Kind other = kind == Kind::point ? Kind::comma : Kind::point;
    if (mantissa.count(kind) > 1) {
        // Without the other mark, one that repeats groups; with it, the groups are no number.
        return mantissa.count(other) == 0 ? std::nullopt : std::optional<std::size_t>(at);
    }
    const bool alone = mantissa.count(other) == 0 && mantissa.count(Kind::space) == 0 &&
                       mantissa.count(Kind::apostrophe) == 0;
    const bool groupsThousands = kind == Kind::comma && alone &&
                                 loneComma == NumberEntry::LoneComma::thousands &&
                                 !mantissa.withExponent && at >= 1 && at <= 3 &&
                                 parts.front().digit != '0' && parts.size() - at - 1 == 3;
    if (groupsThousands) {
        return std::nullopt;
    }
    return at;
}

// The digits of the mantissa once its groups are checked: all of one separator, before the
// decimal mark, one to three digits first (not starting with 0) and three in every other group.
std::optional<Digits> digitsOf(const Mantissa& mantissa, NumberEntry::LoneComma loneComma) {
    const auto radix = decimalMark(mantissa, loneComma);
    const std::size_t integerEnd = radix.value_or(mantissa.parts.size());
    std::optional<Kind> grouping;
    std::size_t groupLength = 0;
    Digits result;
    for (std::size_t i = 0; i < integerEnd; ++i) {
        const Character& part = mantissa.parts[i];
        if (part.kind == Kind::digit) {
            result.digits += part.digit;
            ++groupLength;
            continue;
        }
        const bool fits =
            grouping ? part.kind == *grouping && groupLength == 3
                     : groupLength >= 1 && groupLength <= 3 && result.digits.front() != '0';
        if (!fits) {
            return std::nullopt;
        }
        grouping = part.kind;
        groupLength = 0;
    }
    if (grouping && groupLength != 3) {
        return std::nullopt;
    }
    if (radix) {
        result.integerCount = result.digits.size();
        for (std::size_t i = *radix + 1; i < mantissa.parts.size(); ++i) {
            if (mantissa.parts[i].kind != Kind::digit) {
                return std::nullopt;
            }
            result.digits += mantissa.parts[i].digit;
        }
    }
    return result;
}

std::optional<Decimal> parse(std::string_view text, NumberEntry::LoneComma loneComma) {
    const std::vector<Character> characters = charactersOf(text);
    const auto firstDigit = std::ranges::find(characters, Kind::digit, &Character::kind);
    if (firstDigit == characters.end()) {
        return std::nullopt;
    }
    auto at = static_cast<std::size_t>(firstDigit - characters.begin());

    // A decimal mark and a sign may stand before the first digit.
    std::size_t start = at;
    Mantissa mantissa;
    if (start > 0 && isRadixMark(characters[start - 1].kind)) {
        --start;
        mantissa.parts.push_back(characters[start]);
    }
    Decimal number;
    if (start > 0 && isSign(characters[start - 1].kind)) {
        --start;
        number.negative = characters[start].kind == Kind::minus;
    }

    // Digits, a separator only between two of them, and a decimal mark right before an exponent.
    while (at < characters.size()) {
        const Kind kind = characters[at].kind;
        const bool part = kind == Kind::digit ||
                          (isSeparator(kind) && is(characters, at + 1, Kind::digit)) ||
                          (isRadixMark(kind) && exponentEnd(characters, at + 1));
        if (!part) {
            break;
        }
        mantissa.parts.push_back(characters[at]);
        ++at;
    }

    long long exponent = 0;
    if (const auto end = exponentEnd(characters, at)) {
        mantissa.withExponent = true;
        ++at;
        bool negativeExponent = false;
        if (isSign(characters[at].kind)) {
            negativeExponent = characters[at].kind == Kind::minus;
            ++at;
        }
        for (; at < *end; ++at) {
            exponent = std::min(exponent * 10 + (characters[at].digit - '0'), exponentLimit);
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }

    // The text around the number may say what it is, but holds no other number and no sign.
    if ((start > 0 && !mayTouch(characters[start - 1].kind)) ||
        (at < characters.size() && !mayTouch(characters[at].kind))) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const Kind kind = characters[i].kind;
        if ((i < start || i >= at) && (kind == Kind::digit || isSign(kind))) {
            return std::nullopt;
        }
    }

    auto read = digitsOf(mantissa, loneComma);
    if (!read) {
        return std::nullopt;
    }
    std::string digits = std::move(read->digits);
    const std::optional<std::size_t> integerCount = read->integerCount;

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

std::optional<std::vector<KeyCode>>
NumberEntry::keys(std::string_view text, const CalculatorModel& model, LoneComma loneComma) {
    const auto number = parse(text, loneComma);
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
