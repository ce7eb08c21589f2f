/*
 * Builds a program's line in the list from number and name, with any error's text appended in
 * parentheses.
 */
#include "programs/CalculatorProgram.h"

namespace quillet {

std::string CalculatorProgram::title(int number, const std::string& name,
                                     const std::optional<ProgramError>& error) {
    std::string text = std::to_string(number) + "  " + name;
    if (error) {
        text += "  (" + error->text() + ")";
    }
    return text;
}

} // namespace quillet
