// Where the HP-10C engine keeps its memory in the shared memory-image addresses: R0-R9 from E0
// and up to 79 program lines seven to a register, downwards from FC, with the end pointer in FE.
// These match the firmware models' RAM addresses, so programs move through the same image.
#pragma once

namespace quillet {

struct HP10CLayout {
    static constexpr int minLines = 9;
    static constexpr int maxLines = 79;
    static constexpr int linesPerRegister = 7;
    static constexpr int registerCount = 10;
    static constexpr int firstRegister = 0xE0;
    static constexpr int programStart = 0xFC;
    static constexpr int programEnd = 0xFE;
    static constexpr int lowestProgramRegister = programStart - (maxLines - 1) / linesPerRegister;
};

} // namespace quillet
