// Our own firmware that never sleeps: it shows a count that goes up by one every tenth of a
// second at the real instruction rate, so the display changes ten times a second.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quillet::test {

struct CounterFirmware {
    // Instructions from power-up until count 0 is in the display register.
    static constexpr int startInstructions = 7;
    // Instructions from one count to the next: 384 of 3839.29 a second is 0.1 s.
    static constexpr int instructionsPerCount = 384;

    // The assembly source.
    static std::string_view source();
    // The source assembled into a ROM image.
    static std::vector<uint16_t> image();
};

} // namespace quillet::test
