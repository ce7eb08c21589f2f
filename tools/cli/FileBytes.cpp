#include "cli/FileBytes.h"

#include "core/files/RegularFile.h"

#include <string>

namespace quillet {

FileBytes FileBytes::read(const std::filesystem::path& file) {
    auto found = RegularFile::read(file);
    if (found.status == RegularFile::Status::read) {
        return {std::move(found.bytes), {}};
    }
    if (found.status == RegularFile::Status::missing) {
        return {};
    }
    return {std::nullopt, describe(found.problem())};
}

std::string FileBytes::describe(const std::error_code& error) {
    // The system's words for a folder ("Is a directory") read badly after a file's name; every
    // other reason, also a refused file's, in the application's own words.
    if (error == std::errc::is_a_directory) {
        return "it is a folder";
    }
    return error.message();
}

} // namespace quillet
