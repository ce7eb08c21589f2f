// How a model is emulated: its own firmware on the Nut processor, or the HP-10C engine.
#pragma once

namespace quillet {

enum class Emulation { microcode, manual };

} // namespace quillet
