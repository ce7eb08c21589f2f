/*
 * Makes a uniquely named folder on construction and removes it on destruction, with an empty path_
 * marking that there is nothing to remove.
 */
#include "cli/ScratchFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace quillet {

ScratchFolder::ScratchFolder() {
    std::error_code error;
    const auto base = std::filesystem::temp_directory_path(error);
    if (error) {
        problem_ = error.message();
        return;
    }
    std::string name = (base / "quillet-cli-XXXXXX").string();
    // mkdtemp() replaces the six X's in place, so name holds the real folder only after it
    // succeeds.
    if (::mkdtemp(name.data()) == nullptr) {
        problem_ = std::strerror(errno);
        return;
    }
    path_ = name;
}

ScratchFolder::~ScratchFolder() {
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

} // namespace quillet
