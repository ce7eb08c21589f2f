#include "cli/FileBytes.h"

#include "programs/RegularFile.h"

namespace quillet {

FileBytes FileBytes::read(const std::filesystem::path& file) {
    auto found = RegularFile::read(file);
    switch (found.status) {
    case RegularFile::Status::read:
        return {std::move(found.bytes), {}};
    case RegularFile::Status::missing:
        return {};
    case RegularFile::Status::folder:
        return {std::nullopt, "it is a folder"};
    case RegularFile::Status::notRegular:
        return {std::nullopt, "it is not a regular file"};
    case RegularFile::Status::failed:
        break;
    }
    return {std::nullopt, found.error.message()};
}

} // namespace quillet
