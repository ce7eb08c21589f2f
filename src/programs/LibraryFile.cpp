#include "programs/LibraryFile.h"

#include "core/FileProblem.h"
#include "core/RegularFile.h"
#include "programs/AtomicFile.h"
#include "programs/FileLock.h"
#include "programs/ProgramLibrary.h"
#include "programs/SiblingPath.h"

#include <cerrno>
#include <cstdio>
#include <set>
#include <string>

namespace quillet {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// The text with every ill-formed sequence (overlong forms, surrogates, anything above U+10FFFF,
// stray or missing continuation bytes) replaced by U+FFFD, one for each maximal part of a
// sequence, as decoders commonly do.
std::string wellFormed(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            result += text[i++];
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
            result += replacementCharacter;
            ++i;
            continue;
        }
        std::size_t taken = 1;
        if (i + 1 < text.size()) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            if (second >= low && second <= high) {
                taken = 2;
                while (taken < length && i + taken < text.size() &&
                       isContinuation(static_cast<unsigned char>(text[i + taken]))) {
                    ++taken;
                }
            }
        }
        if (taken == length) {
            result.append(text.substr(i, length));
        } else {
            result += replacementCharacter;
        }
        i += taken;
    }
    return result;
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
    auto programs = ProgramLibrary::parse(wellFormed(bytes), memory);
    makeNumbersUnique(programs);
    return programs;
}

int LibraryFile::nextNumber(const std::vector<CalculatorProgram>& programs) {
    return freeNumber(numbersOf(programs), programs.size());
}

std::filesystem::path LibraryFile::backupPath(const std::filesystem::path& file, int generation) {
    return SiblingPath::of(file, "",
                           generation > 0 ? ".bak." + std::to_string(generation) : ".bak");
}

std::filesystem::path LibraryFile::lockPath(const std::filesystem::path& file) {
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
        ProgramLibrary::format(programsIn(*oldBytes, memory), memory) != *oldBytes) {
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
