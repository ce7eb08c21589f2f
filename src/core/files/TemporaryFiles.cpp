#include "core/files/TemporaryFiles.h"

#include "core/files/SiblingPath.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

constexpr std::string_view marker = ".quillet-";
constexpr std::size_t letterCount = 8;
constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view suffix = ".tmp";
constexpr int attempts = 100;

// Far longer than a writer takes from making its file to locking it, the one time its file has
// no lock; it writes nothing before, so only an empty file needs to be that old.
constexpr std::chrono::seconds lockingTime{10};
// Far longer than any write takes; older versions held no lock, so only age tells.
constexpr std::chrono::minutes writingTime{10};

bool areLetters(std::string_view text) {
    return text.size() == letterCount && text.find_first_not_of(letters) == std::string_view::npos;
}

enum class Kind { notOurs, ours, older };

Kind kindOf(std::string_view name, std::string_view fileName) {
    if (name.starts_with('.') && name.ends_with(suffix)) {
        const auto stem = name.substr(0, name.size() - suffix.size());
        if (stem.size() > 1 + marker.size() + letterCount &&
            areLetters(stem.substr(stem.size() - letterCount)) &&
            stem.substr(stem.size() - letterCount - marker.size(), marker.size()) == marker) {
            return Kind::ours;
        }
    }
    // Older versions named theirs ".<file>.tmp", then ".<file>.<eight random letters>.tmp".
    const std::string older = "." + std::string(fileName);
    if (name == older + std::string(suffix) ||
        (name.starts_with(older + ".") && name.ends_with(suffix) &&
         name.size() == older.size() + 1 + letterCount + suffix.size() &&
         areLetters(name.substr(older.size() + 1, letterCount)))) {
        return Kind::older;
    }
    return Kind::notOurs;
}

// Whether the file can be left over by its look; whether a writer still holds it is asked after.
bool mayBeLeftOver(Kind kind, const struct stat& info) {
    const std::chrono::seconds age{std::time(nullptr) - info.st_mtim.tv_sec};
    switch (kind) {
    case Kind::ours:
        return info.st_size > 0 || age >= lockingTime;
    case Kind::older:
        return age >= writingTime;
    case Kind::notOurs:
        break;
    }
    return false;
}

bool sameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Removes the entry when it is still this regular file and no writer holds it.
void removeUnheld(int folder, const char* name, const struct stat& seen) {
    const int descriptor = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return;
    }
    struct stat opened {};
    struct stat now {};
    if (::fstat(descriptor, &opened) == 0 && sameFile(opened, seen) &&
        ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(now, seen)) {
        ::unlinkat(folder, name, 0);
    }
    ::close(descriptor);
}

} // namespace

int TemporaryFiles::create(const std::filesystem::path& file, std::filesystem::path& temporary) {
    thread_local std::mt19937_64 random{std::random_device{}() ^ static_cast<uint64_t>(::getpid())
                                                                     << 32};
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::string ending(marker);
        for (std::size_t i = 0; i < letterCount; ++i) {
            ending += letters[pick(random)];
        }
        ending += suffix;
        temporary = SiblingPath::of(file, ".", ending);
        const int descriptor =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            // Where the file system has no locks, age alone tells that the file is left over.
            static_cast<void>(::flock(descriptor, LOCK_EX | LOCK_NB));
            return descriptor;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

void TemporaryFiles::removeStale(const std::filesystem::path& file) {
    const auto parent = file.parent_path();
    DIR* folder = ::opendir(parent.empty() ? "." : parent.c_str());
    if (folder == nullptr) {
        return;
    }
    const std::string fileName = file.filename().string();
    const uid_t user = ::geteuid();
    while (const dirent* entry = ::readdir(folder)) {
        const Kind kind = kindOf(entry->d_name, fileName);
        struct stat info {};
        if (kind == Kind::notOurs ||
            ::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_uid != user || !mayBeLeftOver(kind, info)) {
            continue;
        }
        removeUnheld(::dirfd(folder), entry->d_name, info);
    }
    ::closedir(folder);
}

} // namespace quillet
