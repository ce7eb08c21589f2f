// The code tables of the four firmware models as text, one line per opcode: the opcode in
// lower-case hexadecimal, two spaces, then the key codes the calculator shows for it.
#pragma once

#include <string_view>

namespace quillet {

struct CodeTables {
    static std::string_view hp11c();
    static std::string_view hp12c();
    static std::string_view hp15c();
    static std::string_view hp16c();
};

} // namespace quillet
