#include "programs/UserPrograms.h"

#include "programs/LibraryFile.h"
#include "programs/RegularFile.h"

#include <algorithm>
#include <utility>

namespace quillet {

namespace {

// The bytes of a regular file. Anything else (missing, a folder, a pipe) has no bytes and no
// error; a regular file that cannot be read has an error.
std::optional<std::string> readFile(const std::filesystem::path& file, std::error_code& error) {
    auto found = RegularFile::read(file);
    error = found.error;
    if (found.status != RegularFile::Status::read) {
        return std::nullopt;
    }
    return std::move(found.bytes);
}

} // namespace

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
    std::error_code ignored;
    const auto bytes = readFile(fileFor(memory), ignored);
    auto list = bytes ? LibraryFile::programsIn(*bytes, memory) : std::vector<CalculatorProgram>{};
    return files_[name] = std::move(list);
}

std::error_code UserPrograms::save(const ProgramContent& content, const std::string& name,
                                   std::optional<int> number, const ProgramMemory& memory) {
    auto list = programs(memory);
    const auto existing = std::find_if(list.begin(), list.end(), [&](const auto& program) {
        return number && program.number == *number;
    });
    if (existing != list.end()) {
        *existing = CalculatorProgram{*number, name, content, std::nullopt};
    } else {
        list.push_back({LibraryFile::nextNumber(list), name, content, std::nullopt});
    }
    return write(list, memory);
}

std::error_code UserPrograms::remove(int number, const ProgramMemory& memory) {
    auto list = programs(memory);
    const auto removed = std::erase_if(
        list, [number](const CalculatorProgram& program) { return program.number == number; });
    if (removed == 0) {
        // Already gone, for example deleted in the file meanwhile: nothing to rewrite.
        return {};
    }
    int next = 1;
    for (auto& program : list) {
        program.number = next++;
    }
    return write(list, memory);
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

std::error_code UserPrograms::write(const std::vector<CalculatorProgram>& programs,
                                    const ProgramMemory& memory) {
    if (folder_.empty()) {
        return std::make_error_code(std::errc::no_such_file_or_directory);
    }
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) {
        return error;
    }

    // A file that cannot be read is not replaced at all.
    const auto file = fileFor(memory);
    const auto old = readFile(file, error);
    if (error) {
        return error;
    }
    if (const auto rewrite = LibraryFile::rewrite(file, old, programs, memory); rewrite.error) {
        return rewrite.error;
    }
    files_[memory.userFile] = programs;
    modificationDates_[memory.userFile] = modificationDate(memory.userFile);
    raiseRevision();
    return {};
}

void UserPrograms::raiseRevision() {
    ++revision_;
    changes_.notify();
}

} // namespace quillet
