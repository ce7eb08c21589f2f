// Which calculator key a key of the computer keyboard plays on a model.
#pragma once

#include "core/CalculatorModel.h"

#include <QKeyEvent>
#include <optional>

namespace quillet {

struct KeyMap {
    // The four physical keys first, whatever they type; then the typed character, Shift applied.
    static std::optional<int> code(const QKeyEvent& event, const CalculatorModel& model);
};

} // namespace quillet
