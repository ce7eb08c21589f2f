// The Nut processor as the inspector shows it: its registers, return stack, keyboard and
// display flags on the registers tab; every RAM register that exists on the memory tab, named
// by what the model's memory layout keeps in it.
#pragma once

#include "core/memory/ProgramMemory.h"
#include "host/inspection/InspectorModel.h"
#include "nut/Nut.h"

#include <optional>
#include <string>
#include <vector>

namespace quillet {

struct ProcessorInspection {
    // What a RAM register holds: the display, the program's end, the program, the data, or
    // nothing the layout names.
    enum class Role { display, endPointer, program, storage, other };

    // The display registers are the same on every model.
    static constexpr int firstDisplayRegister = 9;
    static constexpr int lastDisplayRegister = 10;

    // The role of the register at address under the layout; the program's registers are those
    // its end pointer in the processor's RAM reaches. Without a layout only the display is known.
    static Role role(const Nut& nut, const std::optional<ProgramMemory>& layout, int address);
    // "E0 (storage)", "1F": the address in hexadecimal and the role in the interface language.
    static std::string ramName(int address, Role role);

    static std::vector<InspectorSection> sections(const Nut& nut,
                                                  const std::optional<ProgramMemory>& layout);
};

} // namespace quillet
