// Which file a path names and which version of it: the device and inode, the size and the
// modification time to the nanosecond. A file rewritten in place changes its size or time; a file
// put in its place by a rename has another inode, even with the same size and time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

struct stat;

namespace quillet {

struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t seconds = 0;
    int64_t nanoseconds = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;

    // What the path names now, a link followed; absent when there is nothing to inspect.
    static std::optional<FileIdentity> of(const std::filesystem::path& path);
    // What a file's status says.
    static FileIdentity of(const struct stat& info);
};

} // namespace quillet
