// An HP-10C state with a program that never stops, for the host tests.
#pragma once

#include "hp10c/HP10C.h"

namespace quillet::test {

// 1 + GTO 01, ready to run from line 00 with the error message dismissed: X counts up.
inline HP10C::State counterProgram() {
    HP10C::State state;
    state.message.reset();
    state.program[0] = Op{Op::Code::digit, 1};
    state.program[1] = Op{Op::Code::add, 0};
    state.program[2] = Op{Op::Code::gto, 1};
    return state;
}

} // namespace quillet::test
