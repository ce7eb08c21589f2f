/*
 * Searches the layout's tables from front to back; a code they lack gives no value.
 */
#include "core/Keyboard.h"

namespace quillet {

std::optional<int> Keyboard::digitValue(int keyCode) {
    // The index is the digit: 27 stands at index 4, so it gives 4.
    for (std::size_t value = 0; value < digitCodes.size(); ++value) {
        if (digitCodes[value] == keyCode) {
            return static_cast<int>(value);
        }
    }
    return std::nullopt;
}

std::optional<uint8_t> Keyboard::nutCode(int keyCode) {
    for (const auto& [key, scanCode] : nutCodes) {
        if (key == keyCode) {
            return scanCode;
        }
    }
    return std::nullopt;
}

} // namespace quillet
