// The temporary files a write fills beside a file before they take its place. Each writer makes
// its own, ".<file>.quillet-<eight random letters>.tmp", and holds a lock on it while it works, so
// that what killed writers left is told from what writers at work use, and removed.
#pragma once

#include <filesystem>

namespace quillet {

struct TemporaryFiles {
    // A new temporary file for file, open for writing and locked until its descriptor is closed:
    // the descriptor, or -1 with errno set.
    static int create(const std::filesystem::path& file, std::filesystem::path& temporary);

    // Removes from file's folder the temporary files that no writer uses any more: regular files
    // of this user named as ours that no writer holds (an empty one only once it is older than a
    // writer takes to lock its file), or, named as older versions named them for file, that are
    // far older than any write takes. Anything else is left alone, and failing to remove
    // something changes nothing for the write.
    static void removeStale(const std::filesystem::path& file);
};

} // namespace quillet
