#include "programs/UserPrograms.h"

#include "core/RegularFile.h"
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
    const Date date = modificationDate(name);
    const auto cached = files_.find(name);
    const auto recorded = modificationDates_.find(name);
    if (cached != files_.end() && recorded != modificationDates_.end() &&
        recorded->second == date) {
        return cached->second;
    }

    modificationDates_[name] = date;
    auto found = RegularFile::read(fileFor(memory));
    auto list = found.status == RegularFile::Status::read
                    ? LibraryFile::programsIn(found.bytes, memory)
                    : std::vector<CalculatorProgram>{};
    return files_[name] = std::move(list);
}

std::error_code UserPrograms::save(const ProgramContent& content, const std::string& name,
                                   std::optional<int> number, const ProgramMemory& memory,
                                   std::chrono::milliseconds patience) {
    return write(memory, patience, [&](std::vector<CalculatorProgram>& list) {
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
        int next = 1;
        for (auto& program : list) {
            program.number = next++;
        }
        return true;
    });
}

void UserPrograms::checkForChanges() {
    const auto dropped = std::erase_if(files_, [this](const auto& entry) {
        const auto recorded = modificationDates_.find(entry.first);
        return recorded == modificationDates_.end() ||
               recorded->second != modificationDate(entry.first);
    });
    if (dropped > 0) {
        raiseRevision();
    }
}

UserPrograms::Date UserPrograms::modificationDate(const std::string& file) const {
    std::error_code error;
    const auto date = std::filesystem::last_write_time(folder_ / (file + ".txt"), error);
    if (error) {
        return std::nullopt;
    }
    return date;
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
        const auto recorded = modificationDates_.find(name);
        if (cached != files_.end() && recorded != modificationDates_.end() &&
            recorded->second == modificationDate(name)) {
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
    files_[name] = std::move(update.programs);
    modificationDates_[name] = modificationDate(name);
    raiseRevision();
    return {};
}

void UserPrograms::raiseRevision() {
    ++revision_;
    changes_.notify();
}

} // namespace quillet
