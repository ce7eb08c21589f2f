// The inverse of the step listing: the program bytes a listing's step stands for, and a memory
// image with a program's bytes stored as the calculator keeps them.
#pragma once

#include "core/memory/ProgramContent.h"
#include "core/memory/ProgramMemory.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace quillet {

struct ProgramAssembler {
    // The bytes of the step a listing line gives after its number: its key codes, its key names
    // or both as the listing writes them, the codes perhaps cut to their column. Nothing when
    // the text names no step of the model.
    static std::optional<std::vector<int>> stepBytes(const ProgramMemory& memory,
                                                     std::string_view text);
    // The most program bytes the layout has room for.
    static std::size_t capacity(const ProgramMemory& memory);
    // The content with its program replaced by these bytes, padded with blank steps to a length
    // the model keeps, and its end set; registers that hold no program byte stay as they are.
    static ProgramContent assemble(const ProgramMemory& memory, std::vector<int> bytes,
                                   ProgramContent content);
};

} // namespace quillet
