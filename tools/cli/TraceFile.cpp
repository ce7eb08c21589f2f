/*
 * Writes trace lines through a memory buffer to a regular file that one run holds alone. open()
 * takes the file over, write() collects lines, and flush() hands them on when the buffer is full
 * or close() is called. The first write error is kept in error_: later lines are dropped and
 * close() gives it back.
 */
#include "cli/TraceFile.h"

#include "core/files/AtomicFile.h"
#include "core/files/FileProblem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

constexpr std::size_t bufferSize = std::size_t{1} << 16;

std::error_code lastError() {
    return {errno, std::generic_category()};
}

} // namespace

// Releases the descriptor, and the lock with it, without flushing: lines still in the buffer reach
// the file only if close() was called first.
TraceFile::~TraceFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

std::error_code TraceFile::open(const std::filesystem::path& file) {
    std::error_code error;
    const auto target = AtomicFile::target(file, error);
    if (target.empty()) {
        return error;
    }
    // Non-blocking, so that a pipe put there meanwhile cannot hold the open; not truncated
    // before it is known to be a regular file.
    const int descriptor =
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return errno == ELOOP ? make_error_code(FileProblem::notRegular) : lastError();
    }
    struct stat opened {};
    if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        error = S_ISREG(opened.st_mode) ? lastError() : make_error_code(FileProblem::notRegular);
        ::close(descriptor);
        return error;
    }
    // Two runs tracing into one file would mix their lines: the second is refused.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // The error is taken before ::close(), which may change errno.
        error = errno == EWOULDBLOCK ? make_error_code(FileProblem::locked) : lastError();
        ::close(descriptor);
        return error;
    }
    // Emptied only under the lock, so a refused second run does not wipe the first one's lines.
    if (::ftruncate(descriptor, 0) != 0) {
        error = lastError();
        ::close(descriptor);
        return error;
    }
    descriptor_ = descriptor;
    buffer_.reserve(bufferSize);
    return {};
}

void TraceFile::write(std::string_view line) {
    if (error_ || descriptor_ < 0) {
        return;
    }
    buffer_ += line;
    buffer_ += '\n';
    if (buffer_.size() >= bufferSize) {
        flush();
    }
}

void TraceFile::flush() {
    std::string_view rest = buffer_;
    while (!rest.empty() && !error_) {
        // One call may take only part of the bytes, so the rest goes round again. Zero bytes
        // written count as an error, or the loop might never end.
        const ssize_t written = ::write(descriptor_, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            error_ = written < 0 ? lastError() : std::make_error_code(std::errc::io_error);
            break;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    buffer_.clear();
}

std::error_code TraceFile::close() {
    if (descriptor_ < 0) {
        return error_;
    }
    flush();
    if (::close(descriptor_) != 0 && !error_) {
        error_ = lastError();
    }
    // Marks the file as closed, so that neither a second close() nor the destructor closes the
    // descriptor again.
    descriptor_ = -1;
    return error_;
}

} // namespace quillet
