// The saved programs of every model, one library file per model in the user's program folder:
// parsed lists and menu listings cached until their files change, and a revision that counts
// every change. A file counts as changed when its device, inode, size or modification time does.
#pragma once

#include "core/calculator/ChangeNotifier.h"
#include "core/files/FileIdentity.h"
#include "core/memory/ProgramContent.h"
#include "core/memory/ProgramMemory.h"
#include "programs/CalculatorProgram.h"
#include "programs/LibraryFile.h"
#include "programs/ProgramListing.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace quillet {

class UserPrograms {
public:
    explicit UserPrograms(std::filesystem::path folder);
    UserPrograms(const UserPrograms&) = delete;
    UserPrograms& operator=(const UserPrograms&) = delete;

    // The folder it keeps, as given.
    const std::filesystem::path& folder() const { return folder_; }

    // The model's library file in this store's folder.
    std::filesystem::path fileFor(const ProgramMemory& memory) const;

    // The model's programs in file order, numbered without repeats. Never fails: a missing or
    // unreadable file is an empty list.
    std::vector<CalculatorProgram> programs(const ProgramMemory& memory);

    // The model's programs as the menus list them, read without building any memory image; the
    // same object while the file stays the same. Never fails, as programs().
    std::shared_ptr<const ProgramListing> listing(const ProgramMemory& memory);
    // The whole program of the listing's entry at index, read from the file now. When the file
    // changed since, it is the first program of the same number and name in the file as it is
    // now; absent when there is none.
    std::optional<CalculatorProgram> program(const ProgramMemory& memory,
                                             const ProgramListing& listing, std::size_t index);

    // Replaces the program with this number in place, or appends a new one under the next
    // free number, in the file as it is at that moment (programs another process saved since it
    // was read are kept). An empty code on success; on failure nothing has changed. A file
    // another writer keeps locked for longer than patience gives FileProblem::locked.
    [[nodiscard]] std::error_code
    save(const ProgramContent& content, const std::string& name, std::optional<int> number,
         const ProgramMemory& memory,
         std::chrono::milliseconds patience = LibraryFile::lockPatience);
    // Removes the program with this number and numbers the rest 1, 2, 3, ... ("delete" is a
    // keyword).
    [[nodiscard]] std::error_code
    remove(int number, const ProgramMemory& memory,
           std::chrono::milliseconds patience = LibraryFile::lockPatience);

    // Forgets the lists of files that changed on disk since they were read or written.
    void checkForChanges();

    // Rises by one with every write and every check that forgot a list.
    int64_t revision() const { return revision_; }
    ChangeNotifier& changes() { return changes_; }

private:
    using Identity = std::optional<FileIdentity>;

    Identity identityOf(const std::string& file) const;
    std::error_code write(const ProgramMemory& memory, std::chrono::milliseconds patience,
                          const LibraryFile::Change& change);
    void raiseRevision();

    std::filesystem::path folder_;
    std::map<std::string, std::vector<CalculatorProgram>> files_;
    // The file each cached list was taken from; absent for a file that did not exist.
    std::map<std::string, Identity> identities_;
    // Each listing knows its file itself.
    std::map<std::string, std::shared_ptr<const ProgramListing>> listings_;
    int64_t revision_ = 0;
    ChangeNotifier changes_;
};

} // namespace quillet
