// One saved program of a model's library: its number in the list, its name and its memory
// image, and what went wrong if part of it could not be read.
#pragma once

#include "core/memory/ProgramContent.h"
#include "programs/ProgramError.h"

#include <optional>
#include <string>

namespace quillet {

struct CalculatorProgram {
    int number = 0;
    std::string name;
    ProgramContent content;
    std::optional<ProgramError> error;

    friend bool operator==(const CalculatorProgram&, const CalculatorProgram&) = default;

    // A program is identified by its number in the list.
    int id() const { return number; }
    // "3  Loan", followed by the error in parentheses when there is one.
    std::string title() const { return title(number, name, error); }
    static std::string title(int number, const std::string& name,
                             const std::optional<ProgramError>& error);
};

} // namespace quillet
