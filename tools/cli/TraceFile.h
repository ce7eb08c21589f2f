// The file a trace goes to, written as the calculator runs, so that a long trace never has to
// fit into memory. A link is followed to the regular file it ends at; a folder, a pipe or a
// device is refused without waiting on it, and never replaced.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace quillet {

class TraceFile {
public:
    TraceFile() = default;
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;
    ~TraceFile();

    // Opens the file, emptied, or makes it, and holds its lock until it is closed; the reason
    // when that is not possible, also when another run holds the lock.
    [[nodiscard]] std::error_code open(const std::filesystem::path& file);
    // Adds the line and a line break; after a failed write nothing more is written.
    void write(std::string_view line);
    // Writes what is still buffered and closes the file; the first failure of any write.
    [[nodiscard]] std::error_code close();
    bool failed() const { return static_cast<bool>(error_); }

private:
    void flush();

    int descriptor_ = -1;
    std::string buffer_;
    std::error_code error_;
};

} // namespace quillet
