/*
 * Works out the program's folders from the environment, the user database and the location of the
 * executable. forProcess gathers these inputs and passes them to the static functions, which
 * decide from their arguments alone and do not read the environment or look at the disk. The
 * results are candidate paths: nothing here creates a folder or checks that it exists. An empty
 * path stands for a folder that does not apply.
 */
#include "core/platform/ResourceFolders.h"

#include "core/ProgramInfo.h"

#include <algorithm>
#include <cstdlib>
#include <pwd.h>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace quillet {

namespace {

constexpr std::string_view applicationName = "Quillet";

// An unset variable gives nothing, while one set to nothing gives an empty string; callers have to
// deal with both.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

// The home folder from the user database, for a process started without $HOME.
std::optional<std::string> accountHome() {
    // sysconf gives -1 when it has no suggestion, and the fixed size is used instead.
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is not an error to getpwuid_r: it returns 0 and leaves found null,
    // so both are tested. The strings of the entry lie in buffer, which is why the folder is
    // copied out before returning.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr) {
        return std::nullopt;
    }
    return std::string(found->pw_dir);
}

} // namespace

std::vector<std::filesystem::path> ResourceFolders::searchOrder() const {
    std::vector<std::filesystem::path> folders = applicationFolders;
    // The build tree comes last, so a file in the user's or a system folder is met before it.
    if (!buildTreeFolder.empty()) {
        folders.push_back(buildTreeFolder);
    }
    return folders;
}

std::filesystem::path ResourceFolders::userFolderFor(const std::optional<std::string>& dataHome,
                                                     const std::optional<std::string>& home) {
    // An empty path is not absolute, so this one test turns away empty and relative values alike.
    // With "data" as data home and "/home/u" as home, the result is /home/u/.local/share/Quillet.
    if (dataHome && std::filesystem::path(*dataHome).is_absolute()) {
        return std::filesystem::path(*dataHome) / applicationName;
    }
    if (home && std::filesystem::path(*home).is_absolute()) {
        return std::filesystem::path(*home) / ".local" / "share" / applicationName;
    }
    return {};
}

std::vector<std::filesystem::path>
ResourceFolders::applicationFoldersFor(const std::optional<std::string>& dataHome,
                                       const std::optional<std::string>& dataDirs,
                                       const std::optional<std::string>& home) {
    std::vector<std::filesystem::path> folders;
    if (auto user = userFolderFor(dataHome, home); !user.empty()) {
        folders.push_back(std::move(user));
    }

    std::vector<std::filesystem::path> systemFolders;
    std::string_view rest = dataDirs ? std::string_view(*dataDirs) : std::string_view();
    // Takes one colon-separated part at a time. "/opt/share::rel:/srv" yields /opt/share/Quillet
    // and /srv/Quillet; the empty and the relative part are dropped. The last part has no colon,
    // so substr takes all that is left and rest becomes empty, which ends the loop.
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::filesystem::path folder(rest.substr(0, colon));
        if (folder.is_absolute()) {
            systemFolders.push_back(folder / applicationName);
        }
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    // The standard folders stand in when no part was usable; a single absolute part is enough to
    // replace them.
    if (systemFolders.empty()) {
        systemFolders = {std::filesystem::path("/usr/local/share") / applicationName,
                         std::filesystem::path("/usr/share") / applicationName};
    }
    folders.insert(folders.end(), systemFolders.begin(), systemFolders.end());
    return folders;
}

std::filesystem::path
ResourceFolders::buildTreeFolderFor(const std::filesystem::path& executableDirectory,
                                    const std::filesystem::path& buildTree) {
    if (executableDirectory.empty() || buildTree.empty()) {
        return {};
    }
    // Whole names compared, so build-release is not inside build; a trailing separator is none.
    const auto withoutEmpty = [](const std::filesystem::path& path) {
        // Normalising resolves "." and ".." in the text alone, without touching the disk.
        // "/src/build/" ends in an empty name, which would match no folder of the executable's
        // path, so empty names are left out.
        std::vector<std::filesystem::path> names;
        for (const auto& name : path.lexically_normal()) {
            if (!name.empty()) {
                names.push_back(name);
            }
        }
        return names;
    };
    const auto executable = withoutEmpty(executableDirectory);
    const auto tree = withoutEmpty(buildTree);
    // The tree must be a leading part of the executable's path: /src/build holds /src/build/bin,
    // and also itself. The sizes are compared first because std::equal reads as many names from
    // executable as tree has.
    if (tree.size() > executable.size() ||
        !std::equal(tree.begin(), tree.end(), executable.begin())) {
        return {};
    }
    return executableDirectory / ".." / "Resources";
}

ResourceFolders ResourceFolders::forProcess(const char* argv0) {
    auto home = environment("HOME");
    // An empty HOME counts as unset here, so the user database is asked in both cases. This comes
    // first because both folder functions below take the result.
    if (!home || home->empty()) {
        home = accountHome();
    }
    const auto dataHome = environment("XDG_DATA_HOME");
    ResourceFolders folders;
    folders.applicationFolders =
        applicationFoldersFor(dataHome, environment("XDG_DATA_DIRS"), home);
    folders.userFolder = userFolderFor(dataHome, home);

    std::error_code error;
    std::filesystem::path executableDirectory;
    // If neither this link nor argv0 gives a folder, executableDirectory stays empty and
    // buildTreeFolderFor then returns no folder.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        executableDirectory = executable.parent_path();
    } else if (argv0 != nullptr && std::string_view(argv0).find('/') != std::string_view::npos) {
        // A name without a folder was found on the PATH and says nothing of where it lies.
        executableDirectory =
            std::filesystem::weakly_canonical(std::filesystem::path(argv0), error).parent_path();
    }
    // The executable's path is free of links; the tree's, as the build named it, may not be.
    std::filesystem::path tree = std::filesystem::weakly_canonical(buildTree, error);
    // On failure weakly_canonical returns an empty path, which would rule out the build tree; the
    // path as given is compared instead. The call resets error when it succeeds, so an earlier
    // failure does not show here.
    if (error) {
        tree = buildTree;
    }
    folders.buildTreeFolder = buildTreeFolderFor(executableDirectory, tree);
    return folders;
}

} // namespace quillet
