/*
 * Opens a path, asks the open descriptor what it is, and reads to the end only if that is a
 * regular file. Asking the descriptor instead of the path ensures that the file tested is the one
 * read.
 */
#include "programs/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

RegularFile RegularFile::read(const std::filesystem::path& file) {
    RegularFile result;
    // Non-blocking, so that a pipe put in the file's place cannot stall the open.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        // These two errors mean nothing is there, so the status keeps its default, missing.
        if (errno != ENOENT && errno != ENOTDIR) {
            result.status = Status::failed;
            result.error = {errno, std::generic_category()};
        }
        return result;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        result.status = Status::failed;
        result.error = {errno, std::generic_category()};
    } else if (S_ISDIR(info.st_mode)) {
        result.status = Status::folder;
    } else if (!S_ISREG(info.st_mode)) {
        result.status = Status::notRegular;
    } else {
        result.status = Status::read;
        char chunk[65536];
        while (true) {
            const ssize_t count = ::read(descriptor, chunk, sizeof chunk);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0) {
                result.status = Status::failed;
                result.error = {errno, std::generic_category()};
                // Drops what was read so far, so that a failed result holds no partial file.
                result.bytes.clear();
                break;
            }
            if (count == 0) {
                break;
            }
            // A read may return less than a full chunk; only 0 ends the loop.
            result.bytes.append(chunk, static_cast<std::size_t>(count));
        }
    }
    ::close(descriptor);
    return result;
}

} // namespace quillet
