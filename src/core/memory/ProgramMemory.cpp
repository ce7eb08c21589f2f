/*
 * Turns a constant table with one row per model into ProgramMemory values. The rows hold string
 * views, so the table can be checked at compile time; make copies a row into owned strings and
 * adds the model's memory image. ProgramMemory::of builds the whole set on its first call and from
 * then on hands out references into it, and the named accessors go through it.
 */
#include "core/memory/ProgramMemory.h"

#include "core/model/HP10CLayout.h"

#include <array>
#include <string_view>

namespace quillet {

namespace {

struct Row {
    ModelId model;
    // The program file's first line; its base name adds "Programs".
    std::string_view header;
    int programStart;
    int programEnd;
    std::optional<int> blankStep = std::nullopt;
    int programStartByte = 0;
    bool lengthFromBlocks = false;
    int minimumLength = 0;
};

constexpr std::array<Row, modelCount> rows{{
    {.model = ModelId::hp10c,
     .header = "HP10C",
     .programStart = HP10CLayout::programStart,
     .programEnd = HP10CLayout::programEnd,
     .blankStep = 0,
     .minimumLength = HP10CLayout::minLines},
    {.model = ModelId::hp11c, .header = "HP11C", .programStart = 0xFC, .programEnd = 0xFE},
    // The first step sits in the top byte of FE; the rest fill whole registers from FD down.
    {.model = ModelId::hp12c,
     .header = "HP12C",
     .programStart = 0xFE,
     .programEnd = 0xFE,
     .blankStep = 0,
     .programStartByte = 6,
     .lengthFromBlocks = true,
     .minimumLength = 8},
    {.model = ModelId::hp15c, .header = "HP15C", .programStart = 0xFF, .programEnd = 0x16},
    {.model = ModelId::hp16c, .header = "HP16C", .programStart = 0xFC, .programEnd = 0xFE},
}};
// Lookups use the model's number as the row index, so order matters. A forgotten last row would be
// zero-filled and claim hp10c, whose index 0 is not 4, and the build would stop.
static_assert(hasOneRowPerModel(rows));

ProgramMemory make(const Row& row) {
    return {
        .model = row.model,
        .userFile = std::string(row.header) + "Programs",
        .header = std::string(row.header),
        .image = MemoryImage::of(row.model),
        .programStart = row.programStart,
        .programEnd = row.programEnd,
        .blankStep = row.blankStep,
        .programStartByte = row.programStartByte,
        .lengthFromBlocks = row.lengthFromBlocks,
        .minimumLength = row.minimumLength,
    };
}

} // namespace

const ProgramMemory& ProgramMemory::of(ModelId model) {
    // Made once, on the first call, for all the models together. The values are constant and stay
    // in place, so a returned reference can be kept for the life of the process.
    static const auto memories = perModel([](ModelId each) { return make(rows[indexOf(each)]); });
    return memories[indexOf(model)];
}

const ProgramMemory& ProgramMemory::hp10c() {
    return of(ModelId::hp10c);
}
const ProgramMemory& ProgramMemory::hp11c() {
    return of(ModelId::hp11c);
}
const ProgramMemory& ProgramMemory::hp12c() {
    return of(ModelId::hp12c);
}
const ProgramMemory& ProgramMemory::hp15c() {
    return of(ModelId::hp15c);
}
const ProgramMemory& ProgramMemory::hp16c() {
    return of(ModelId::hp16c);
}

} // namespace quillet
