// Reads a whole file from outside without ever blocking: a link is followed, and a pipe, a
// device, a socket or a folder put in a file's place is reported as what it is rather than waited
// on. A file larger than any the program reads is refused before it fills memory.
#pragma once

#include "core/files/FileIdentity.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace quillet {

struct RegularFile {
    enum class Status { read, missing, folder, notRegular, tooLarge, failed };

    // Far above any ROM object file, library file, settings file or photograph.
    static constexpr std::size_t sizeLimit = std::size_t{256} << 20;
    using Chunk = std::function<void(std::string_view)>;

    Status status = Status::missing;
    // The file's bytes when it was read.
    std::string bytes;
    // Why a file that is there could not be read; set only for failed.
    std::error_code error;
    // The file that was opened, as it was when its reading began; absent when none was.
    std::optional<FileIdentity> identity;

    friend bool operator==(const RegularFile&, const RegularFile&) = default;

    // Why the file was not read, as an error code; empty when it was read or is missing.
    std::error_code problem() const;

    static RegularFile read(const std::filesystem::path& file, std::size_t limit = sizeLimit);
    // The same, handing the bytes over chunk by chunk as they are read instead of keeping them,
    // so that a large file takes little memory.
    static RegularFile readInChunks(const std::filesystem::path& file, const Chunk& take,
                                    std::size_t limit = sizeLimit);
    // Only the length bytes from offset on, fewer where the file ends before; the limit holds for
    // the whole file as for read().
    static RegularFile readPart(const std::filesystem::path& file, std::size_t offset,
                                std::size_t length, std::size_t limit = sizeLimit);
};

} // namespace quillet
