// An HP-10C operation refused with its error number; shown as "Error n".
#pragma once

#include <exception>

namespace quillet {

struct CalcError : std::exception {
    int number = 0;

    explicit CalcError(int number) : number(number) {}
    const char* what() const noexcept override { return "HP-10C error"; }
};

} // namespace quillet
