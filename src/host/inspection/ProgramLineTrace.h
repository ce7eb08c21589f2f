// One HP-10C program line as the trace shows it: its number, the keys that record it and X after
// it ran.
#pragma once

#include "programs/ProgramStep.h"

#include <string>

namespace quillet {

struct ProgramLineTrace {
    int line = 0;
    ProgramStep step;
    // X with all its digits ("0.125", "1.5e12").
    std::string x;

    friend bool operator==(const ProgramLineTrace&, const ProgramLineTrace&) = default;

    // The line as a program listing writes it, with the keys' names, then X:
    // "003  44 40 3    STO + 3      X: 5".
    std::string text() const;
};

} // namespace quillet
