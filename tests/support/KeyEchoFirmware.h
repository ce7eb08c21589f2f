// Our own small firmware for the Nut processor, used by the processor and host tests: it shows
// the scan code of each key as two hexadecimal digits and powers off until the next key.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quillet::test {

struct KeyEchoFirmware {
    // Display positions of the scan code's high and low hexadecimal digit (both in register 10).
    static constexpr int highPosition = 9;
    static constexpr int lowPosition = 10;

    // The assembly source.
    static std::string_view source();
    // The source assembled into a ROM image.
    static std::vector<uint16_t> image();
};

} // namespace quillet::test
