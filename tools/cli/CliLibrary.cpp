#include "cli/CliLibrary.h"

#include "cli/FileBytes.h"
#include "programs/LibraryFile.h"
#include "programs/ProgramLibrary.h"

#include <algorithm>

namespace quillet {

std::optional<std::vector<CalculatorProgram>> CliLibrary::read(const std::filesystem::path& file,
                                                               const ProgramMemory& memory,
                                                               std::string& problem) {
    const auto read = FileBytes::read(file);
    if (!read.bytes) {
        problem = read.isMissing() ? "there is no such file" : read.problem;
        return std::nullopt;
    }
    return ProgramLibrary::parse(*read.bytes, memory);
}

std::optional<CalculatorProgram> CliLibrary::find(const std::vector<CalculatorProgram>& programs,
                                                  int number) {
    const auto found =
        std::find_if(programs.begin(), programs.end(),
                     [number](const auto& program) { return program.number == number; });
    if (found == programs.end()) {
        return std::nullopt;
    }
    return *found;
}

CliLibrary::Appended CliLibrary::append(const std::filesystem::path& file,
                                        const ProgramMemory& memory, const std::string& name,
                                        const ProgramContent& content) {
    const auto old = FileBytes::read(file);
    if (!old.bytes && !old.isMissing()) {
        return {std::nullopt, old.problem};
    }
    auto programs =
        old.bytes ? ProgramLibrary::parse(*old.bytes, memory) : std::vector<CalculatorProgram>{};

    const int number = LibraryFile::nextNumber(programs);
    programs.push_back({number, name, content, std::nullopt});

    const auto rewrite = LibraryFile::rewrite(file, old.bytes, programs, memory);
    if (rewrite.whileKeepingOldFile) {
        return {std::nullopt, "cannot keep the old file as " +
                                  LibraryFile::backupPath(file).string() + ": " +
                                  rewrite.error.message()};
    }
    if (rewrite.error) {
        return {std::nullopt, rewrite.error.message()};
    }
    return {number, {}};
}

} // namespace quillet
