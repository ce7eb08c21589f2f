// Program transfer of the firmware models: the memory image's digits straight out of and into
// the processor's RAM, and the memory mode brought in line after a load.
#include "host/MicrocodeCalculator.h"

#include <cstddef>

namespace quillet {

namespace {

// A mask keeps to the four bits a digit has, whatever a layout says.
constexpr uint8_t digitBits = 0x0F;

bool isAddress(int address) {
    return address >= 0 && address < Nut::maxRAM;
}

} // namespace

bool MicrocodeCalculator::canTransferPrograms() const {
    return nut_ && model().programMemory && nut_->displayEnable && !nut_->displayBlink;
}

std::optional<ProgramContent> MicrocodeCalculator::handleReadProgram() {
    if (!canTransferPrograms()) {
        return std::nullopt;
    }
    settle();
    return peekProgram();
}

std::optional<ProgramContent> MicrocodeCalculator::peekProgram() const {
    if (!nut_ || !model().programMemory) {
        return std::nullopt;
    }
    ProgramContent content;
    for (const auto& reg : model().programMemory->image.registers) {
        ProgramContent::Digits digits{};
        // Missing RAM reads as zeros, as the firmware would see it.
        if (isAddress(reg.address) && nut_->ramExists()[static_cast<std::size_t>(reg.address)]) {
            const auto& ram = nut_->ram[static_cast<std::size_t>(reg.address)];
            for (std::size_t i = 0; i < digits.size(); ++i) {
                digits[i] = static_cast<uint8_t>(ram[i] & reg.masks[i] & digitBits);
            }
        }
        content.registers[reg.address] = digits;
    }
    return content;
}

bool MicrocodeCalculator::handleLoadProgram(const ProgramContent& content) {
    if (!canTransferPrograms()) {
        return false;
    }
    settle();
    const auto& image = model().programMemory->image;
    for (const auto& reg : image.registers) {
        // Missing RAM keeps nothing, so nothing is written there that a read would bring back.
        if (!isAddress(reg.address) || !nut_->ramExists()[static_cast<std::size_t>(reg.address)]) {
            continue;
        }
        const auto digits = content.digits(reg.address);
        auto& ram = nut_->ram[static_cast<std::size_t>(reg.address)];
        for (std::size_t i = 0; i < digits.size(); ++i) {
            const auto mask = static_cast<uint8_t>(reg.masks[i] & digitBits);
            ram[i] = static_cast<uint8_t>((digits[i] & mask) | (ram[i] & ~mask));
        }
    }
    if (image.modeBit) {
        applyModeBit(*image.modeBit);
    }
    updateDisplay();
    memoryChanges().notify();
    return true;
}

void MicrocodeCalculator::settle() {
    // The inspector holds the processor between two instructions, a transfer included.
    if (isPaused()) {
        return;
    }
    const bool wasAwake = nut_->awake;
    for (int i = 0; i < settleLimit && nut_->awake; ++i) {
        nut_->executeInstruction();
    }
    if (wasAwake) {
        memoryChanges().notify();
    }
}

void MicrocodeCalculator::applyModeBit(const ModeBit& bit) {
    const bool isSet = bit.isSet && bit.isSet(ModeBit::Ram(nut_->ram));
    if (bit.statusBit >= 0 && bit.statusBit < 16) {
        const auto flag = static_cast<uint16_t>(1u << bit.statusBit);
        nut_->s = static_cast<uint16_t>(isSet ? nut_->s | flag : nut_->s & ~flag);
    }
    if (const auto& shown = bit.annunciator;
        shown && isAddress(shown->address) && shown->digit >= 0 && shown->digit < Nut::wsize) {
        auto& digit = nut_->ram[static_cast<std::size_t>(shown->address)]
                               [static_cast<std::size_t>(shown->digit)];
        const auto mask = static_cast<uint8_t>(shown->mask & digitBits);
        digit = static_cast<uint8_t>(isSet ? digit | mask : digit & ~mask);
    }
}

} // namespace quillet
