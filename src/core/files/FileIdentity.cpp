/*
 * Fills a FileIdentity from a file's status; the path overload fetches that status and delegates.
 */
#include "core/files/FileIdentity.h"

#include <sys/stat.h>

namespace quillet {

FileIdentity FileIdentity::of(const struct stat& info) {
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
            static_cast<int64_t>(info.st_size), static_cast<int64_t>(info.st_mtim.tv_sec),
            static_cast<int64_t>(info.st_mtim.tv_nsec)};
}

std::optional<FileIdentity> FileIdentity::of(const std::filesystem::path& path) {
    struct stat info {};
    // Any failure, a folder that may not be searched as much as a missing file, gives nullopt.
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return of(info);
}

} // namespace quillet
