// Asks whether a calculator's continuous memory may be cleared; tests answer in place of the user.
#pragma once

namespace quillet {

struct CalculatorModel;

class ClearMemoryPrompt {
public:
    virtual ~ClearMemoryPrompt() = default;

    // True when the user chose to clear.
    virtual bool confirm(const CalculatorModel& model) = 0;
};

} // namespace quillet
