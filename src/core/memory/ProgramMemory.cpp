#include "core/memory/ProgramMemory.h"

#include "core/model/HP10CLayout.h"

namespace quillet {

const ProgramMemory& ProgramMemory::hp10c() {
    static const ProgramMemory memory{ModelId::hp10c,
                                      "HP10CPrograms",
                                      "HP10C",
                                      MemoryImage::hp10c(),
                                      HP10CLayout::programStart,
                                      HP10CLayout::programEnd,
                                      0,
                                      0,
                                      false};
    return memory;
}

const ProgramMemory& ProgramMemory::hp11c() {
    static const ProgramMemory memory{
        ModelId::hp11c, "HP11CPrograms", "HP11C", MemoryImage::hp11c(), 0xFC, 0xFE, std::nullopt, 0,
        false};
    return memory;
}

// The first step sits in the top byte of FE; the rest fill whole registers from FD down.
const ProgramMemory& ProgramMemory::hp12c() {
    static const ProgramMemory memory{
        ModelId::hp12c, "HP12CPrograms", "HP12C", MemoryImage::hp12c(), 0xFE, 0xFE, 0, 6, true};
    return memory;
}

const ProgramMemory& ProgramMemory::hp15c() {
    static const ProgramMemory memory{
        ModelId::hp15c, "HP15CPrograms", "HP15C", MemoryImage::hp15c(), 0xFF, 0x16, std::nullopt, 0,
        false};
    return memory;
}

const ProgramMemory& ProgramMemory::hp16c() {
    static const ProgramMemory memory{
        ModelId::hp16c, "HP16CPrograms", "HP16C", MemoryImage::hp16c(), 0xFC, 0xFE, std::nullopt, 0,
        false};
    return memory;
}

} // namespace quillet
