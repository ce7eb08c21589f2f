/*
 * The constructor opens the lock file, checks that it is a regular one and polls flock until it
 * gets the lock, meets an error or runs out of patience. Whatever fails after the open closes the
 * descriptor again, so held() and a set error() never go together. The destructor's close gives
 * the lock up.
 */
#include "core/files/FileLock.h"

#include "core/files/FileProblem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quillet {

namespace {

constexpr std::chrono::milliseconds retryInterval{5};

} // namespace

FileLock::FileLock(const std::filesystem::path& file, std::chrono::milliseconds patience,
                   Missing missing) {
    // Non-blocking and not through a link: a pipe or a link planted as the lock file is refused.
    const int create = missing == Missing::create ? O_CREAT : 0;
    descriptor_ = ::open(file.c_str(), O_RDWR | create | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor_ < 0) {
        if (errno != ENOENT || missing == Missing::create) {
            error_ = {errno, std::generic_category()};
        }
        return;
    }
    struct stat info {};
    if (::fstat(descriptor_, &info) != 0 || !S_ISREG(info.st_mode)) {
        error_ = make_error_code(FileProblem::notRegular);
    } else {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno != EWOULDBLOCK) {
                error_ = {errno, std::generic_category()};
                break;
            }
            // Checked after a failed try, so with 12 ms of patience the tries fall at about 0, 5,
            // 10 and 15 ms, the last one past the deadline.
            if (std::chrono::steady_clock::now() >= deadline) {
                error_ = make_error_code(FileProblem::locked);
                break;
            }
            std::this_thread::sleep_for(retryInterval);
        }
    }
    if (error_) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

FileLock::~FileLock() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

} // namespace quillet
