// Reads a whole regular file without ever blocking: a pipe or a device put in a file's place is
// reported as what it is rather than waited on.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace quillet {

struct RegularFile {
    enum class Status { read, missing, folder, notRegular, failed };

    Status status = Status::missing;
    // The file's bytes when it was read.
    std::string bytes;
    // Why a file that is there could not be read; set only for failed.
    std::error_code error;

    friend bool operator==(const RegularFile&, const RegularFile&) = default;

    static RegularFile read(const std::filesystem::path& file);
};

} // namespace quillet
