/*
 * Parses a code table from text into a map from opcode to key codes, and uses it to split program
 * bytes into steps. The constructor fills the map and no other method changes it, so decode() and
 * codes() only read. of() holds one parsed table per model, and the named accessors go through it.
 */
#include "programs/ProgramCodes.h"

#include "core/lcd/HexDigit.h"
#include "programs/CodeTables.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace quillet {

namespace {

// The fields of a line, split at runs of spaces.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    while (start < line.size()) {
        if (line[start] == ' ') {
            ++start;
            continue;
        }
        const auto end = std::min(line.find(' ', start), line.size());
        result.push_back(line.substr(start, end - start));
        start = end;
    }
    return result;
}

// A base-16 integer, nothing when a character is no hexadecimal digit or the value would not
// fit an opcode of two bytes and more.
std::optional<int> hexOpcode(std::string_view field) {
    // The check runs before the multiplication, so the largest result is 0xFFFFFF × 16 + 15 =
    // 0xFFFFFFF, which still fits a 32-bit int.
    constexpr int limit = 0xFFFFFF;
    int value = 0;
    for (const char c : field) {
        const int digit = hexDigitValue(c);
        if (digit < 0 || value > limit) {
            return std::nullopt;
        }
        value = value * 16 + digit;
    }
    return value;
}

bool isByte(int value) {
    return value >= 0 && value <= 0xFF;
}

// A value that is no byte at all shows as "??".
std::string unknownByte(int byte) {
    if (!isByte(byte)) {
        return "??";
    }
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "?%02X", static_cast<unsigned>(byte));
    return text.data();
}

} // namespace

ProgramCodes::ProgramCodes(std::string_view text) {
    while (!text.empty()) {
        const auto end = std::min(text.find('\n'), text.size());
        const auto parts = fields(text.substr(0, end));
        // The last line may lack a newline; then end is already the size, and the cap keeps the
        // removal within the text.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (parts.empty()) {
            continue;
        }
        const auto opcode = hexOpcode(parts.front());
        if (!opcode) {
            continue;
        }
        table_[*opcode] = std::vector<std::string>(parts.begin() + 1, parts.end());
    }
}

std::optional<std::vector<std::string>> ProgramCodes::codes(int opcode) const {
    const auto found = table_.find(opcode);
    if (found == table_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::vector<ProgramStep> ProgramCodes::decode(std::span<const int> bytes) const {
    std::vector<ProgramStep> steps;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int byte = bytes[i];
        if (!isByte(byte)) {
            steps.push_back({{unknownByte(byte)}});
            continue;
        }
        // A one-byte opcode wins over every pair that starts with the same byte, so such pairs are
        // never matched here.
        if (const auto one = table_.find(byte); one != table_.end()) {
            steps.push_back({one->second});
            continue;
        }
        // The pair is tried only when a valid byte follows: 0x42 and 0x15 look up 0x42 × 256 +
        // 0x15 = 0x4215, and the extra ++i keeps the second byte from starting a step of its own.
        if (i + 1 < bytes.size() && isByte(bytes[i + 1])) {
            if (const auto two = table_.find(byte * 256 + bytes[i + 1]); two != table_.end()) {
                steps.push_back({two->second});
                ++i;
                continue;
            }
        }
        steps.push_back({{unknownByte(byte)}});
    }
    return steps;
}

const ProgramCodes& ProgramCodes::of(ModelId model) {
    // Built on the first call and kept until the program ends, so the references handed out stay
    // valid.
    static const auto codes =
        perModel([](ModelId each) { return ProgramCodes(CodeTables::of(each)); });
    return codes[indexOf(model)];
}

const ProgramCodes& ProgramCodes::hp10c() {
    return of(ModelId::hp10c);
}
const ProgramCodes& ProgramCodes::hp11c() {
    return of(ModelId::hp11c);
}
const ProgramCodes& ProgramCodes::hp12c() {
    return of(ModelId::hp12c);
}
const ProgramCodes& ProgramCodes::hp15c() {
    return of(ModelId::hp15c);
}
const ProgramCodes& ProgramCodes::hp16c() {
    return of(ModelId::hp16c);
}

} // namespace quillet
