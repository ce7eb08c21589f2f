#include "core/lcd/ModeBit.h"

namespace quillet {

namespace {

ProgramContent::Digits registerOf(ModeBit::Ram ram, std::size_t address) {
    return address < ram.size() ? ram[address] : ProgramContent::Digits{};
}

// Register 15 holds the limits of the data registers and matrices; C0 in its top digits is
// the layout without the complex stack.
bool complexStackAllotted(ModeBit::Ram ram) {
    const auto limits = registerOf(ram, 0x15);
    return !(limits[13] == 0xC && limits[12] == 0);
}

// Register 06 holds the number base; 0xC in its top digit is floating-point mode.
bool floatingPointBase(ModeBit::Ram ram) {
    return registerOf(ram, 0x06)[13] == 0xC;
}

} // namespace

const ModeBit& ModeBit::hp15cComplex() {
    static const ModeBit bit{3, Annunciator{0x0A, 8, 0x01}, complexStackAllotted};
    return bit;
}

const ModeBit& ModeBit::hp16cFloat() {
    static const ModeBit bit{10, std::nullopt, floatingPointBase};
    return bit;
}

} // namespace quillet
