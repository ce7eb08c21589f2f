// The code tables of the five models as text, one line per opcode: the opcode in lower-case
// hexadecimal, two spaces, then the key codes the calculator shows for it.
#pragma once

#include "core/model/ModelId.h"

#include <string_view>

namespace quillet {

struct CodeTables {
    static std::string_view of(ModelId model);
};

} // namespace quillet
