// The value of one hexadecimal digit, as ROM object files, code tables and program files write
// them in either case.
#pragma once

namespace quillet {

// 0 to 15, or -1 for a character that is no hexadecimal digit.
constexpr int hexDigitValue(char32_t c) {
    if (c >= U'0' && c <= U'9') {
        return static_cast<int>(c - U'0');
    }
    if (c >= U'a' && c <= U'f') {
        return static_cast<int>(c - U'a') + 10;
    }
    if (c >= U'A' && c <= U'F') {
        return static_cast<int>(c - U'A') + 10;
    }
    return -1;
}

} // namespace quillet
