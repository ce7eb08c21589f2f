// The HP-10C's program transfer: its data registers and program as a memory image laid out
// like the firmware models' RAM, one byte (the op's allOps position) a line, and back.
#pragma once

#include "core/memory/ProgramContent.h"
#include "hp10c/HP10C.h"
#include "hp10c/Num.h"

#include <optional>

namespace quillet::hp10c {

// The registers, the program and its end pointer of state as an image.
ProgramContent memoryImage(const HP10C::State& state);
// Replaces registers, program and line count (pc to 0) of state from an image; refuses,
// changing nothing, an image with a bad end pointer or line count, an unknown op or a register
// that holds no number. The rest of state stays as it was.
bool loadMemoryImage(HP10C::State& state, const ProgramContent& content);
// A number as a register: sign in digit 13 (9 negative), mantissa in 12 to 3, exponent in
// 2 to 0 as three digits in thousands' complement.
ProgramContent::Digits digits(const Num& number);
// The inverse; nothing when a digit is above 9 or the sign digits are not 0 or 9.
std::optional<Num> number(const ProgramContent::Digits& digits);

} // namespace quillet::hp10c
