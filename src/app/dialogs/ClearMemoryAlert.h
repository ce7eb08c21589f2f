// The clear-memory question as a modal warning over the active window, with Clear and Cancel,
// the default.
#pragma once

#include "app/dialogs/ClearMemoryPrompt.h"

namespace quillet {

class ClearMemoryAlert : public ClearMemoryPrompt {
public:
    bool confirm(const CalculatorModel& model) override;
};

} // namespace quillet
