#include "nut/inspection/NutTraceLine.h"

#include "nut/inspection/NutDisassembler.h"

#include <algorithm>

namespace quillet {

namespace {

// Wide enough for the longest instruction text, "?NC GO 0123" and "C=C AND A" alike.
constexpr std::size_t instructionWidth = 12;

} // namespace

std::string NutTraceLine::text() const {
    std::string line = NutDisassembler::lineStart(address, words);
    const std::size_t column = line.size() + instructionWidth + 1;
    line += instruction;
    if (changes.empty()) {
        return line;
    }
    line.resize(std::max(line.size() + 1, column), ' ');
    for (std::size_t k = 0; k < changes.size(); ++k) {
        line += (k == 0 ? "" : "  ") + changes[k].name + ": " + changes[k].before + " → " +
                changes[k].after;
    }
    return line;
}

} // namespace quillet
