#include "cli/FileBytes.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

FileBytes FileBytes::read(const std::filesystem::path& file) {
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == ENOENT) {
            return {};
        }
        return {std::nullopt, std::strerror(errno)};
    }
    FileBytes result;
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        result.problem = std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        result.problem = "it is a folder";
    } else if (!S_ISREG(info.st_mode)) {
        result.problem = "it is not a regular file";
    } else {
        std::string bytes;
        char chunk[65536];
        while (true) {
            const ssize_t count = ::read(descriptor, chunk, sizeof chunk);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0) {
                result.problem = std::strerror(errno);
                break;
            }
            if (count == 0) {
                result.bytes = std::move(bytes);
                break;
            }
            bytes.append(chunk, static_cast<std::size_t>(count));
        }
    }
    ::close(descriptor);
    return result;
}

} // namespace quillet
