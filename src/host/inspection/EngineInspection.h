// The HP-10C engine as the inspector shows it: the stack and the modes on the registers tab,
// the storage registers, named for the statistics sums they hold, on the memory tab.
#pragma once

#include "host/inspection/InspectorModel.h"
#include "hp10c/HP10C.h"

#include <array>
#include <string_view>
#include <vector>

namespace quillet {

struct EngineInspection {
    // What R0 to R5 hold for the statistics keys, as the keys' legends write the sums.
    static constexpr std::array<std::string_view, 6> sums = {"n", "Σx", "Σx²", "Σy", "Σy²", "Σxy"};

    static std::vector<InspectorSection> sections(const HP10C& engine);
};

} // namespace quillet
