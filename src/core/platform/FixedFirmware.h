// Firmware images handed over whole, one per model: what tests assemble, and the ROM file the
// command-line tool was given. A model without an image here has no firmware.
#pragma once

#include "core/model/ModelId.h"
#include "core/platform/FirmwareSource.h"

#include <map>

namespace quillet {

class FixedFirmware : public FirmwareSource {
public:
    void install(ModelId model, Image image) { images_[model] = std::move(image); }

    std::optional<Image> firmware(const CalculatorModel& model) const override {
        if (!model.romFile) {
            return std::nullopt;
        }
        const auto found = images_.find(model.modelId);
        return found == images_.end() ? std::nullopt : std::optional<Image>(found->second);
    }

private:
    std::map<ModelId, Image> images_;
};

} // namespace quillet
