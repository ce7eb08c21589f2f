// What every writer of a program library file does alike, so that the program store and the
// command-line tool read a file the same way, number a new program the same way, never lose a
// save to one made at the same moment, and never rewrite away what the user wrote.
#pragma once

#include "core/memory/ProgramMemory.h"
#include "programs/CalculatorProgram.h"
#include "programs/ProgramListing.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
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
        // The file that failed, to name it: the library file (after its links), its lock file or
        // a backup; empty on success.
        std::filesystem::path file;
    };

    struct Update {
        Rewrite rewrite;
        // The programs now in the file; what the change was given when it changed nothing.
        std::vector<CalculatorProgram> programs;
        // Whether the file was written.
        bool written = false;
    };

    // Changes a list of programs in place; false when there is nothing to write.
    using Change = std::function<bool(std::vector<CalculatorProgram>&)>;

    // How many old files are kept: backupPath(file, 0) is the newest.
    static constexpr int backupGenerations = 5;
    // How long a save waits for another writer to finish.
    static constexpr std::chrono::milliseconds lockPatience{10000};
    // The patience of a caller that waits elsewhere, such as on its event loop: one try.
    static constexpr std::chrono::milliseconds noWait{0};

    // The programs in these bytes in file order, numbered without repeats: a repeated number
    // gets a free one, so that each number names one program. Bytes that are not UTF-8 read as
    // U+FFFD, so one bad byte costs one character and never the file.
    static std::vector<CalculatorProgram> programsIn(std::string_view bytes,
                                                     const ProgramMemory& memory);
    // The programs of the file as the menus list them, read chunk by chunk without their memory
    // images and numbered as programsIn() numbers them; no entries when the file cannot be read.
    static ProgramListing listing(const std::filesystem::path& file, const ProgramMemory& memory);
    // The whole program of the listing's entry at index, read from the file now; absent when the
    // file is no longer the one listed. Number, name and error are the entry's.
    static std::optional<CalculatorProgram> program(const std::filesystem::path& file,
                                                    const ProgramListing& listing,
                                                    std::size_t index, const ProgramMemory& memory);
    // The number for a program added to these: the smallest from count + 1 up that none has.
    static int nextNumber(const std::vector<CalculatorProgram>& programs);

    // Where the old file is kept when a rewrite would lose some of it: <file>.bak for the newest,
    // then <file>.bak.1 to <file>.bak.4.
    static std::filesystem::path backupPath(const std::filesystem::path& file, int generation = 0);
    // The file every writer locks while it reads, changes and writes the library file; hidden,
    // as the folder is one users edit in: .<file>.lock.
    static std::filesystem::path lockPath(const std::filesystem::path& file);
    // The visible <file>.lock that versions before the hidden lock take. Never made, but locked
    // as well while it exists, so that a writer of such a version running during an upgrade and
    // this one still wait for each other.
    static std::filesystem::path olderLockPath(const std::filesystem::path& file);

    // Writes the programs to the file atomically; oldBytes are the file's bytes, absent when
    // there is none. A rewrite keeps only what programsIn() reads, so old bytes that say more
    // (comments, bad lines and what follows them, programs without END, repeated numbers, text
    // that is not UTF-8) are first kept at backupPath(), the older backups moving one generation
    // down and the oldest dropped; when that fails the file is left as it was.
    [[nodiscard]] static Rewrite rewrite(const std::filesystem::path& file,
                                         const std::optional<std::string>& oldBytes,
                                         const std::vector<CalculatorProgram>& programs,
                                         const ProgramMemory& memory);

    // Reads the file afresh, applies the change and rewrites it, all under lockPath()'s lock (and
    // olderLockPath()'s while it exists), so that what another writer saved in between is kept. A
    // link is followed to its file; a missing file starts as an empty list. A file that cannot be
    // read, is not a regular file or is a link to nothing is left alone and its reason returned.
    [[nodiscard]] static Update update(const std::filesystem::path& file,
                                       const ProgramMemory& memory, const Change& change,
                                       std::chrono::milliseconds patience = lockPatience);
};

} // namespace quillet
