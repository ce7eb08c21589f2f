#include "programs/LibraryFile.h"

#include "programs/AtomicFile.h"
#include "programs/ProgramLibrary.h"

#include <set>

namespace quillet {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isUTF8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (text.size() - i < length) {
            return false;
        }
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high) {
            return false;
        }
        for (std::size_t k = 2; k < length; ++k) {
            if (!isContinuation(static_cast<unsigned char>(text[i + k]))) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// The smallest number from count + 1 up that is not used.
int freeNumber(const std::set<int>& used, std::size_t count) {
    int number = static_cast<int>(count) + 1;
    while (used.contains(number)) {
        ++number;
    }
    return number;
}

std::set<int> numbersOf(const std::vector<CalculatorProgram>& programs) {
    std::set<int> numbers;
    for (const auto& program : programs) {
        numbers.insert(program.number);
    }
    return numbers;
}

// Saving over or deleting number n must never hit a second program, so a number that repeats
// an earlier program's gets a free one.
void makeNumbersUnique(std::vector<CalculatorProgram>& programs) {
    auto used = numbersOf(programs);
    std::set<int> seen;
    for (auto& program : programs) {
        if (!seen.insert(program.number).second) {
            program.number = freeNumber(used, programs.size());
            used.insert(program.number);
            seen.insert(program.number);
        }
    }
}

} // namespace

std::vector<CalculatorProgram> LibraryFile::programsIn(std::string_view bytes,
                                                       const ProgramMemory& memory) {
    if (!isUTF8(bytes)) {
        return {};
    }
    auto programs = ProgramLibrary::parse(bytes, memory);
    makeNumbersUnique(programs);
    return programs;
}

int LibraryFile::nextNumber(const std::vector<CalculatorProgram>& programs) {
    return freeNumber(numbersOf(programs), programs.size());
}

std::filesystem::path LibraryFile::backupPath(const std::filesystem::path& file) {
    return std::filesystem::path(file) += ".bak";
}

LibraryFile::Rewrite LibraryFile::rewrite(const std::filesystem::path& file,
                                          const std::optional<std::string>& oldBytes,
                                          const std::vector<CalculatorProgram>& programs,
                                          const ProgramMemory& memory) {
    if (oldBytes && !oldBytes->empty() &&
        ProgramLibrary::format(programsIn(*oldBytes, memory), memory) != *oldBytes) {
        if (auto error = AtomicFile::write(backupPath(file), *oldBytes)) {
            return {error, true};
        }
    }
    return {AtomicFile::write(file, ProgramLibrary::format(programs, memory)), false};
}

} // namespace quillet
