/*
 * Turns a read error into a message built around the rejected line.
 */
#include "programs/ProgramError.h"

#include "core/text/Strings.h"

namespace quillet {

std::string ProgramError::text() const {
    return tooLongProgram ? Strings::programTooLong(line) : Strings::badRegisterLine(line);
}

} // namespace quillet
