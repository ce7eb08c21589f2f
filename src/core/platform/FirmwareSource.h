// Where a calculator host gets its model's firmware: the ROM image, one 10-bit word per
// address. The application and the command-line tool search the resource folders, or take the
// file the user named; tests hand over an image they assembled.
#pragma once

#include "core/model/CalculatorModel.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quillet {

class FirmwareSource {
public:
    using Image = std::vector<uint16_t>;

    virtual ~FirmwareSource() = default;
    // The model's image; nothing for a model without firmware or when none is to be had.
    virtual std::optional<Image> firmware(const CalculatorModel& model) const = 0;
};

} // namespace quillet
