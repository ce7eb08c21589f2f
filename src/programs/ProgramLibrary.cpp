/*
 * Writes programs as library text and reads such text back. format puts the header and remarks
 * first, then for each program its number, name, step listing, non-zero registers and END. parse
 * cuts the text into lines and hands them to readLine, which collects one program at a time in an
 * OpenProgram and adds it to the result at END. The listing is derived from the registers, so
 * reading skips it. Register lines run from digit 13 down to digit 0, while in memory digit 0
 * comes first.
 */
#include "programs/ProgramLibrary.h"

#include "core/HexDigit.h"
#include "programs/ProgramReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>

namespace quillet {

namespace {

constexpr std::string_view hexDigits = "0123456789ABCDEF";
constexpr std::size_t codesWidth = 10;

// Past the end this gives 0, which occurs in none of the sequences tested below, so a character
// cut off by the end of the text is neither a break nor a space.
unsigned char byteAt(std::string_view text, std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}

// The length of the line break starting at i, 0 when there is none: line feed, carriage
// return, vertical tab, form feed and the Unicode line separators, in UTF-8.
std::size_t lineBreakLength(std::string_view text, std::size_t i) {
    const auto b0 = byteAt(text, i);
    // Each of these bytes is a break of its own: a carriage return with a line feed makes two
    // breaks around an empty line, which readLine ignores.
    if (b0 >= 0x0A && b0 <= 0x0D) {
        return 1;
    }
    if (b0 == 0xC2 && byteAt(text, i + 1) == 0x85) {
        return 2;
    }
    if (b0 == 0xE2 && byteAt(text, i + 1) == 0x80) {
        const auto b2 = byteAt(text, i + 2);
        return b2 == 0xA8 || b2 == 0xA9 ? 3 : 0;
    }
    return 0;
}

// The length of the white-space character starting at i, 0 when there is none: space, tab
// and the other Unicode space separators, in UTF-8.
std::size_t spaceLength(std::string_view text, std::size_t i) {
    const auto b0 = byteAt(text, i);
    if (b0 == ' ' || b0 == '\t') {
        return 1;
    }
    // A lower byte is ASCII or a UTF-8 continuation byte and cannot start a longer character.
    if (b0 < 0xC2) {
        return 0;
    }
    const auto b1 = byteAt(text, i + 1);
    if (b0 == 0xC2) {
        return b1 == 0xA0 ? 2 : 0;
    }
    const auto b2 = byteAt(text, i + 2);
    // In order: U+1680, U+2000 to U+200A with U+202F, U+205F, and U+3000.
    const bool space = (b0 == 0xE1 && b1 == 0x9A && b2 == 0x80) ||
                       (b0 == 0xE2 && b1 == 0x80 && ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xAF)) ||
                       (b0 == 0xE2 && b1 == 0x81 && b2 == 0x9F) ||
                       (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80);
    return space ? 3 : 0;
}

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> result;
    std::size_t i = 0;
    // Set while a field is open and empty between fields, so that neighbouring spaces add no empty
    // fields.
    std::optional<std::size_t> start;
    while (i < line.size()) {
        if (const auto space = spaceLength(line, i); space > 0) {
            if (start) {
                result.push_back(line.substr(*start, i - *start));
                start.reset();
            }
            i += space;
            continue;
        }
        if (!start) {
            start = i;
        }
        // Stepping by single bytes is enough in UTF-8, because the continuation bytes of a
        // character are below 0xC2 and spaceLength does not match there.
        ++i;
    }
    if (start) {
        result.push_back(line.substr(*start));
    }
    return result;
}

// The text with every line break replaced by a space, so that it stays on its line.
std::string onOneLine(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const auto length = lineBreakLength(text, i); length > 0) {
            result += ' ';
            i += length;
        } else {
            result += text[i++];
        }
    }
    return result;
}

// Only the field is raised to capitals, so the keyword must be given in capitals: "end" matches
// "END". The lengths must agree too.
bool equalsIgnoringCase(std::string_view field, std::string_view keyword) {
    return std::equal(
        field.begin(), field.end(), keyword.begin(), keyword.end(),
        [](char a, char b) { return (a >= 'a' && a <= 'z' ? a - 'a' + 'A' : a) == b; });
}

