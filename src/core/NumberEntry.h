// A number written as text -> the keys that type it into a model's calculator, rounded to the
// ten digits the calculators hold; nothing for a text that is no number the model can take.
#pragma once

#include "core/KeyCode.h"

#include <optional>
#include <string_view>
#include <vector>

namespace quillet {

struct CalculatorModel;

struct NumberEntry {
    // Blanks around the number, a sign, one decimal point ('.', or ',' when that is the only
    // separator) and an exponent after e or E are read. The keys are the mantissa's digits
    // and point, CHS when negative, then EEX, the exponent's digits and CHS when it is negative.
    static std::optional<std::vector<KeyCode>> keys(std::string_view text,
                                                    const CalculatorModel& model);
};

} // namespace quillet
