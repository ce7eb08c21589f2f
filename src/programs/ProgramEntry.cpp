/*
 * Builds the title through CalculatorProgram, so both follow the same rule.
 */
#include "programs/ProgramEntry.h"

#include "programs/CalculatorProgram.h"

namespace quillet {

std::string ProgramEntry::title() const {
    return CalculatorProgram::title(number, name, error);
}

} // namespace quillet
