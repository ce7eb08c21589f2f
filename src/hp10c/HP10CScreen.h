// The HP-10C's display as a pure function of the engine's state and run state, so that each
// screen can be shown without playing the keys that lead to it.
#pragma once

#include "hp10c/HP10C.h"
#include "hp10c/Screen.h"

namespace quillet {

// What the display shows: switched off, self test, held keys, messages, the running blink,
// program lines, the number formats and the number being keyed in, with the annunciators.
// Raises no overflow in a watch around it.
Screen hp10cScreen(const HP10C::State& state, const HP10C::Transient& transient);

} // namespace quillet
