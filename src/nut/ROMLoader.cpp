/*
 * Tries each folder in turn, letting NutROM parse the candidate, and stops at the first image;
 * load() is find() with the path dropped.
 */
#include "nut/ROMLoader.h"

#include "nut/NutROM.h"

namespace quillet {

std::optional<ROMLoader::Found> ROMLoader::find(const std::string& fileName,
                                                const std::vector<std::filesystem::path>& folders) {
    for (const auto& folder : folders) {
        auto file = folder / fileName;
        if (auto image = NutROM::load(file)) {
            // Moved, not copied: an image can hold 65536 words.
            return Found{std::move(file), std::move(*image)};
        }
    }
    return std::nullopt;
}

std::optional<std::vector<uint16_t>>
ROMLoader::load(const std::string& fileName, const std::vector<std::filesystem::path>& folders) {
    if (auto found = find(fileName, folders)) {
        return std::move(found->image);
    }
    return std::nullopt;
}

} // namespace quillet
