/*
 * Linear searches through the constant tables of Keyboard, each giving nullopt when no entry
 * matches.
 */
#include "core/keys/Keyboard.h"

namespace quillet {

std::optional<int> Keyboard::digitValue(KeyCode keyCode) {
    for (std::size_t value = 0; value < digitCodes.size(); ++value) {
        if (digitCodes[value] == keyCode) {
            return static_cast<int>(value);
        }
    }
    return std::nullopt;
}

std::optional<uint8_t> Keyboard::nutCode(KeyCode keyCode) {
    for (const auto& [key, scanCode] : nutCodes) {
        if (key == keyCode) {
            return scanCode;
        }
    }
    return std::nullopt;
}

// Compares numbers instead of casting the input, so 46, which is in no row, gives nullopt rather
// than an invalid KeyCode.
std::optional<KeyCode> Keyboard::code(int number) {
    for (const KeyCode code : allCodes) {
        if (keyNumber(code) == number) {
            return code;
        }
    }
    return std::nullopt;
}

} // namespace quillet
