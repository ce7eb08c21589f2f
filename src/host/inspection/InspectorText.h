// How the inspector writes values: processor registers as hexadecimal digits, most significant
// first, and ten-digit decimal numbers as one form for both the HP-10C's numbers and a
// processor register read as the calculators keep numbers in it.
#pragma once

#include "hp10c/Num.h"
#include "nut/Nut.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillet {

struct InspectorText {
    // The register's 14 digits, digit 13 first, in upper case.
    static std::string hex(const Nut::Register& digits);
    // The value's lowest `digits` hexadecimal digits, in upper case.
    static std::string hex(unsigned value, int digits);
    // Sign, the ten mantissa digits with the point after the first, and the exponent:
    // "-1.234567890 E-12", "0.000000000 E0".
    static std::string number(const Num& number);
    // The register read as a number: digit 13 the sign (0 plus, 9 minus), digits 12 to 3 the
    // mantissa, digits 2 to 0 the exponent in tens complement (988 is -12). Nothing when a
    // digit does not fit that form.
    static std::optional<std::string> decimal(const Nut::Register& digits);
};

} // namespace quillet
