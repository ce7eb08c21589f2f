/*
 * Creates folders, pipes, sockets and symbolic links through std::filesystem and POSIX calls.
 * put() picks the kind: it makes plain objects at the path itself and, for links, first makes the
 * target beside it and then the link.
 */
#include "support/SpecialFiles.h"

#include <cstring>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quillet::test {

// Binding creates the entry in the file system, and it stays there after the descriptor is closed.
// A path that already exists makes bind, and so this function, fail.
void bindSocket(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // An equal length is refused too, since strcpy also needs room for the terminating zero.
    if (path.native().size() >= sizeof address.sun_path) {
        throw std::runtime_error("socket path too long: " + path.string());
    }
    std::strcpy(address.sun_path, path.c_str());
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        descriptor >= 0 &&
        ::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (descriptor >= 0) {
        ::close(descriptor);
    }
    if (!bound) {
        throw std::runtime_error("cannot bind a socket at " + path.string());
    }
}

void makePipe(const std::filesystem::path& path) {
    if (::mkfifo(path.c_str(), 0600) != 0) {
        throw std::runtime_error("cannot make a pipe at " + path.string());
    }
}

void put(NotAFile kind, const std::filesystem::path& path) {
    // += appends to the name without a separator, giving "x.target" beside "x" rather than a file
    // inside it.
    const auto target = std::filesystem::path(path) += ".target";
    switch (kind) {
    case NotAFile::folder:
        std::filesystem::create_directory(path);
        return;
    case NotAFile::pipe:
        makePipe(path);
        return;
    case NotAFile::socket:
        bindSocket(path);
        return;
    case NotAFile::linkToPipe:
        makePipe(target);
        break;
    case NotAFile::linkToFolder:
        std::filesystem::create_directory(target);
        break;
    case NotAFile::linkToNothing:
        // The target is left out on purpose of the kind: the link below then dangles.
        break;
    }
    std::filesystem::create_symlink(target, path);
}

} // namespace quillet::test
