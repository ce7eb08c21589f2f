// The text of Nut instructions: one instruction at an address, read from its word and the word
// after (a long branch's second word, LDI's literal), and a whole ROM image as a listing. Jump
// and call targets are absolute addresses.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillet {

class NutDisassembler {
public:
    struct Instruction {
        // "C=0 W", "?NC GO 01a0", "LDI 0a5", ".word 3a0".
        std::string text;
        // The words it takes: 2 for a long branch and LDI, else 1.
        int length = 1;
        // Where a jump or call goes when it is taken.
        std::optional<uint16_t> target;
        // False for a word the processor treats as undefined.
        bool defined = true;

        friend bool operator==(const Instruction&, const Instruction&) = default;
    };

    // The instruction at address whose word is word and whose next word is next; each word
    // is cut to its 10 bits as the processor loads it.
    static Instruction instruction(uint16_t address, uint16_t word, uint16_t next);
    // The instruction at address of image; beyond the image the words read as 0, as they do
    // in the processor.
    static Instruction at(std::span<const uint16_t> image, uint16_t address);
    // One line per instruction of image, from address 0: "0104  130 0a5  LDI 0a5".
    static std::vector<std::string> listing(std::span<const uint16_t> image);
    // The address and the words of one listing or trace line, padded to the same width.
    static std::string lineStart(uint16_t address, std::span<const uint16_t> words);
    // The value's lowest digits in lower-case hexadecimal, as listings and traces write words,
    // addresses and registers.
    static std::string hex(unsigned value, int digits);
};

} // namespace quillet