// A decimal integer with an optional sign, nothing when the field is not one or is too large.
std::optional<int> decimal(std::string_view field) {
    if (!field.empty() && field.front() == '+') {
        field.remove_prefix(1);
        // from_chars takes a minus but no plus, which is why the plus is removed first. Without
        // this test "+-5" would then be read as -5.
        if (!field.empty() && field.front() == '-') {
            return std::nullopt;
        }
    }
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // Comparing end with the end of the field refuses trailing characters, as in "12a".
    if (field.empty() || error != std::errc{} || end != field.data() + field.size()) {
        return std::nullopt;
    }
    return value;
}

// Finds the register for a two-digit hexadecimal address, for example "F8" for 15 * 16 + 8 = 248,
// or null when the image has none there. The pointer leads into image.registers and is good only
// as long as that list is unchanged.
const MemoryImage::Register* imageRegister(const MemoryImage& image, std::string_view field) {
    if (field.size() != 2 || hexDigitValue(field[0]) < 0 || hexDigitValue(field[1]) < 0) {
        return nullptr;
    }
    const int address = hexDigitValue(field[0]) * 16 + hexDigitValue(field[1]);
    const auto found = std::find_if(image.registers.begin(), image.registers.end(),
                                    [&](const auto& reg) { return reg.address == address; });
    return found == image.registers.end() ? nullptr : &*found;
}

// The digits of a register line, digit 13 first, kept where the register's mask lets them.
std::optional<ProgramContent::Digits> registerDigits(const MemoryImage::Register& reg,
                                                     std::string_view field) {
    ProgramContent::Digits digits{};
    if (field.size() != digits.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Reads the field from its end: with 14 digits, digit 0 is character 13 and digit 13 is
        // character 0.
        const int value = hexDigitValue(field[digits.size() - 1 - i]);
        if (value < 0) {
            return std::nullopt;
        }
        // Bits outside the mask are cleared silently; they do not make the line an error.
        digits[i] = static_cast<uint8_t>(value) & reg.masks[i];
    }
    return digits;
}

// A step number has three characters and a register address two, so a register line cannot be
// mistaken for a listing line.
bool isStepLine(std::string_view first) {
    return first.size() == 3 && decimal(first).has_value();
}

std::string listingLine(std::size_t number, const ProgramStep& step, const KeyNames& names) {
    std::array<char, 32> prefix{};
    std::snprintf(prefix.data(), prefix.size(), "%03zu  ", number);
    std::string codes = step.text();
    // Pads the codes so that the mnemonics line up: "42 21 11" has eight characters and gains two
    // spaces.
    codes.resize(codesWidth, ' ');
    return prefix.data() + codes + names.mnemonic(step);
}

std::string registerLine(int address, const ProgramContent::Digits& digits) {
    std::array<char, 8> prefix{};
    std::snprintf(prefix.data(), prefix.size(), "%02X  ", static_cast<unsigned>(address & 0xFF));
    std::string line = prefix.data();
    // Walks backwards to write digit 13 first, the order registerDigits expects.
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        line += hexDigits[*digit & 0x0F];
    }
    return line;
}

// Looks at the low four bits only, the same ones registerLine writes.
bool isZero(const ProgramContent::Digits& digits) {
    return std::all_of(digits.begin(), digits.end(), [](uint8_t d) { return (d & 0x0F) == 0; });
}

void appendProgram(std::vector<std::string>& lines, const CalculatorProgram& program,
                   const ProgramMemory& memory, const std::vector<int>& addresses) {
    lines.push_back("PROGRAM " + std::to_string(program.number));
    // A line break inside the name would start a new line, which readLine could take for a keyword
    // or a register.
    lines.push_back("NAME " + onOneLine(program.name));
    lines.emplace_back();
    const auto steps = ProgramReader::steps(memory, program.content);
    const auto& names = ProgramReader::names(memory);
    for (std::size_t k = 0; k < steps.size(); ++k) {
        lines.push_back(listingLine(k + 1, steps[k], names));
    }
    if (!steps.empty()) {
        lines.emplace_back();
    }
    for (const int address : addresses) {
        const auto digits = program.content.digits(address);
        // Zero registers are left out, in keeping with the remark in the file that missing
        // registers are zero.
        if (!isZero(digits)) {
            lines.push_back(registerLine(address, digits));
        }
    }
    lines.emplace_back("END");
    lines.emplace_back();
}

