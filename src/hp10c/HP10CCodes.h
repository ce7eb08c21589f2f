// The HP-10C's program codes: every op a program line can hold, in the order of its byte
// value, and the keys that list each one.
#pragma once

#include "hp10c/Op.h"

#include <string>
#include <vector>

namespace quillet::hp10c {

// Every op a program line can hold, its position being the line's byte value.
const std::vector<Op>& allOps();
// The byte-to-key-code table in the form the listings read: "00  22 00" a line.
const std::string& codeTable();
// The keys that record op, as a program line lists them: {"44", "40", "3"} for STO + 3;
// nothing for a code that is no op.
std::vector<std::string> keycodes(const Op& op);

} // namespace quillet::hp10c
