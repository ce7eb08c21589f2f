/*
 * Asks the model for its ROM file name, then has ROMLoader search the folders; no name, no image.
 */
#include "nut/ROMSearch.h"

#include "nut/ROMLoader.h"

namespace quillet {

std::optional<FirmwareSource::Image> ROMSearch::firmware(const CalculatorModel& model) const {
    const auto fileName = model.romFileName();
    if (!fileName) {
        return std::nullopt;
    }
    return ROMLoader::load(*fileName, folders_);
}

} // namespace quillet
