// One field of the processor that its snapshot keeps: the name it is stored under, its form
// there, and the values restore() takes for it, or for each of its digits or entries.
#pragma once

#include <cstdint>

namespace quillet {

struct NutField {
    enum class Form : uint8_t {
        number, // an integer or Boolean, or a list of integers
        bytes,  // one byte string
    };

    const char* name;
    Form form;
    int64_t low;
    int64_t high;

    constexpr bool accepts(int64_t value) const { return value >= low && value <= high; }
};

} // namespace quillet
