#include "programs/ProgramError.h"

#include "core/text/Strings.h"

namespace quillet {

std::string ProgramError::text() const {
    return Strings::badRegisterLine(line);
}

} // namespace quillet
