/*
 * Replaces or creates a file by filling a temporary file, syncing it and then giving it the final
 * name, so that a reader finds the old content or the new, not a half-written mix. Replacing first
 * resolves links and checks write permission; creating refuses a name that is taken. Both then go
 * through the same last steps: fill, rename or add, sync the folder. Errors travel as error codes
 * taken from errno right after the failing call.
 */
#include "core/files/AtomicFile.h"

#include "core/files/FileProblem.h"
#include "core/files/SystemCalls.h"
#include "core/files/TemporaryFiles.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillet {

namespace {

std::error_code lastError() {
    // Must run before any other call that may set errno, including the close or unlink of a
    // cleanup.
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
        // A write may take only part of the bytes: of 10 with 4 written, the loop goes on with the
        // remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

std::error_code syncToDisk(int descriptor) {
    while (systemCalls.fsync(descriptor) != 0) {
        if (errno != EINTR) {
            return lastError();
        }
    }
    return {};
}

// Fills the temporary file and makes it reach the disk.
std::error_code fill(int descriptor, const std::filesystem::path& target, std::string_view bytes) {
    std::error_code error = writeAll(descriptor, bytes);
    // The new file takes over the permission bits of the one it replaces: st_mode 0100640 & 07777
    // gives 0640. With no regular file there, the temporary file keeps the mode it was created
    // with. This follows the writing, since a write can clear the set-user-ID bit, and precedes
    // the sync.
    struct stat old {};
    if (!error && ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        ::fchmod(descriptor, old.st_mode & 07777) != 0) {
        error = lastError();
    }
    if (!error) {
        error = syncToDisk(descriptor);
    }
    return error;
}

// Makes the rename itself durable. The file is already in place, so a failure here changes
// nothing the caller could act on.
void syncFolder(const std::filesystem::path& folder) {
    // A bare name such as "a.txt" has an empty parent path, which stands for the working
    // directory.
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
    // Only these two errors mean that the flag is unsupported. Others, such as EEXIST for a taken
    // name, are the final answer.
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

bool isOurGroup(gid_t group) {
    // Asked separately because getgroups need not list the effective group.
    if (group == ::getegid()) {
        return true;
    }
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(count, 0)));
    const int got = ::getgroups(static_cast<int>(groups.size()), groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.end();
}

} // namespace

// A rename needs write permission on the folder, not on the file, so without this check a
// read-only file would be replaced. Only the first class that matches counts, as in the kernel:
// the owner of a file with mode 0464 is refused although its group may write. A missing or
// non-regular file passes.
std::error_code AtomicFile::protection(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return {};
    }
    const mode_t writable = info.st_uid == ::geteuid() ? S_IWUSR
                            : isOurGroup(info.st_gid)  ? S_IWGRP
                                                       : S_IWOTH;
    return (info.st_mode & writable) != 0 ? std::error_code()
                                          : make_error_code(FileProblem::writeProtected);
}

std::filesystem::path AtomicFile::target(const std::filesystem::path& file,
                                         std::error_code& error) {
    error.clear();
    // lstat sees a link itself, where stat would follow it. A link has to be resolved here,
    // because renaming onto it would replace the link and leave the file it points to unchanged.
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
        error = errno == ENOENT ? make_error_code(FileProblem::danglingLink) : lastError();
        return {};
    }
    if (!S_ISREG(followed.st_mode)) {
        error = S_ISDIR(followed.st_mode) ? std::make_error_code(std::errc::is_a_directory)
                                          : make_error_code(FileProblem::notRegular);
        return {};
    }
    auto resolved = std::filesystem::canonical(file, error);
    return error ? std::filesystem::path() : resolved;
}

std::error_code AtomicFile::write(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code error;
    const auto resolved = target(file, error);
    if (error) {
        return error;
    }
    if (auto protectedFile = protection(resolved)) {
        return protectedFile;
    }
    return put(resolved, bytes, Existing::replace);
}

std::error_code AtomicFile::create(const std::filesystem::path& file, std::string_view bytes) {
    // With lstat even a dangling link counts as taken. This check only spares the work early; a
    // file that appears later is caught when the temporary file is added.
    struct stat standing {};
    if (::lstat(file.c_str(), &standing) == 0) {
        return std::make_error_code(std::errc::file_exists);
    }
    if (errno != ENOENT) {
        return lastError();
    }
    return put(file, bytes, Existing::keep);
}

// Fills a temporary file as put does but leaves it under its own name, so on success removing or
// renaming it falls to the caller. On failure the file is gone and the path is empty.
std::filesystem::path AtomicFile::scratch(const std::filesystem::path& file, std::string_view bytes,
                                          std::error_code& error) {
    std::filesystem::path temporary;
    const int descriptor = TemporaryFiles::create(file, temporary);
    if (descriptor < 0) {
        error = lastError();
        return {};
    }
    error = fill(descriptor, file, bytes);
    ::close(descriptor);
    if (error) {
        ::unlink(temporary.c_str());
        return {};
    }
    return temporary;
}

std::error_code AtomicFile::put(const std::filesystem::path& file, std::string_view bytes,
                                Existing existing) {
    TemporaryFiles::removeStale(file);
    std::filesystem::path temporary;
    const int descriptor = TemporaryFiles::create(file, temporary);
    if (descriptor < 0) {
        // Relies on the errno that the failed creation left, so no call may come between.
        return lastError();
    }
    std::error_code error = fill(descriptor, file, bytes);
    if (!error) {
        error = existing == Existing::replace ? renamed(temporary, file) : added(temporary, file);
    }
    // Also covers a refused rename or add, where the temporary name still exists. The error was
    // stored before, so unlink and close cannot change what is reported.
    if (error) {
        ::unlink(temporary.c_str());
    }
    // Only now, so that the lock marks the temporary file as in use for as long as it has a name;
    // its bytes have reached the disk already.
    ::close(descriptor);
    if (error) {
        return error;
    }
    syncFolder(file.parent_path());
    return {};
}

} // namespace quillet
