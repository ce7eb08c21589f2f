/*
 * Turns ten-bit instruction words into text, either for a single word pair or for a whole image.
 * The word's class picks the decoding; the special class is split again by group and variant and
 * takes its names from the shared tables, where an empty name ends as an undefined word. Each
 * result carries its length in words, and the listing relies on that to find where the next
 * instruction starts. Nothing is kept between calls.
 */
#include "nut/inspection/NutDisassembler.h"

#include "nut/Nut.h"
#include "nut/NutInstruction.h"
#include "nut/inspection/NutInstructionNames.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace quillet {

namespace {

using Names = NutInstructionNames;
constexpr uint16_t wordMask = 0x3FF;
// "0104  130 0a5  ": the address, two words of three digits, two spaces after each part.
constexpr std::size_t lineStartWidth = 4 + 2 + 3 + 1 + 3 + 2;

// The length stays 1, so a listing resumes at the very next word.
NutDisassembler::Instruction undefinedWord(uint16_t word) {
    return {std::string(Names::undefinedWord) + " " + NutDisassembler::hex(word, 3), 1,
            std::nullopt, false};
}

NutDisassembler::Instruction named(std::string_view name, uint16_t word) {
    if (name.empty()) {
        return undefinedWord(word);
    }
    return {std::string(name), 1, std::nullopt, true};
}

// A name that ends in '=' takes its operand without a space: "PT=3", but "ST=1 5".
std::string withOperand(std::string_view name, const std::string& operand) {
    return std::string(name) + (name.ends_with('=') ? "" : " ") + operand;
}

// The variant with a meaning of its own is tested first, before it can be taken for an operand.
// Groups that have none hold -1 there, which no variant equals.
NutDisassembler::Instruction group(const Names::Group& names, uint16_t word, int variant) {
    if (variant == names.otherVariant) {
        return named(names.other, word);
    }
    switch (names.operand) {
    case Names::Operand::bit:
    case Names::Operand::digit: {
        const int number = Nut::tmap[static_cast<std::size_t>(variant)];
        // A negative entry means that this variant selects no bit or digit.
        if (number < 0) {
            return undefinedWord(word);
        }
        return {withOperand(names.name, std::to_string(number)), 1, std::nullopt, true};
    }
    case Names::Operand::nibble:
        return {withOperand(names.name, NutDisassembler::hex(static_cast<unsigned>(variant), 1)), 1,
                std::nullopt, true};
    case Names::Operand::register_:
        return {withOperand(names.name, std::to_string(variant)), 1, std::nullopt, true};
    case Names::Operand::none:
        break;
    }
    // A table slot that was never filled also arrives here, with an empty name, and so reads as
    // undefined.
    return named(names.name, word);
}

NutDisassembler::Instruction special(uint16_t word, uint16_t next) {
    using Group = NutInstruction::Group;
    const auto variant = static_cast<std::size_t>(NutInstruction::variantOf(word));
    switch (NutInstruction::groupOf(word)) {
    case Group::none:
        return word == 0 ? named(Names::noOperation, word) : undefinedWord(word);
    case Group::moves:
        return named(Names::moves[variant], word);
    case Group::control:
        return named(Names::control[variant], word);
    case Group::peripheral:
        // The literal is the following word, so 130 0a5 reads "LDI 0a5" and takes two words.
        if (variant == static_cast<std::size_t>(NutInstruction::Peripheral::loadImmediate)) {
            return {withOperand(Names::peripherals[variant], NutDisassembler::hex(next, 3)), 2,
                    std::nullopt, true};
        }
        return named(Names::peripherals[variant], word);
    default:
        return group(Names::groups[static_cast<std::size_t>(NutInstruction::groupOf(word))], word,
                     static_cast<int>(variant));
    }
}

} // namespace

NutDisassembler::Instruction NutDisassembler::instruction(uint16_t address, uint16_t word,
                                                          uint16_t next) {
    // Cutting both words first keeps the table indices in range and leaves eight bits in each half
    // of a long branch's target.
    word &= wordMask;
    next &= wordMask;
    switch (NutInstruction::classOf(word)) {
    case NutInstruction::Class::special:
        return special(word, next);
    case NutInstruction::Class::arithmetic:
        return {
            std::string(
                Names::arithmetic[static_cast<std::size_t>(NutInstruction::arithmeticOf(word))]) +
                " " +
                std::string(Names::fields[static_cast<std::size_t>(NutInstruction::fieldOf(word))]),
            1, std::nullopt, true};
    case NutInstruction::Class::shortJump: {
        // Seven bits in two's complement, reaching from -64 to +63: 7f is 127, which becomes -1.
        int offset = (word >> 3) & 0x7F;
        if (offset >= 64) {
            offset -= 128;
        }
        // The cast wraps within 16 bits, so a jump of -1 from address 0000 goes to ffff.
        const auto target = static_cast<uint16_t>(address + offset);
        return {std::string(Names::shortJumps[(word >> 2) & 1]) + " " + hex(target, 4), 1, target,
                true};
    }
    case NutInstruction::Class::longBranch:
    default: {
        // The first word gives the low byte and the second the high byte. For 281 006 these are a0
        // and 01; bit 1 of 006 is set and bit 0 clear, hence "?NC GO 01a0".
        const auto target = static_cast<uint16_t>((next >> 2) << 8 | (word >> 2));
        const auto& names = (next & 2) != 0 ? Names::longJumps : Names::longCalls;
        return {std::string(names[next & 1]) + " " + hex(target, 4), 2, target, true};
    }
    }
}

NutDisassembler::Instruction NutDisassembler::at(std::span<const uint16_t> image,
                                                 uint16_t address) {
    const auto wordAt = [&](std::size_t a) -> uint16_t { return a < image.size() ? image[a] : 0; };
    return instruction(address, wordAt(address), wordAt(static_cast<uint16_t>(address + 1)));
}

std::vector<std::string> NutDisassembler::listing(std::span<const uint16_t> image) {
    std::vector<std::string> lines;
    // The counter is wider than an address because a 16-bit one would wrap to 0 before reaching
    // the end of a full 65536-word image.
    const std::size_t end = std::min<std::size_t>(image.size(), std::size_t{UINT16_MAX} + 1);
    for (std::size_t address = 0; address < end;) {
        const auto a = static_cast<uint16_t>(address);
        const Instruction found = at(image, a);
        std::array<uint16_t, 2> words{image[address], 0};
        if (found.length == 2) {
            words[1] = address + 1 < image.size() ? image[address + 1] : 0;
        }
        lines.push_back(
            lineStart(a, std::span(words).first(static_cast<std::size_t>(found.length))) +
            found.text);
        address += static_cast<std::size_t>(found.length);
    }
    return lines;
}

std::string NutDisassembler::lineStart(uint16_t address, std::span<const uint16_t> words) {
    std::string line = hex(address, 4) + " ";
    for (const uint16_t word : words) {
        line += " " + hex(word & wordMask, 3);
    }
    // One word fills 9 columns and two fill 13, both padded to 15. A third word would be cut off
    // here, so pass two at most.
    line.resize(lineStartWidth, ' ');
    return line;
}

// The digits are a minimum width filled with zeros; a larger value prints in full, which is why
// words are masked before they come here.
std::string NutDisassembler::hex(unsigned value, int digits) {
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%0*x", digits, value);
    return text.data();
}

} // namespace quillet
