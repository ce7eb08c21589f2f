/*
 * Builds the list line for one program from its number, name and error.
 */
#include "programs/CalculatorProgram.h"

namespace quillet {

std::string CalculatorProgram::title() const {
    std::string text = std::to_string(number) + "  " + name;
    if (error) {
        text += "  (" + error->text() + ")";
    }
    return text;
}

} // namespace quillet
