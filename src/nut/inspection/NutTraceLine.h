// What one instruction did, as the trace shows it: where it stood, its words and text, and each
// part of the processor it changed with the old and the new value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillet {

struct NutTraceLine {
    struct Change {
        // The field's name ("C", "carry", "ram[9]", "keyboard").
        std::string name;
        std::string before;
        std::string after;

        friend bool operator==(const Change&, const Change&) = default;
    };

    uint16_t address = 0;
    std::vector<uint16_t> words;
    std::string instruction;
    std::vector<Change> changes;

    friend bool operator==(const NutTraceLine&, const NutTraceLine&) = default;

    // "01a3  1a8      C=0 W        C: 00000000000123 → 00000000000000", the changes one
    // after the other, separated by two spaces.
    std::string text() const;
};

} // namespace quillet
