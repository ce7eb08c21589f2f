// Where the program looks for the files it loads but does not contain (ROM object files,
// photographs): the application's data folders, then "Resources" under the working directory,
// then "../Resources" beside the executable.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

struct ResourceFolders {
    // $XDG_DATA_HOME/Quillet, then Quillet in each folder of $XDG_DATA_DIRS.
    std::vector<std::filesystem::path> applicationFolders;
    std::filesystem::path workingDirectory;
    std::filesystem::path executableDirectory;

    friend bool operator==(const ResourceFolders&, const ResourceFolders&) = default;

    // The folders in search order.
    std::vector<std::filesystem::path> searchOrder() const;

    // The application folders following the XDG base directory rules: unset, empty or relative
    // values fall back to ~/.local/share and /usr/local/share:/usr/share.
    static std::vector<std::filesystem::path>
    applicationFoldersFor(const std::optional<std::string>& dataHome,
                          const std::optional<std::string>& dataDirs,
                          const std::optional<std::string>& home);

    // The folders of this process. The executable's folder comes from /proc/self/exe, or from
    // argv0 when that cannot be read.
    static ResourceFolders forProcess(const char* argv0);
};

} // namespace quillet
