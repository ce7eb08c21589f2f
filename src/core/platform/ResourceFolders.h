// The folders of the program, worked out once for the process: where it looks for the files it
// loads but does not contain (ROM object files, photographs) - the application's data folders,
// and "../Resources" beside the executable only while it runs from its build tree - and the
// user's own data folder, which keeps the saved programs and installed ROM files. The working
// directory is never searched: starting the program in a folder must not load files from it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

struct ResourceFolders {
    // $XDG_DATA_HOME/Quillet, then Quillet in each folder of $XDG_DATA_DIRS.
    std::vector<std::filesystem::path> applicationFolders;
    // "../Resources" beside an executable in its build tree; empty for an installed program.
    std::filesystem::path buildTreeFolder;
    // $XDG_DATA_HOME/Quillet, or ~/.local/share/Quillet; empty when neither is absolute.
    std::filesystem::path userFolder;

    friend bool operator==(const ResourceFolders&, const ResourceFolders&) = default;

    // The folders in search order.
    std::vector<std::filesystem::path> searchOrder() const;

    // The user's own application folder by the XDG base directory rules: an unset, empty or
    // relative data home falls back to the home folder's .local/share; empty when that is not
    // absolute either.
    static std::filesystem::path userFolderFor(const std::optional<std::string>& dataHome,
                                               const std::optional<std::string>& home);
    // The application folders following the XDG base directory rules: the user's folder, then
    // the system's, where unset, empty or relative values fall back to
    // /usr/local/share:/usr/share.
    static std::vector<std::filesystem::path>
    applicationFoldersFor(const std::optional<std::string>& dataHome,
                          const std::optional<std::string>& dataDirs,
                          const std::optional<std::string>& home);

    // "../Resources" beside the executable when its folder lies in the build tree; empty when
    // it does not, or when either is unknown.
    static std::filesystem::path
    buildTreeFolderFor(const std::filesystem::path& executableDirectory,
                       const std::filesystem::path& buildTree);

    // The folders of this process. Without $HOME, the home folder comes from the user database;
    // the executable's folder comes from /proc/self/exe, or from argv0 when that cannot be read.
    static ResourceFolders forProcess(const char* argv0);
};

} // namespace quillet
