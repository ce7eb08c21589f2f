// The path of a file that belongs to another and lives beside it (its lock, its backups, a
// temporary file for it), named after it with a prefix and a suffix. Where that name would be
// longer than the folder allows, the other file's name is cut where a character begins and a
// hash of all of it follows, so that a file of any legal name has such files, and two files whose
// long names begin alike do not share them.
#pragma once

#include <filesystem>
#include <string_view>

namespace quillet {

struct SiblingPath {
    static std::filesystem::path of(const std::filesystem::path& file, std::string_view prefix,
                                    std::string_view suffix);
};

} // namespace quillet
