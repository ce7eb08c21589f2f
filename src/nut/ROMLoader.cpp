#include "nut/ROMLoader.h"

#include "nut/NutROM.h"

namespace quillet {

std::optional<std::vector<uint16_t>>
ROMLoader::load(const std::string& name, const std::vector<std::filesystem::path>& folders) {
    for (const auto& folder : folders) {
        if (auto image = NutROM::load(folder / (name + ".obj"))) {
            return image;
        }
    }
    return std::nullopt;
}

} // namespace quillet
