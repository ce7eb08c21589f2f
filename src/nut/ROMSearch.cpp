#include "nut/ROMSearch.h"

#include "nut/ROMLoader.h"

namespace quillet {

std::optional<FirmwareSource::Image> ROMSearch::firmware(const CalculatorModel& model) const {
    if (!model.romFile) {
        return std::nullopt;
    }
    return ROMLoader::load(*model.romFile, folders_);
}

} // namespace quillet
