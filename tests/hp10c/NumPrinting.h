// Readable Num values in test failure messages, e.g. "-1234567890e3".
#pragma once

#include "hp10c/Num.h"

#include <ostream>

namespace quillet {

inline void PrintTo(const Num& value, std::ostream* os) {
    *os << (value.negative ? "-" : "+") << value.mantissa << "e" << value.exponent;
}

} // namespace quillet
