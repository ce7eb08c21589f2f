/*
 * Keeps programs in one text file per userFile name and caches what it has read. files_ holds full
 * program lists, identities_ the file identity recorded for each list, and listings_ the menu
 * lists, which carry their own identity. A cached item is returned only while its identity equals
 * that of the file on disk. save() and remove() pass a change to write(), which applies it through
 * LibraryFile, refreshes the caches and then notifies; checkForChanges() drops stale items so that
 * the next call reads again.
 */
#include "programs/UserPrograms.h"

#include "core/files/RegularFile.h"
#include "programs/LibraryFile.h"

#include <algorithm>
#include <utility>

namespace quillet {

UserPrograms::UserPrograms(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path UserPrograms::fileFor(const ProgramMemory& memory) const {
    return folder_ / (memory.userFile + ".txt");
}

std::vector<CalculatorProgram> UserPrograms::programs(const ProgramMemory& memory) {
    const std::string& name = memory.userFile;
    const Identity identity = identityOf(name);
    const auto cached = files_.find(name);
    const auto recorded = identities_.find(name);
    if (cached != files_.end() && recorded != identities_.end() && recorded->second == identity) {
        return cached->second;
    }

    // Taken before the read: if the file changes in between, the recorded identity is the older
    // one and the next call reads again.
    identities_[name] = identity;
    auto found = RegularFile::read(fileFor(memory));
    // A missing or unreadable file counts as an empty list, which is cached like any other.
    auto list = found.status == RegularFile::Status::read
                    ? LibraryFile::programsIn(found.bytes, memory)
                    : std::vector<CalculatorProgram>{};
    return files_[name] = std::move(list);
}

std::shared_ptr<const ProgramListing> UserPrograms::listing(const ProgramMemory& memory) {
    const std::string& name = memory.userFile;
    const auto cached = listings_.find(name);
    if (cached != listings_.end() && cached->second->file == identityOf(name)) {
        return cached->second;
    }
    auto fresh = LibraryFile::listing(fileFor(memory), memory);
    // A list this store wrote still knows the bad lines its rewrite dropped from the file.
    const auto written = files_.find(name);
    const auto recorded = identities_.find(name);
    // Errors are carried over only if the cached list belongs to the very file state just listed;
    // the number check below keeps an error from landing on another program.
    if (written != files_.end() && recorded != identities_.end() &&
        recorded->second == fresh.file && written->second.size() == fresh.entries.size()) {
        for (std::size_t i = 0; i < fresh.entries.size(); ++i) {
            if (written->second[i].number == fresh.entries[i].number) {
                fresh.entries[i].error = written->second[i].error;
            }
        }
    }
    auto shared = std::make_shared<const ProgramListing>(std::move(fresh));
    // Callers share ownership of the listing, so one they hold stays valid and unchanged after the
    // cache drops or replaces it.
    listings_[name] = shared;
    return shared;
}

std::optional<CalculatorProgram> UserPrograms::program(const ProgramMemory& memory,
                                                       const ProgramListing& listing,
                                                       std::size_t index) {
    const auto file = fileFor(memory);
    if (auto found = LibraryFile::program(file, listing, index, memory)) {
        return found;
    }
    if (index >= listing.entries.size()) {
        return std::nullopt;
    }
    const ProgramEntry& wanted = listing.entries[index];
    // Looks the program up again by number and name in an up-to-date listing; the parameter hides
    // the method of the same name, hence this->. A program renumbered from 3 to 2 meanwhile does
    // not match.
    const auto now = this->listing(memory);
    const auto same = std::find_if(now->entries.begin(), now->entries.end(), [&](const auto& e) {
        return e.number == wanted.number && e.name == wanted.name;
    });
    if (same == now->entries.end()) {
        return std::nullopt;
    }
    return LibraryFile::program(file, *now, static_cast<std::size_t>(same - now->entries.begin()),
                                memory);
}

std::error_code UserPrograms::save(const ProgramContent& content, const std::string& name,
                                   std::optional<int> number, const ProgramMemory& memory,
                                   std::chrono::milliseconds patience) {
    return write(memory, patience, [&](std::vector<CalculatorProgram>& list) {
        // Without a number nothing matches and the program is appended. A number that is no longer
        // in the list also appends, under nextNumber() rather than the number asked for.
        const auto existing = std::find_if(list.begin(), list.end(), [&](const auto& program) {
            return number && program.number == *number;
        });
        if (existing != list.end()) {
            *existing = CalculatorProgram{*number, name, content, std::nullopt};
        } else {
            list.push_back({LibraryFile::nextNumber(list), name, content, std::nullopt});
        }
        return true;
    });
}

std::error_code UserPrograms::remove(int number, const ProgramMemory& memory,
                                     std::chrono::milliseconds patience) {
    return write(memory, patience, [number](std::vector<CalculatorProgram>& list) {
        const auto removed = std::erase_if(
            list, [number](const CalculatorProgram& program) { return program.number == number; });
        if (removed == 0) {
            // Already gone, for example deleted in the file meanwhile: nothing to rewrite.
            return false;
        }
        // Closes the gap: removing 2 from 1, 2, 3 leaves 1, 3, which become 1, 2. A number noted
        // earlier for a later program no longer fits it.
        int next = 1;
        for (auto& program : list) {
            program.number = next++;
        }
        return true;
    });
}

void UserPrograms::checkForChanges() {
    // The identity stays behind, but it is consulted only together with a cached list, and
    // programs() overwrites it on the next read.
    const auto dropped = std::erase_if(files_, [this](const auto& entry) {
        const auto recorded = identities_.find(entry.first);
        return recorded == identities_.end() || recorded->second != identityOf(entry.first);
    });
    const auto droppedListings = std::erase_if(listings_, [this](const auto& entry) {
        return entry.second->file != identityOf(entry.first);
    });
    if (dropped > 0 || droppedListings > 0) {
        raiseRevision();
    }
}

// Builds the same path as fileFor(); the two must stay alike, or cached items would be checked
// against another file.
UserPrograms::Identity UserPrograms::identityOf(const std::string& file) const {
    return FileIdentity::of(folder_ / (file + ".txt"));
}

std::error_code UserPrograms::write(const ProgramMemory& memory, std::chrono::milliseconds patience,
                                    const LibraryFile::Change& change) {
    if (folder_.empty()) {
        return std::make_error_code(std::errc::no_such_file_or_directory);
    }
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) {
        return error;
    }

    // The change applies to the file as it is now, which another process may have changed since
    // the cached list was read. While it has not, the cached list is the same programs, and it
    // still knows which of them had a bad line before an earlier rewrite dropped it.
    const std::string& name = memory.userFile;
    const LibraryFile::Change fromCache = [&](std::vector<CalculatorProgram>& list) {
        const auto cached = files_.find(name);
        const auto recorded = identities_.find(name);
        if (cached != files_.end() && recorded != identities_.end() &&
            recorded->second == identityOf(name)) {
            list = cached->second;
        }
        return change(list);
    };
    auto update = LibraryFile::update(fileFor(memory), memory, fromCache, patience);
    if (update.rewrite.error) {
        return update.rewrite.error;
    }
    if (!update.written) {
        return {};
    }
    // The list and its identity are replaced together and the old menu listing is dropped before
    // the notification, so that a listener that reads back at once gets the new programs.
    files_[name] = std::move(update.programs);
    identities_[name] = identityOf(name);
    listings_.erase(name);
    raiseRevision();
    return {};
}

void UserPrograms::raiseRevision() {
    ++revision_;
    changes_.notify();
}

} // namespace quillet
