// A private folder under the system's temporary directory for the length of one run, removed
// with its contents when the object goes away.
#pragma once

#include <filesystem>
#include <string>

namespace quillet {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when no folder could be made.
    const std::filesystem::path& path() const { return path_; }
    // Why no folder could be made.
    const std::string& problem() const { return problem_; }

private:
    std::filesystem::path path_;
    std::string problem_;
};

} // namespace quillet
