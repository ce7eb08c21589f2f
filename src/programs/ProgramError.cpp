/*
 * Words the message on demand; the error stores only the line.
 */
#include "programs/ProgramError.h"

#include "core/Strings.h"

namespace quillet {

std::string ProgramError::text() const {
    return Strings::badRegisterLine(line);
}

} // namespace quillet
