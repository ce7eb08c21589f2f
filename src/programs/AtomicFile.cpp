/*
 * Writes the bytes to a newly named temporary file in the destination's own folder, flushes it to
 * disk and then moves it onto the final name in one step. write() first follows a symbolic link to
 * the real file and replaces what stands there, while create() refuses a name that is taken. Both
 * end in put(), which gets a filled temporary file from scratch(), moves it into place and then
 * syncs the folder. Failures travel as error codes built from errno, so errno has to be read
 * before another system call can change it.
 */
#include "programs/AtomicFile.h"

#include "core/FileProblem.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

constexpr std::string_view temporarySuffix = ".tmp";
// Bounds the retries when random names collide; any other failure to open ends the search at once.
constexpr int temporaryAttempts = 100;

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// write() may accept fewer bytes than offered, so the loop drops the accepted part and goes on: if
// 4 of 10 bytes are taken, the next call gets the remaining 6. Empty input succeeds without a
// call.
std::error_code writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            // A signal interrupted the call before a byte was taken, so the same range is offered
            // again.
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
    // A new file has its own mode, so the permission bits of a regular file already at the target
    // are copied over, including set-user-ID, set-group-ID and sticky (07777). Where no target
    // exists, stat() fails, which is no error here, and the mode from creation stays.
    if (!error && ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::fchmod(descriptor, old.st_mode & 07777) != 0) {
        error = lastError();
    }
    // Comes after the mode change and before the caller's rename, so that bytes and mode are on
    // disk before the final name points to them.
    if (!error) {
        error = syncToDisk(descriptor);
    }
    // close() can still report a failed write, but an earlier error is the more useful one and is
    // kept.
    if (::close(descriptor) != 0 && !error) {
        error = lastError();
    }
    return error;
}

// Makes the rename itself durable. The file is already in place, so a failure here changes
// nothing the caller could act on.
void syncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder.
    const int descriptor =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        static_cast<void>(syncToDisk(descriptor));
        ::close(descriptor);
    }
}

std::error_code renamed(const std::filesystem::path& temporary, const std::filesystem::path& file) {
    return ::rename(temporary.c_str(), file.c_str()) == 0 ? std::error_code() : lastError();
}

// Puts the temporary file in place only where nothing stands, in one step, so that what another
// writer put there since the caller looked is kept.
std::error_code added(const std::filesystem::path& temporary, const std::filesystem::path& file) {
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) == 0) {
        return {};
    }
    // EINVAL and ENOSYS mean the flag or the call is not supported; every other error, such as
    // EEXIST for a taken name, is the final answer.
    if (errno != EINVAL && errno != ENOSYS) {
        return lastError();
    }
    // A file system without that rename: a second name is refused as well where one is taken.
    if (::link(temporary.c_str(), file.c_str()) != 0) {
        return lastError();
    }
    ::unlink(temporary.c_str());
    return {};
}

// For "loan.dat" this gives ".loan.dat.", and a complete temporary name looks like
// ".loan.dat.k3x9a0qz.tmp".
std::string temporaryPrefix(const std::filesystem::path& file) {
    return "." + file.filename().string() + ".";
}

// A name no other writer uses: each writer, in this process or another, makes its own file, so a
// file, folder or link left by a crash under any name is never in the way.
int createTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
    static constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Each thread seeds its own generator once, so no lock is needed. The process id fills the
    // upper 32 bits of the seed.
    thread_local std::mt19937_64 random{std::random_device{}() ^ static_cast<uint64_t>(::getpid())
                                                                     << 32};
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    for (int attempt = 0; attempt < temporaryAttempts; ++attempt) {
        std::string name = temporaryPrefix(target);
        for (int i = 0; i < 8; ++i) {
            name += letters[pick(random)];
        }
        name += temporarySuffix;
        // The same folder means the same file system, which rename() and link() both require.
        temporary = target.parent_path() / name;
        // O_EXCL makes the open fail if the name exists in any form, so a descriptor always
        // belongs to a file made here. The process's umask reduces the mode 0666.
        const int descriptor =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    // The caller reads the reason from errno, as it does after a failed open.
    errno = EEXIST;
    return -1;
}

} // namespace

// Finds the path the rename has to act on. Renaming onto a symbolic link would replace the link
// itself, so a link is resolved to the file behind it. A missing file is returned as it is,
// because writing will create it; on error the path is empty.
std::filesystem::path AtomicFile::target(const std::filesystem::path& file,
                                         std::error_code& error) {
    error.clear();
    struct stat link {};
    if (::lstat(file.c_str(), &link) != 0) {
        if (errno == ENOENT) {
            return file;
        }
        error = lastError();
        return {};
    }
    if (S_ISREG(link.st_mode)) {
        return file;
    }
    if (S_ISDIR(link.st_mode)) {
        error = std::make_error_code(std::errc::is_a_directory);
        return {};
    }
    if (!S_ISLNK(link.st_mode)) {
        error = make_error_code(FileProblem::notRegular);
        return {};
    }
    struct stat followed {};
    if (::stat(file.c_str(), &followed) != 0) {
        // The link itself was found above, so ENOENT here means that what it points to is missing.
        error = errno == ENOENT ? make_error_code(FileProblem::danglingLink) : lastError();
        return {};
    }
    if (!S_ISREG(followed.st_mode)) {
        error = S_ISDIR(followed.st_mode) ? std::make_error_code(std::errc::is_a_directory)
                                          : make_error_code(FileProblem::notRegular);
        return {};
    }
    // Follows the whole chain: with a linking to b and b to c, the result is c.
    auto resolved = std::filesystem::canonical(file, error);
    return error ? std::filesystem::path() : resolved;
}

std::error_code AtomicFile::write(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code error;
    const auto resolved = target(file, error);
    if (error) {
        return error;
    }
    return put(resolved, bytes, Existing::replace);
}

std::error_code AtomicFile::create(const std::filesystem::path& file, std::string_view bytes) {
    // lstat() does not follow links, so even a link that leads nowhere counts as a taken name.
    // This check only spares useless work; added() decides, since another writer may take the name
    // in between.
    struct stat standing {};
    if (::lstat(file.c_str(), &standing) == 0) {
        return std::make_error_code(std::errc::file_exists);
    }
    if (errno != ENOENT) {
        return lastError();
    }
    return put(file, bytes, Existing::keep);
}

// On success the caller owns the temporary file and must move or remove it. On failure nothing is
// left behind and the returned path is empty.
std::filesystem::path AtomicFile::scratch(const std::filesystem::path& file, std::string_view bytes,
                                          std::error_code& error) {
    std::filesystem::path temporary;
    const int descriptor = createTemporary(file, temporary);
    if (descriptor < 0) {
        error = lastError();
        return {};
    }
    error = fill(descriptor, file, bytes);
    if (error) {
        ::unlink(temporary.c_str());
        return {};
    }
    return temporary;
}

std::error_code AtomicFile::put(const std::filesystem::path& file, std::string_view bytes,
                                Existing existing) {
    std::error_code error;
    const auto temporary = scratch(file, bytes, error);
    if (error) {
        return error;
    }
    // Until this step succeeds the final name is unchanged, and after a failure the temporary file
    // still has to be removed.
    error = existing == Existing::replace ? renamed(temporary, file) : added(temporary, file);
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    syncFolder(file.parent_path());
    return {};
}

} // namespace quillet
