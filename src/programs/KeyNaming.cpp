/*
 * Translates between typed characters, listing codes, labels and key codes. Listing codes go both
 * ways, through ofListingCode() and listingCode(), and ofLabel() searches the names in KeyNames
 * before handing the code it finds to ofListingCode().
 */
#include "programs/KeyNaming.h"

#include "core/keys/Keyboard.h"
#include "programs/KeyNames.h"

#include <array>

namespace quillet {

namespace {

constexpr std::array<KeyNaming::CharacterKey, 6> operatorKeys{{
    {'.', KeyCode::point},
    {',', KeyCode::point},
    {'+', KeyCode::plus},
    {'-', KeyCode::minus},
    {'*', KeyCode::times},
    {'/', KeyCode::divide},
}};

// A letter's position here is also its key's index in Keyboard::row1: 'A' is 0 and 'F' is 5.
constexpr std::string_view hexDigits = "ABCDEF";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::span<const KeyNaming::CharacterKey> KeyNaming::operators() {
    return operatorKeys;
}

std::optional<KeyCode> KeyNaming::ofOperator(char character) {
    for (const auto& [typed, code] : operatorKeys) {
        if (character == typed) {
            return code;
        }
    }
    return std::nullopt;
}

// Digits and operators are tried first, so a model's letter table cannot give them another key.
std::optional<KeyCode> KeyNaming::ofCharacter(char character, const CalculatorModel& model) {
    if (isDigit(character)) {
        return Keyboard::digit(character - '0');
    }
    if (const auto code = ofOperator(character)) {
        return code;
    }
    if (const auto found = model.letterKeys.find(character); found != model.letterKeys.end()) {
        return found->second;
    }
    return std::nullopt;
}

std::optional<KeyCode> KeyNaming::ofListingCode(std::string_view code) {
    if (code.size() == 1 && isDigit(code[0])) {
        return Keyboard::digit(code[0] - '0');
    }
    // Only capital letters match; "B" gives row1[1].
    if (code.size() == 1) {
        if (const auto letter = hexDigits.find(code[0]); letter != std::string_view::npos) {
            return Keyboard::row1[letter];
        }
    }
    if (code.size() == 2 && isDigit(code[0]) && isDigit(code[1])) {
        return Keyboard::code((code[0] - '0') * 10 + (code[1] - '0'));
    }
    return std::nullopt;
}

std::string KeyNaming::listingCode(KeyCode key, ModelId model) {
    if (const auto digit = Keyboard::digitValue(key)) {
        return std::to_string(*digit);
    }
    const auto& names = KeyNames::of(model).primary;
    for (std::size_t i = 0; i < hexDigits.size(); ++i) {
        const std::string letter(1, hexDigits[i]);
        // The letter counts only if the model's names contain it, as on the 16C; elsewhere the
        // same key is written as its number.
        if (Keyboard::row1[i] == key && names.contains(letter)) {
            return letter;
        }
    }
    return std::to_string(keyNumber(key));
}

std::optional<KeyCode> KeyNaming::ofLabel(std::string_view label, ModelId model) {
    // Compares whole names, case included, and takes the first match in the order of the codes.
    for (const auto& [code, name] : KeyNames::of(model).primary) {
        if (name == label) {
            return ofListingCode(code);
        }
    }
    return std::nullopt;
}

} // namespace quillet
