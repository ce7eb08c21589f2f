/*
 * Opens a file, inspects the open descriptor and only then reads it, so that the checks and the
 * bytes concern the same file even when the path is renamed over meanwhile. The three public
 * readers differ only in the range they ask of readRange and in what they do with the chunks. The
 * outcome travels in status, which problem() turns into an error code.
 */
#include "core/files/RegularFile.h"

#include "core/files/FileProblem.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// Reads the bytes from offset on, at most length of them, handing them over chunk by chunk.
RegularFile readRange(const std::filesystem::path& file, const RegularFile::Chunk& take,
                      std::size_t limit, std::size_t offset, std::size_t length) {
    using Status = RegularFile::Status;
    RegularFile result;
    // Non-blocking, so that a pipe put in the file's place cannot stall the open.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            // A socket cannot be opened at all.
            result.status = errno == ENXIO ? Status::notRegular : Status::failed;
            result.error = lastError();
        }
        // ENOENT and ENOTDIR (a parent in the path is no folder) both leave the initial status,
        // missing, and no error.
        return result;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        result.status = Status::failed;
        result.error = lastError();
        ::close(descriptor);
        return result;
    }
    // Set before the kind and size are judged, so a refused folder, pipe or oversized file carries
    // its identity too.
    result.identity = FileIdentity::of(info);
    if (S_ISDIR(info.st_mode)) {
        result.status = Status::folder;
    } else if (!S_ISREG(info.st_mode)) {
        result.status = Status::notRegular;
    } else if (static_cast<std::size_t>(info.st_size) > limit) {
        result.status = Status::tooLarge;
    } else if (offset > 0 && ::lseek(descriptor, static_cast<off_t>(offset), SEEK_SET) < 0) {
        result.status = Status::failed;
        result.error = lastError();
    } else {
        result.status = Status::read;
        std::array<char, 65536> chunk{};
        // Counts the position in the file, not the bytes read: with a limit of 100 and an offset
        // of 90, a file that has grown meanwhile is refused once 20 more bytes arrive, at 110.
        std::size_t total = offset;
        std::size_t left = length;
        while (left > 0) {
            // A length of 70000 is asked for as 65536 bytes and then, after a full read, 4464.
            const ssize_t count = ::read(descriptor, chunk.data(), std::min(chunk.size(), left));
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0) {
                result.status = Status::failed;
                result.error = lastError();
                break;
            }
            // The end of the file; an offset at or past it ends here at once, with status read and
            // no bytes.
            if (count == 0) {
                break;
            }
            // A file that grows while it is read is held to the limit all the same.
            total += static_cast<std::size_t>(count);
            // The chunk that crosses the limit is not handed over, but earlier ones already were,
            // so a taker must discard them unless the final status is read.
            if (total > limit) {
                result.status = Status::tooLarge;
                break;
            }
            left -= static_cast<std::size_t>(count);
            take(std::string_view(chunk.data(), static_cast<std::size_t>(count)));
        }
    }
    ::close(descriptor);
    return result;
}

} // namespace

std::error_code RegularFile::problem() const {
    switch (status) {
    case Status::read:
    case Status::missing:
        return {};
    case Status::folder:
        return std::make_error_code(std::errc::is_a_directory);
    case Status::notRegular:
        return make_error_code(FileProblem::notRegular);
    case Status::tooLarge:
        return make_error_code(FileProblem::tooLarge);
    case Status::failed:
        // Only here does the system's own error tell the reason; the other statuses have a fixed
        // code.
        break;
    }
    return error;
}

RegularFile RegularFile::read(const std::filesystem::path& file, std::size_t limit) {
    std::string bytes;
    auto result = readInChunks(
        file, [&bytes](std::string_view chunk) { bytes.append(chunk); }, limit);
    // After a failure halfway, the part collected so far is dropped, so bytes is never a truncated
    // file.
    if (result.status == Status::read) {
        result.bytes = std::move(bytes);
    }
    return result;
}

RegularFile RegularFile::readInChunks(const std::filesystem::path& file, const Chunk& take,
                                      std::size_t limit) {
    // The largest length stands for no bound, so reading goes on to the end of the file or the
    // limit.
    return readRange(file, take, limit, 0, std::numeric_limits<std::size_t>::max());
}

RegularFile RegularFile::readPart(const std::filesystem::path& file, std::size_t offset,
                                  std::size_t length, std::size_t limit) {
    std::string bytes;
    auto result = readRange(
        file, [&bytes](std::string_view chunk) { bytes.append(chunk); }, limit, offset, length);
    if (result.status == Status::read) {
        result.bytes = std::move(bytes);
    }
    return result;
}

} // namespace quillet
