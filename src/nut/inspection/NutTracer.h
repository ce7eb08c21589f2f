// Runs one instruction on a processor and tells what it did.
#pragma once

#include "nut/Nut.h"
#include "nut/inspection/NutTraceLine.h"

#include <optional>

namespace quillet {

struct NutTracer {
    // The instruction executeInstruction() runs now, run; nothing when the processor sleeps on
    // and so ran none. The processor ends exactly as executeInstruction() alone leaves it.
    static std::optional<NutTraceLine> step(Nut& nut);
};

} // namespace quillet
