// Where one model keeps its user program in RAM: the memory image, the registers that hold
// the program and its end, and the name and header of the model's program file.
#pragma once

#include "core/memory/MemoryImage.h"
#include "core/model/ModelId.h"

#include <optional>
#include <string>

namespace quillet {

struct ProgramMemory {
    // The model whose layout this is; absent for a layout of no known model.
    std::optional<ModelId> model;
    // Base name of the model's program file.
    std::string userFile;
    // First line of the model's program file.
    std::string header;
    MemoryImage image;
    // The register holding program byte 0, counted from programStartByte.
    int programStart = 0;
    // The register whose low digits say where the program ends.
    int programEnd = 0;
    // The byte value of an empty step, for a model that fills free program memory with one.
    std::optional<int> blankStep;
    int programStartByte = 0;
    // The length is given in whole registers (HP-12C) rather than by an end pointer.
    bool lengthFromBlocks = false;
    // The shortest program the model keeps; a longer one grows a register of blank steps at a
    // time.
    int minimumLength = 0;

    friend bool operator==(const ProgramMemory&, const ProgramMemory&) = default;

    static const ProgramMemory& of(ModelId model);
    static const ProgramMemory& hp10c();
    static const ProgramMemory& hp11c();
    static const ProgramMemory& hp12c();
    static const ProgramMemory& hp15c();
    static const ProgramMemory& hp16c();
};

} // namespace quillet
