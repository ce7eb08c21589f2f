// Replaces a file's bytes so that a reader sees the old file or the complete new one, never a
// part: the bytes go to a temporary file of their own beside it, reach the disk, and are renamed
// over it. Each write first removes the temporary files that killed writers left in the folder.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace quillet {

struct AtomicFile {
    // An empty code on success. On failure the temporary file is gone and the old file, if there
    // was one, is untouched. A symbolic link is written through, so the link stays a link; the
    // old file's permissions carry over, and a file they forbid to write is not replaced. Anything
    // but a regular file (a folder, a device, a pipe, a link to nothing) is refused, never
    // replaced.
    [[nodiscard]] static std::error_code write(const std::filesystem::path& file,
                                               std::string_view bytes);

    // The same for a file that is new: written only where nothing stands yet, not even a link,
    // and file_exists when something does, also when another writer put it there meanwhile.
    [[nodiscard]] static std::error_code create(const std::filesystem::path& file,
                                                std::string_view bytes);

    // FileProblem::writeProtected when the mode bits of file that apply to this process (its
    // owner's, its group's or the others') forbid writing it, which write() then refuses even
    // for root; empty otherwise, also when there is no such file.
    [[nodiscard]] static std::error_code protection(const std::filesystem::path& file);

    // A new file of the caller's own beside file, holding bytes and on the disk: under a name no
    // other writer uses, made by an exclusive create that never goes through a link. The caller
    // removes it. Empty, with the reason in error, when it could not be written whole; nothing is
    // left then.
    static std::filesystem::path scratch(const std::filesystem::path& file, std::string_view bytes,
                                         std::error_code& error);

    // The regular file that writing to file replaces: file itself, or the end of the chain of
    // links it starts; file itself when there is nothing there yet. Empty, with the reason in
    // error, for anything else.
    static std::filesystem::path target(const std::filesystem::path& file, std::error_code& error);

private:
    enum class Existing { replace, keep };
    static std::error_code put(const std::filesystem::path& file, std::string_view bytes,
                               Existing existing);
};

} // namespace quillet
