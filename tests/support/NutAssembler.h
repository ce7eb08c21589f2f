// A small two-pass assembler for Nut processor source, used to write the test firmware and
// fixtures of the processor and host tests; it also writes images as ROM object file text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::test {

// Assembles source text into a ROM image (index = address). Throws std::invalid_argument whose
// what() names the line number and the problem (unknown mnemonic, bad operand, undefined or
// duplicate label, jump out of short range, value out of range, address used twice).
std::vector<uint16_t> assemble(std::string_view source);

// The image as ROM object file text: one "AAAA:WWW" line (4 and 3 upper-case hex digits) per
// word, in address order, ending with a newline.
std::string toObjectText(const std::vector<uint16_t>& image);

} // namespace quillet::test
