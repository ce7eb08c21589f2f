#include "cli/FileBytes.h"

#include "core/files/FileProblem.h"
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
    if (error == std::errc::is_a_directory) {
        return "it is a folder";
    }
    if (error == FileProblem::notRegular) {
        return "it is not a regular file";
    }
    if (error == FileProblem::danglingLink) {
        return "it is a symbolic link to a file that does not exist";
    }
    if (error == FileProblem::tooLarge) {
        return "it is larger than " + std::to_string(RegularFile::sizeLimit >> 20) + " MiB";
    }
    if (error == FileProblem::locked) {
        return "another program keeps it locked";
    }
    if (error == FileProblem::writeProtected) {
        return "it is write-protected";
    }
    return error.message();
}

} // namespace quillet
