#include "programs/LibraryFile.h"

#include "core/files/AtomicFile.h"
#include "core/files/FileLock.h"
#include "core/files/FileProblem.h"
#include "core/files/RegularFile.h"
#include "core/files/SiblingPath.h"
#include "programs/LibraryReader.h"
#include "programs/ProgramLibrary.h"
#include "programs/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>
#include <string>

namespace quillet {

namespace {

// The smallest number from count + 1 up that is not used.
int freeNumber(const std::set<int>& used, std::size_t count) {
    int number = static_cast<int>(count) + 1;
    while (used.contains(number)) {
        ++number;
    }
    return number;
}

template <typename Program>
std::set<int> numbersOf(const std::vector<Program>& programs) {
    std::set<int> numbers;
    for (const auto& program : programs) {
        numbers.insert(program.number);
    }
    return numbers;
}

// Saving over or deleting number n must never hit a second program, so a number that repeats
// an earlier program's gets a free one.
template <typename Program>
void makeNumbersUnique(std::vector<Program>& programs) {
    // As the store writes them, the numbers rise and none repeats.
    if (std::adjacent_find(programs.begin(), programs.end(), [](const auto& a, const auto& b) {
            return a.number >= b.number;
        }) == programs.end()) {
        return;
    }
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

// What the file says outside UTF-8 is shown as U+FFFD. Line breaks and spaces are UTF-8 and
// cannot be part of an ill-formed sequence, so this reads the same as making the whole text
// well-formed first, without a copy of it.
template <typename Program>
void makeWellFormed(std::vector<Program>& programs) {
    const auto isASCII = [](const std::string& text) {
        return std::all_of(text.begin(), text.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    for (auto& program : programs) {
        if (!isASCII(program.name)) {
            program.name = Utf8::wellFormed(program.name);
        }
        if (program.error) {
            program.error->line = Utf8::wellFormed(program.error->line);
        }
    }
}

// Keeps the old bytes as the newest backup, moving the older ones one generation down; the oldest
// is dropped. A backup that already holds these bytes is not kept twice. A failure names the
// backup that failed.
LibraryFile::Rewrite keepBackup(const std::filesystem::path& file, const std::string& oldBytes) {
    const auto newest = LibraryFile::backupPath(file);
    const auto present = RegularFile::read(newest);
    if (present.status == RegularFile::Status::read && present.bytes == oldBytes) {
        return {};
    }
    // Only files move: a folder or a device in a backup's place stops the save instead.
    for (int generation = 0; generation < LibraryFile::backupGenerations; ++generation) {
        std::error_code error;
        const auto backup = LibraryFile::backupPath(file, generation);
        static_cast<void>(AtomicFile::target(backup, error));
        if (error) {
            return {error, true, backup};
        }
    }
    for (int generation = LibraryFile::backupGenerations - 1; generation > 0; --generation) {
        const auto from = LibraryFile::backupPath(file, generation - 1);
        const auto to = LibraryFile::backupPath(file, generation);
        if (::rename(from.c_str(), to.c_str()) != 0 && errno != ENOENT) {
            return {{errno, std::generic_category()}, true, to};
        }
    }
    if (auto error = AtomicFile::write(newest, oldBytes)) {
        return {error, true, newest};
    }
    return {};
}

} // namespace

std::vector<CalculatorProgram> LibraryFile::programsIn(std::string_view bytes,
                                                       const ProgramMemory& memory) {
    auto programs = ProgramLibrary::parse(bytes, memory);
    makeWellFormed(programs);
    makeNumbersUnique(programs);
    return programs;
}

ProgramListing LibraryFile::listing(const std::filesystem::path& file,
                                    const ProgramMemory& memory) {
    LibraryReader reader(memory, false);
    const auto read =
        RegularFile::readInChunks(file, [&reader](std::string_view chunk) { reader.feed(chunk); });
    if (read.status != RegularFile::Status::read) {
        return {FileIdentity::of(file), {}};
    }
    reader.finish();
    makeWellFormed(reader.entries());
    makeNumbersUnique(reader.entries());
    return {read.identity, std::move(reader.entries())};
}

std::optional<CalculatorProgram> LibraryFile::program(const std::filesystem::path& file,
                                                      const ProgramListing& listing,
                                                      std::size_t index,
                                                      const ProgramMemory& memory) {
    if (index >= listing.entries.size() || !listing.file) {
        return std::nullopt;
    }
    const ProgramEntry& entry = listing.entries[index];
    const auto read = RegularFile::readPart(file, entry.offset, entry.length);
    if (read.status != RegularFile::Status::read || read.identity != listing.file) {
        return std::nullopt;
    }
    auto programs = ProgramLibrary::parse(read.bytes, memory);
    if (programs.size() != 1) {
        return std::nullopt;
    }
    auto& program = programs.front();
    program.number = entry.number;
    program.name = entry.name;
    program.error = entry.error;
    return std::move(program);
}

// Gaps below the count are not filled: programs 2 and 3 give 4, not 1.
int LibraryFile::nextNumber(const std::vector<CalculatorProgram>& programs) {
    return freeNumber(numbersOf(programs), programs.size());
}

std::filesystem::path LibraryFile::backupPath(const std::filesystem::path& file, int generation) {
    return SiblingPath::of(file, "",
                           generation > 0 ? ".bak." + std::to_string(generation) : ".bak");
}

std::filesystem::path LibraryFile::lockPath(const std::filesystem::path& file) {
    return SiblingPath::of(file, ".", ".lock");
}

std::filesystem::path LibraryFile::olderLockPath(const std::filesystem::path& file) {
    return SiblingPath::of(file, "", ".lock");
}

LibraryFile::Rewrite LibraryFile::rewrite(const std::filesystem::path& file,
                                          const std::optional<std::string>& oldBytes,
                                          const std::vector<CalculatorProgram>& programs,
                                          const ProgramMemory& memory) {
    // Before a backup is made for a rewrite that cannot happen.
    if (auto protectedFile = AtomicFile::protection(file)) {
        return {protectedFile, false, file};
    }
    if (oldBytes && !oldBytes->empty() &&
        !ProgramLibrary::isFormatted(*oldBytes, programsIn(*oldBytes, memory), memory)) {
        if (auto kept = keepBackup(file, *oldBytes); kept.error) {
            return kept;
        }
    }
    if (auto error = AtomicFile::write(file, ProgramLibrary::format(programs, memory))) {
        return {error, false, file};
    }
    return {};
}

LibraryFile::Update LibraryFile::update(const std::filesystem::path& file,
                                        const ProgramMemory& memory, const Change& change,
                                        std::chrono::milliseconds patience) {
    Update result;
    std::error_code error;
    const auto target = AtomicFile::target(file, error);
    if (error) {
        result.rewrite = {error, false, file};
        return result;
    }
    const auto lockFile = lockPath(target);
    const FileLock lock(lockFile, patience);
    if (lock.error()) {
        // Held by another writer, it is the library that is locked; else the lock file failed.
        result.rewrite = {lock.error(), false,
                          lock.error() == FileProblem::locked ? target : lockFile};
        return result;
    }
    // Taken second, as older writers take only this one, so no two writers wait for each other
    // in a circle. Anything but a regular file there stops older writers, not this one.
    const FileLock olderLock(olderLockPath(target), patience, FileLock::Missing::skip);
    if (olderLock.error() == FileProblem::locked) {
        result.rewrite = {olderLock.error(), false, target};
        return result;
    }

    auto old = RegularFile::read(target);
    if (const auto problem = old.problem()) {
        result.rewrite = {problem, false, target};
        return result;
    }
    const auto oldBytes = old.status == RegularFile::Status::read
                              ? std::optional<std::string>(std::move(old.bytes))
                              : std::nullopt;
    result.programs = oldBytes ? programsIn(*oldBytes, memory) : std::vector<CalculatorProgram>{};
    auto changed = result.programs;
    if (!change(changed)) {
        return result;
    }
    result.rewrite = rewrite(target, oldBytes, changed, memory);
    if (!result.rewrite.error) {
        result.programs = std::move(changed);
        result.written = true;
    }
    return result;
}

} // namespace quillet
