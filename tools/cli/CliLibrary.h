// A program library file named on the command line rather than found in the user's program
// folder: its programs read and numbered as the program store reads them, and a new program
// added to it the way the program store adds one.
#pragma once

#include "core/memory/ProgramContent.h"
#include "core/memory/ProgramMemory.h"
#include "programs/CalculatorProgram.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

struct CliLibrary {
    struct Appended {
        // The number the new program got; absent when the file was left as it was.
        std::optional<int> number;
        std::string problem;

        friend bool operator==(const Appended&, const Appended&) = default;
    };

    // The file's programs in file order; nothing when it cannot be read.
    static std::optional<std::vector<CalculatorProgram>>
    read(const std::filesystem::path& file, const ProgramMemory& memory, std::string& problem);
    // The first program with this number.
    static std::optional<CalculatorProgram> find(const std::vector<CalculatorProgram>& programs,
                                                 int number);

    // Appends the content as a new program under LibraryFile::nextNumber() with
    // LibraryFile::update(), which locks the file, reads it afresh and keeps a file it would
    // shorten beside it first; a missing file is created.
    static Appended append(const std::filesystem::path& file, const ProgramMemory& memory,
                           const std::string& name, const ProgramContent& content);
};

} // namespace quillet
