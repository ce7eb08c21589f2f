// One model's code table: which byte, or pair of bytes, of program memory stands for which
// keystrokes, and the decoding of program bytes into steps.
#pragma once

#include "core/model/ModelId.h"
#include "programs/ProgramStep.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillet {

class ProgramCodes {
public:
    // Reads the text form: one line per opcode, a hexadecimal opcode and then its key codes,
    // separated by spaces. A line whose opcode is not hexadecimal is skipped; a later line
    // for the same opcode replaces an earlier one.
    explicit ProgramCodes(std::string_view text);

    // One-byte opcodes first, then two-byte ones (first byte × 256 + second); a byte that
    // starts neither becomes the step "?XX", a value outside 0 to 255 the step "??".
    std::vector<ProgramStep> decode(std::span<const int> bytes) const;

    // The key codes of an opcode, nothing when the table does not know it.
    std::optional<std::vector<std::string>> codes(int opcode) const;
    std::size_t size() const { return table_.size(); }

    static const ProgramCodes& of(ModelId model);
    static const ProgramCodes& hp10c();
    static const ProgramCodes& hp11c();
    static const ProgramCodes& hp12c();
    static const ProgramCodes& hp15c();
    static const ProgramCodes& hp16c();

private:
    std::unordered_map<int, std::vector<std::string>> table_;
};

} // namespace quillet
