// A memory image moved in and out of a calculator: RAM registers of 14 four-bit digits,
// digit 0 least significant. A register not in the map reads as zeros.
#pragma once

#include <array>
#include <cstdint>
#include <map>

namespace quillet {

struct ProgramContent {
    using Digits = std::array<uint8_t, 14>;

    std::map<int, Digits> registers;

    Digits digits(int address) const {
        const auto found = registers.find(address);
        return found == registers.end() ? Digits{} : found->second;
    }

    friend bool operator==(const ProgramContent&, const ProgramContent&) = default;
};

} // namespace quillet
