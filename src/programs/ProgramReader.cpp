/*
 * Finds where a program ends in a memory image and gathers its bytes. programLength() works out
 * the count from the register at programEnd, programBytes() walks that many bytes, and steps()
 * hands them to the model's code table. An end outside the layout's bounds gives length 0, so the
 * later stages see an empty program.
 */
#include "programs/ProgramReader.h"

#include <algorithm>
#include <array>

namespace quillet {

namespace {

constexpr int bytesPerRegister = 7;

int digit(const ProgramContent::Digits& digits, int index) {
    return digits[static_cast<std::size_t>(index)] & 0x0F;
}

// Bytes in the program, counted from programStartByte of programStart; 0 when none.
int programLength(const ProgramMemory& memory, const ProgramContent& content) {
    const auto end = content.digits(memory.programEnd);
    const int lower = memory.image.storage.lower;
    int length = 0;
    if (memory.lengthFromBlocks) {
        // The digit picks the lowest program register, 0xF0 to 0xFF. With programStart 0xFF,
        // programStartByte 1 and digit 12, lowest is 0xFC and the length (255 - 252 + 1) × 7 - 1 =
        // 27.
        const int lowest = digit(end, 2) + 0xF0;
        if (lowest < lower || lowest >= memory.programStart) {
            return 0;
        }
        length = (memory.programStart - lowest + 1) * bytesPerRegister - memory.programStartByte;
    } else {
        const int last = digit(end, 0) + 16 * digit(end, 1);
        const int bytesInLast = digit(end, 2);
        if (last < lower || last > memory.programStart || bytesInLast == 0 ||
            bytesInLast > bytesPerRegister) {
            return 0;
        }
        // Full registers above the last one plus the bytes used in it: programStart 0xFF, last
        // 0xFD, 3 bytes and start byte 0 give 2 × 7 + 3 = 17.
        length =
            (memory.programStart - last) * bytesPerRegister + bytesInLast - memory.programStartByte;
    }
    return std::max(length, 0);
}

} // namespace

const ProgramCodes& ProgramReader::codes(const ProgramMemory& memory) {
    static const ProgramCodes none("");
    return memory.model ? ProgramCodes::of(*memory.model) : none;
}

const KeyNames& ProgramReader::names(const ProgramMemory& memory) {
    static const KeyNames none;
    return memory.model ? KeyNames::of(*memory.model) : none;
}

std::vector<int> ProgramReader::programBytes(const ProgramMemory& memory,
                                             const ProgramContent& content) {
    const int length = programLength(memory, content);
    std::vector<int> bytes;
    bytes.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        // Registers are walked downwards, 7 bytes each, the low digit of a byte stored first.
        // Position 8 is byte 1 of register programStart - 1, with digit 3 as its high half and
        // digit 2 as its low.
        const int position = memory.programStartByte + i;
        const auto digits = content.digits(memory.programStart - position / bytesPerRegister);
        const int byte = position % bytesPerRegister;
        bytes.push_back(digit(digits, 2 * byte + 1) * 16 + digit(digits, 2 * byte));
    }
    return bytes;
}

std::vector<ProgramStep> ProgramReader::steps(const ProgramMemory& memory,
                                              const ProgramContent& content) {
    return codes(memory).decode(programBytes(memory, content));
}

bool ProgramReader::isEmpty(const ProgramMemory& memory, const ProgramContent& content) {
    const auto& storage = memory.image.storage;
    for (const auto& [address, digits] : content.registers) {
        const bool stored = address >= storage.lower && address <= storage.upper;
        if (stored && std::any_of(digits.begin(), digits.end(), [](auto d) { return d != 0; })) {
            return false;
        }
    }
    const auto bytes = programBytes(memory, content);
    // True when there are no bytes at all; in a layout without a blank step, any program byte
    // counts as content.
    return std::all_of(bytes.begin(), bytes.end(),
                       [&](int byte) { return memory.blankStep && byte == *memory.blankStep; });
}

} // namespace quillet
