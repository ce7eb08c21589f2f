// The bytes of a file named on the command line, read without ever blocking: a pipe or a device
// in its place is refused rather than waited on.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace quillet {

struct FileBytes {
    // Absent when there is no such file or it cannot be read.
    std::optional<std::string> bytes;
    // Why the file could not be read; empty when it was read or does not exist.
    std::string problem;

    friend bool operator==(const FileBytes&, const FileBytes&) = default;

    bool isMissing() const { return !bytes && problem.empty(); }

    static FileBytes read(const std::filesystem::path& file);
    // The tool's words for why a file was refused or could not be read or written.
    static std::string describe(const std::error_code& error);
};

} // namespace quillet