// Reading: the program being read, from its PROGRAM line to its END.
struct OpenProgram {
    // Empty while no program is open, which makes readLine skip END and register lines.
    std::optional<int> number;
    std::string name;
    std::optional<ProgramError> error;
    ProgramContent content;
};

void readLine(std::string_view line, const ProgramMemory& memory, OpenProgram& open,
              std::vector<CalculatorProgram>& programs) {
    const auto parts = fields(line);
    if (parts.empty() || parts[0].starts_with('#')) {
        return;
    }
    if (equalsIgnoringCase(parts[0], "PROGRAM")) {
        // Starting afresh discards a previous program that had no END. If the number cannot be
        // read, no program is open and the lines up to the next PROGRAM have no effect on the
        // result.
        open = {parts.size() > 1 ? decimal(parts[1]) : std::nullopt, {}, {}, {}};
        return;
    }
    if (equalsIgnoringCase(parts[0], "NAME")) {
        open.name.clear();
        for (std::size_t i = 1; i < parts.size(); ++i) {
            // The name is joined from its fields, so a run of white space within it comes back as
            // one space.
            open.name += (i == 1 ? "" : " ");
            open.name += parts[i];
        }
        return;
    }
    if (equalsIgnoringCase(parts[0], "END")) {
        if (open.number) {
            programs.push_back({*open.number, std::move(open.name), std::move(open.content),
                                std::move(open.error)});
            // Closes the program, so that lines between END and the next PROGRAM are ignored.
            open = {};
        }
        return;
    }
    // After the first bad line the remaining registers of the program are skipped. It keeps those
    // read before and is still added at END, together with the error.
    if (!open.number || open.error || isStepLine(parts[0])) {
        return;
    }
    if (parts.size() == 2) {
        if (const auto* reg = imageRegister(memory.image, parts[0])) {
            if (const auto digits = registerDigits(*reg, parts[1])) {
                // A second line for the same address replaces the first.
                open.content.registers[reg->address] = *digits;
                return;
            }
        }
    }
    // Reached when the line has not exactly two fields, the address is not in the image, or the
    // digits are of the wrong number or not hexadecimal.
    open.error = ProgramError::badRegisterLine(std::string(line));
}

} // namespace

std::string ProgramLibrary::format(const std::vector<CalculatorProgram>& programs,
                                   const ProgramMemory& memory) {
    std::vector<std::string> lines = {
        memory.header,
        "",
        "# Geladen wird das Speicherabbild (Register und 14 Ziffern hexadezimal, Stelle 13 "
        "zuerst;",
        "# fehlende Register sind null). Die Schritte sind aus den Programmcodes ermittelt, nur "
        "zum Lesen.",
    };
    for (const auto& description : memory.image.description) {
        lines.push_back("# " + description);
    }
    lines.emplace_back();
    auto addresses = memory.image.addresses();
    // Sorted once here, so that every program lists its registers by rising address.
    std::sort(addresses.begin(), addresses.end());
    for (const auto& program : programs) {
        appendProgram(lines, program, memory, addresses);
    }
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Breaks go between lines only. The last entry is an empty line, so the text still ends
        // with one line feed.
        text += (i == 0 ? "" : "\n");
        text += lines[i];
    }
    return text;
}

std::vector<CalculatorProgram> ProgramLibrary::parse(std::string_view text,
                                                     const ProgramMemory& memory) {
    std::vector<CalculatorProgram> programs;
    OpenProgram open;
    std::size_t start = 0;
    // The extra pass at i == text.size() acts as a break, so a last line without a line feed is
    // read as well.
    for (std::size_t i = 0; i <= text.size();) {
        const auto length = i < text.size() ? lineBreakLength(text, i) : 1;
        if (length == 0) {
            ++i;
            continue;
        }
        readLine(text.substr(start, i - start), memory, open, programs);
        i += length;
        start = i;
    }
    return programs;
}

} // namespace quillet
