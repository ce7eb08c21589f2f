// What every writer of a program library file does alike, so that the program store and the
// command-line tool number a new program the same way and never rewrite away what the user wrote.
#pragma once

#include "core/ProgramMemory.h"
#include "programs/CalculatorProgram.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace quillet {

struct LibraryFile {
    struct Rewrite {
        // Empty on success.
        std::error_code error;
        // Whether the error came from keeping the old file, so the file itself is untouched.
        bool whileKeepingOldFile = false;
    };

    // The programs in these bytes in file order, numbered without repeats: a repeated number
    // gets a free one, so that each number names one program. Nothing for text that is not
    // UTF-8.
    static std::vector<CalculatorProgram> programsIn(std::string_view bytes,
                                                     const ProgramMemory& memory);
    // The number for a program added to these: the smallest from count + 1 up that none has.
    static int nextNumber(const std::vector<CalculatorProgram>& programs);

    // Where the old file is kept when a rewrite would lose some of it.
    static std::filesystem::path backupPath(const std::filesystem::path& file);
    // Writes the programs to the file atomically; oldBytes are the file's bytes, absent when
    // there is none. A rewrite keeps only what programsIn() reads, so old bytes that say more
    // (comments, bad lines and what follows them, programs without END, repeated numbers, text
    // that is not UTF-8) are first kept at backupPath(), replacing an older backup; when that
    // fails the file is left as it was.
    [[nodiscard]] static Rewrite rewrite(const std::filesystem::path& file,
                                         const std::optional<std::string>& oldBytes,
                                         const std::vector<CalculatorProgram>& programs,
                                         const ProgramMemory& memory);
};

} // namespace quillet
