// An advisory lock on a file of its own, held from construction to destruction, that every
// writer of the file it guards takes: processes and objects of one process alike wait for each
// other. The lock file stays; removing it would let two writers lock two different files.
#pragma once

#include <chrono>
#include <filesystem>
#include <system_error>

namespace quillet {

class FileLock {
public:
    // What a missing lock file means: make it, or lock nothing (held() false, no error).
    enum class Missing { create, skip };

    // Waits at most patience for the lock (none: tries once); error() says why it was not taken.
    FileLock(const std::filesystem::path& file, std::chrono::milliseconds patience,
             Missing missing = Missing::create);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    const std::error_code& error() const { return error_; }
    bool held() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
    std::error_code error_;
};

} // namespace quillet
