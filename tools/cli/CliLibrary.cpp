/*
 * Joins the command line to the library file code and turns its failures into text for the user.
 * Reading and appending each go through the file by themselves, while the search works on a list
 * that was already read. No state is kept between calls.
 */
#include "cli/CliLibrary.h"

#include "cli/FileBytes.h"
#include "programs/LibraryFile.h"

#include <algorithm>

namespace quillet {

std::optional<std::vector<CalculatorProgram>> CliLibrary::read(const std::filesystem::path& file,
                                                               const ProgramMemory& memory,
                                                               std::string& problem) {
    // The problem text is written only when the bytes could not be read; otherwise the caller's
    // string stays as it was.
    const auto read = FileBytes::read(file);
    if (!read.bytes) {
        problem = read.isMissing() ? "there is no such file" : read.problem;
        return std::nullopt;
    }
    return LibraryFile::programsIn(*read.bytes, memory);
}

std::optional<CalculatorProgram> CliLibrary::find(const std::vector<CalculatorProgram>& programs,
                                                  int number) {
    // With duplicate numbers the earliest in file order wins. The result is a copy, so it outlives
    // the list.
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
    int number = 0;
    // The number is taken from the list that update() hands over, before the new program joins it,
    // and leaves the callback by reference.
    const auto update =
        LibraryFile::update(file, memory, [&](std::vector<CalculatorProgram>& programs) {
            number = LibraryFile::nextNumber(programs);
            programs.push_back({number, name, content, std::nullopt});
            return true;
        });
    const auto& rewrite = update.rewrite;
    if (!rewrite.error) {
        return {number, {}};
    }
    const std::string why = FileBytes::describe(rewrite.error);
    // Tested before the path comparison below, whose message would not say that keeping the old
    // file was the step that failed.
    if (rewrite.whileKeepingOldFile) {
        return {std::nullopt, "cannot keep the old file as " + rewrite.file.string() + ": " + why};
    }
    // The caller names the library; another file that failed, such as its lock, is named here.
    if (rewrite.file != file) {
        return {std::nullopt, rewrite.file.string() + ": " + why};
    }
    return {std::nullopt, why};
}

} // namespace quillet
