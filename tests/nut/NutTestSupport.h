// Helpers shared by the processor tests: a processor built from a few lines of test assembly,
// stepping it, and registers written as hexadecimal text.
#pragma once

#include "nut/Nut.h"
#include "support/NutAssembler.h"

#include <string>
#include <string_view>

namespace quillet::test {

inline Nut nutFrom(std::string_view source, int ramSize = 80) {
    return Nut(assemble(source), ramSize);
}

inline void step(Nut& nut, int count = 1) {
    for (int i = 0; i < count; ++i) {
        nut.executeInstruction();
    }
}

// Most significant digit first, like the register is written on paper; shorter text is padded
// with leading zeros.
inline Nut::Register reg(std::string_view hex) {
    Nut::Register r{};
    int i = 0;
    for (auto it = hex.rbegin(); it != hex.rend() && i < Nut::wsize; ++it, ++i) {
        const char ch = *it;
        r[i] = static_cast<uint8_t>(ch <= '9' ? ch - '0' : (ch | 0x20) - 'a' + 10);
    }
    return r;
}

inline std::string hex(const Nut::Register& r) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int i = Nut::wsize - 1; i >= 0; --i) {
        text += r[i] < 16 ? digits[r[i]] : '?';
    }
    return text;
}

} // namespace quillet::test
