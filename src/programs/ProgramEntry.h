// A program of a library file as a menu lists it: its number, its name and whether a line of it
// could not be read, without its memory image; and where it stands in the file, from its PROGRAM
// line to the end of its END line, so that it can be read in full once it is chosen.
#pragma once

#include "programs/ProgramError.h"

#include <cstddef>
#include <optional>
#include <string>

namespace quillet {

struct ProgramEntry {
    int number = 0;
    std::string name;
    std::optional<ProgramError> error;
    std::size_t offset = 0;
    std::size_t length = 0;

    friend bool operator==(const ProgramEntry&, const ProgramEntry&) = default;

    // As CalculatorProgram::title().
    std::string title() const;
};

} // namespace quillet
