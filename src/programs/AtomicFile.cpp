#include "programs/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

std::error_code writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return lastError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

std::error_code syncToDisk(int descriptor) {
    while (::fsync(descriptor) != 0) {
        if (errno != EINTR) {
            return lastError();
        }
    }
    return {};
}

// Fills the temporary file; it is closed whatever happens.
std::error_code fill(int descriptor, const std::filesystem::path& target, std::string_view bytes) {
    std::error_code error = writeAll(descriptor, bytes);
    struct stat old {};
    if (!error && ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::fchmod(descriptor, old.st_mode & 07777) != 0) {
        error = lastError();
    }
    if (!error) {
        error = syncToDisk(descriptor);
    }
    if (::close(descriptor) != 0 && !error) {
        error = lastError();
    }
    return error;
}

// Makes the rename itself durable. The file is already in place, so a failure here changes
// nothing the caller could act on.
void syncFolder(const std::filesystem::path& folder) {
    const int descriptor =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        static_cast<void>(syncToDisk(descriptor));
        ::close(descriptor);
    }
}

} // namespace

std::filesystem::path AtomicFile::temporaryPath(const std::filesystem::path& file) {
    return file.parent_path() / ("." + file.filename().string() + ".tmp");
}

std::error_code AtomicFile::write(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::path target = file;
    std::error_code error;
    if (std::filesystem::is_symlink(file, error)) {
        target = std::filesystem::weakly_canonical(file, error);
        if (error) {
            return error;
        }
    }

    const auto temporary = temporaryPath(target);
    // No O_EXCL: a temporary file left by a crash is ours to reuse. O_NOFOLLOW keeps the bytes
    // from going wherever a planted link points.
    const int descriptor =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return lastError();
    }
    error = fill(descriptor, target, bytes);
    if (!error && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = lastError();
    }
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    syncFolder(target.parent_path());
    return {};
}

} // namespace quillet
