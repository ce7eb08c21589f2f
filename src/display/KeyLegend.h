// The texts printed on and around one key of a model's face: on its cap, in gold above it and in
// blue on its front. They are the names the model's program listings use.
#pragma once

#include "core/keys/KeyCode.h"

#include <string>
#include <vector>

namespace quillet {

struct CalculatorModel;

struct KeyLegend {
    KeyCode code{};
    std::string primary;
    std::string f;
    std::string g;

    friend bool operator==(const KeyLegend&, const KeyLegend&) = default;

    // One per key of Keyboard::allCodes, in that order; an empty text prints nothing.
    static std::vector<KeyLegend> of(const CalculatorModel& model);
    // The one of a key among them; nothing for a code that is not a key.
    static const KeyLegend* find(const std::vector<KeyLegend>& legends, KeyCode code);
};

} // namespace quillet
