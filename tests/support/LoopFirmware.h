// Our own firmware that works through a fixed loop of about ten million instructions after
// power-up and then sleeps: the work of a long program, for the speed benchmark.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quillet::test {

struct LoopFirmware {
    // Instructions from power-up up to and including the one that puts the processor to sleep.
    static constexpr int instructions = 9'978'121;

    // The assembly source.
    static std::string_view source();
    // The source assembled into a ROM image.
    static std::vector<uint16_t> image();
};

} // namespace quillet::test
