// Finds a model's ROM object file: the first of the given folders whose file yields an image.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

struct ROMLoader {
    struct Found {
        std::filesystem::path file;
        std::vector<uint16_t> image;
    };

    // Tries folder / fileName for each folder in order; a file that exists but yields nothing
    // does not stop the search.
    static std::optional<Found> find(const std::string& fileName,
                                     const std::vector<std::filesystem::path>& folders);
    static std::optional<std::vector<uint16_t>>
    load(const std::string& fileName, const std::vector<std::filesystem::path>& folders);
};

} // namespace quillet
