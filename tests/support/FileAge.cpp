/*
 * Moves a path's access and modification times back by whole seconds, throwing std::runtime_error
 * when either system call fails.
 */
#include "support/FileAge.h"

#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>

namespace quillet::test {

void makeOlder(const std::filesystem::path& path, int seconds) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        throw std::runtime_error("cannot see " + path.string());
    }
    timespec times[2] = {info.st_atim, info.st_mtim};
    times[0].tv_sec -= seconds;
    times[1].tv_sec -= seconds;
    // Without the flag a link's target would get the times that lstat read from the link.
    if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
        throw std::runtime_error("cannot change the times of " + path.string());
    }
}

} // namespace quillet::test
