// The clear-memory question as a modal warning over the active window, with Clear as the
// default button and Cancel.
#pragma once

#include "app/ClearMemoryPrompt.h"

namespace quillet {

class ClearMemoryAlert : public ClearMemoryPrompt {
public:
    bool confirm(const CalculatorModel& model) override;
};

} // namespace quillet
