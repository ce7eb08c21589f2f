// The firmware of the application and the command-line tool: a model's ROM object file, found
// in the resource folders in their search order.
#pragma once

#include "core/platform/FirmwareSource.h"

#include <filesystem>
#include <vector>

namespace quillet {

class ROMSearch : public FirmwareSource {
public:
    explicit ROMSearch(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}

    std::optional<Image> firmware(const CalculatorModel& model) const override;
    const std::vector<std::filesystem::path>& folders() const { return folders_; }

private:
    std::vector<std::filesystem::path> folders_;
};

} // namespace quillet
