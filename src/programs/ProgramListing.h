// The programs of one library file as read at one moment, for the menus: which file was read,
// and its programs without their memory images.
#pragma once

#include "core/files/FileIdentity.h"
#include "programs/ProgramEntry.h"

#include <optional>
#include <vector>

namespace quillet {

struct ProgramListing {
    // Absent when there was no file to read.
    std::optional<FileIdentity> file;
    // In file order, numbered without repeats.
    std::vector<ProgramEntry> entries;

    friend bool operator==(const ProgramListing&, const ProgramListing&) = default;
};

} // namespace quillet
