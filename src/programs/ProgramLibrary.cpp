/*
 * Writes a model's programs as library text and reads such text back. Writing collects lines,
 * first a header and comments and then one block per program, and joins them at the end. Step
 * lines come from decoding the memory image through ProgramReader, register lines from its raw
 * digits. Reading goes through LibraryReader, which is fed the whole text and then finished before
 * its results are taken. parseListing() wraps a pasted listing as a small file and hands it to
 * parse().
 */
#include "programs/ProgramLibrary.h"

#include "core/text/Strings.h"
#include "programs/LibraryReader.h"
#include "programs/ProgramReader.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace quillet {

namespace {

constexpr std::string_view hexDigits = "0123456789ABCDEF";
constexpr std::size_t codesWidth = 10;

// The text with every line break replaced by a space, so that it stays on its line.
std::string onOneLine(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const auto length = LibraryReader::lineBreakLength(text, i); length > 0) {
            result += ' ';
            i += length;
        } else {
            result += text[i++];
        }
    }
    return result;
}

std::string listingLine(std::size_t number, const ProgramStep& step, const KeyNames& names) {
    std::array<char, 32> prefix{};
    std::snprintf(prefix.data(), prefix.size(), "%03zu  ", number);
    std::string codes = step.text();
    // Cuts as well as pads, so the codes always take 10 characters: "42 21 11" has 8 and gains 2
    // spaces.
    codes.resize(codesWidth, ' ');
    return prefix.data() + codes + names.mnemonic(step);
}

std::string registerLine(int address, const ProgramContent::Digits& digits) {
    std::array<char, 8> prefix{};
    std::snprintf(prefix.data(), prefix.size(), "%02X  ", static_cast<unsigned>(address & 0xFF));
    std::string line = prefix.data();
    // Written from the highest index down, so digits 1, 2, 3 stored from index 0 up come out as
    // 321.
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        line += hexDigits[*digit & 0x0F];
    }
    return line;
}

// Masks each digit as registerLine() does, so a register counts as zero exactly when its line
// would show only zeros.
bool isZero(const ProgramContent::Digits& digits) {
    return std::all_of(digits.begin(), digits.end(), [](uint8_t d) { return (d & 0x0F) == 0; });
}

void appendProgram(std::vector<std::string>& lines, const CalculatorProgram& program,
                   const ProgramMemory& memory, const std::vector<int>& addresses) {
    lines.push_back("PROGRAM " + std::to_string(program.number));
    lines.push_back("NAME " + onOneLine(program.name));
    lines.emplace_back();
    const auto steps = ProgramLibrary::stepLines(program.content, memory);
    lines.insert(lines.end(), steps.begin(), steps.end());
    if (!steps.empty()) {
        lines.emplace_back();
    }
    for (const int address : addresses) {
        const auto digits = program.content.digits(address);
        if (!isZero(digits)) {
            lines.push_back(registerLine(address, digits));
        }
    }
    lines.emplace_back("END");
    lines.emplace_back();
}

} // namespace

std::vector<std::string> ProgramLibrary::stepLines(const ProgramContent& content,
                                                   const ProgramMemory& memory) {
    const auto steps = ProgramReader::steps(memory, content);
    const auto& names = ProgramReader::names(memory);
    std::vector<std::string> lines;
    lines.reserve(steps.size());
    for (std::size_t k = 0; k < steps.size(); ++k) {
        lines.push_back(listingLine(k + 1, steps[k], names));
    }
    return lines;
}

std::string ProgramLibrary::stepLine(std::size_t number, const ProgramStep& step,
                                     const ProgramMemory& memory) {
    return listingLine(number, step, ProgramReader::names(memory));
}

std::string ProgramLibrary::format(const std::vector<CalculatorProgram>& programs,
                                   const ProgramMemory& memory, Language language) {
    std::vector<std::string> lines = {memory.header, ""};
    for (const auto& comment : Strings::libraryComments(memory.header, language)) {
        lines.push_back("# " + comment);
    }
    lines.emplace_back();
    auto addresses = memory.image.addresses();
    // Sorted so that each program's register lines come out in ascending address order, whatever
    // order the image lists them in.
    std::sort(addresses.begin(), addresses.end());
    for (const auto& program : programs) {
        appendProgram(lines, program, memory, addresses);
    }
    std::string text;
    // Newlines go between lines only; the text still ends in one because the last line is empty.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += (i == 0 ? "" : "\n");
        text += lines[i];
    }
    return text;
}

CalculatorProgram ProgramLibrary::parseListing(std::string_view text, const ProgramMemory& memory) {
    // Every line is numbered unless it is already, so that no pasted line is read as one of
    // the file's own lines.
    std::string file = "PROGRAM 1\nNAME listing\n";
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            continue;
        }
        const std::size_t start = line.find_first_not_of(" \t");
        const std::size_t digits = line.find_first_not_of("0123456789", start);
        // A step number is a run of at least 3 digits followed by a blank or the line's end. "001
        // 42 21 11" keeps its number, while "42 21 11" starts with a run of 2 and so gets one in
        // front.
        const bool numbered =
            (digits == std::string_view::npos ? line.size() : digits) - start >= 3 &&
            (digits == std::string_view::npos || line[digits] == ' ' || line[digits] == '\t');
        // Counts already numbered lines too, so an added number matches the line's place among the
        // lines that are not blank.
        ++number;
        if (!numbered) {
            std::array<char, 24> prefix{};
            std::snprintf(prefix.data(), prefix.size(), "%03zu  ", number);
            file += prefix.data();
        }
        file += line;
        file += '\n';
    }
    file += "END\n";
    std::vector<CalculatorProgram> programs = parse(file, memory);
    return programs.empty() ? CalculatorProgram{} : std::move(programs.front());
}

bool ProgramLibrary::isFormatted(std::string_view text,
                                 const std::vector<CalculatorProgram>& programs,
                                 const ProgramMemory& memory) {
    // The comment lines come first, so only the language whose lines begin the text can have
    // written it; a large file is formatted once at most.
    return std::ranges::any_of(std::array{Language::german, Language::english}, [&](Language l) {
        // The text for no programs is a prefix of the text for any programs, so this cheap test
        // rules a language out before the full formatting.
        return text.starts_with(format({}, memory, l)) && format(programs, memory, l) == text;
    });
}

std::vector<CalculatorProgram> ProgramLibrary::parse(std::string_view text,
                                                     const ProgramMemory& memory) {
    LibraryReader reader(memory, true);
    reader.feed(text);
    reader.finish();
    std::vector<CalculatorProgram> programs;
    programs.reserve(reader.entries().size());
    // Entries and contents run in parallel, so index i picks the same program from both. Name,
    // image and error are moved out, which the local reader allows.
    for (std::size_t i = 0; i < reader.entries().size(); ++i) {
        auto& entry = reader.entries()[i];
        programs.push_back({entry.number, std::move(entry.name), std::move(reader.contents()[i]),
                            std::move(entry.error)});
    }
    return programs;
}

std::vector<ProgramEntry> ProgramLibrary::list(std::string_view text, const ProgramMemory& memory) {
    // Created with false, and contents() is not used, unlike in parse(); only the entries are
    // moved out of the local reader.
    LibraryReader reader(memory, false);
    reader.feed(text);
    reader.finish();
    return std::move(reader.entries());
}

} // namespace quillet
