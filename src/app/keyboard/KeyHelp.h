// What a key of the photograph explains about itself on a hover: its cap, its f and g functions
// as the face prints them, and the computer keys that play it, taken from the key map.
#pragma once

#include "core/keys/KeyCode.h"

#include <string>

namespace quillet {

struct CalculatorModel;

struct KeyHelp {
    // One line each, in the interface language; lines without content are left out.
    static std::string tooltip(KeyCode code, const CalculatorModel& model);
};

} // namespace quillet
