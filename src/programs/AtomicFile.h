// Replaces a file's bytes so that a reader sees the old file or the complete new one, never a
// part: the bytes go to a temporary file beside it, reach the disk, and are renamed over it.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace quillet {

struct AtomicFile {
    // An empty code on success. On failure the temporary file is gone and the old file, if there
    // was one, is untouched. A symbolic link is written through, so the link stays a link; the
    // old file's permissions carry over.
    [[nodiscard]] static std::error_code write(const std::filesystem::path& file,
                                               std::string_view bytes);
    // Where the bytes for file wait until they are complete.
    static std::filesystem::path temporaryPath(const std::filesystem::path& file);
};

} // namespace quillet
