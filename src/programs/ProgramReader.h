// Reads a model's program out of a memory image through the model's layout, and finds the
// code and key-name tables that list it.
#pragma once

#include "core/memory/ProgramContent.h"
#include "core/memory/ProgramMemory.h"
#include "programs/KeyNames.h"
#include "programs/ProgramCodes.h"
#include "programs/ProgramStep.h"

#include <vector>

namespace quillet {

struct ProgramReader {
    // The tables of the model whose layout this is; a layout of no known model gets empty
    // tables, so its steps show as unknown bytes.
    static const ProgramCodes& codes(const ProgramMemory& memory);
    static const KeyNames& names(const ProgramMemory& memory);

    // The program bytes (0 to 255) in program order; none when the end is invalid.
    static std::vector<int> programBytes(const ProgramMemory& memory,
                                         const ProgramContent& content);
    static std::vector<ProgramStep> steps(const ProgramMemory& memory,
                                          const ProgramContent& content);
    // The image holds neither data nor a program other than blank steps.
    static bool isEmpty(const ProgramMemory& memory, const ProgramContent& content);
};

} // namespace quillet
