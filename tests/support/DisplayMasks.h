// Display contents for tests, written as the bar masks of the positions from the sign on.
#pragma once

#include "core/lcd/LCDContent.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace quillet::test {

// The masks fill the positions from the sign on; the rest stay blank.
constexpr LCDContent lcd(std::initializer_list<uint16_t> masks) {
    LCDContent content;
    std::size_t position = 0;
    for (const uint16_t mask : masks) {
        content.segments[position++] = mask;
    }
    return content;
}

} // namespace quillet::test
