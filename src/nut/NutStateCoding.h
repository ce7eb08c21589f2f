// The processor snapshot as a binary property list (bplist00), in the shape kept in the
// settings store: one dictionary whose keys are the field names of Nut::State.
#pragma once

#include "nut/Nut.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quillet {

struct NutStateCoding {
    // Nothing when the property list cannot be written.
    static std::optional<std::vector<uint8_t>> encode(const Nut::State& state);
    // Nothing when the bytes are not a binary property list of that shape: a missing key or a
    // value of the wrong form fails the whole decoding. Lengths and ranges are restore()'s to
    // check.
    static std::optional<Nut::State> decode(std::span<const uint8_t> bytes);
};

} // namespace quillet
