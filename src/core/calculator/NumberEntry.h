// A number written as text, as other programs copy it -> the keys that type it into a model's
// calculator, rounded to the ten digits the calculators hold; nothing for a text that is no
// number the model can take.
#pragma once

#include "core/keys/KeyCode.h"

#include <optional>
#include <string_view>
#include <vector>

namespace quillet {

struct CalculatorModel;

struct NumberEntry {
    // How a lone comma between one to three digits and exactly three reads ("1,234"): English
    // texts write it for thousands, German ones for the decimal comma.
    enum class LoneComma { decimal, thousands };

    // The one number in the text is read: text around it without digits or signs ("= 42",
    // "42 kg"), a sign ('+', '-' or U+2212), digits grouped in threes by spaces (also U+00A0,
    // U+202F, U+2009), apostrophes, points or commas, one decimal mark and an exponent after
    // e or E. A lone point is always the decimal point. The keys are the mantissa's digits and
    // point, CHS when negative, then EEX, the exponent's digits and CHS when it is negative.
    static std::optional<std::vector<KeyCode>> keys(std::string_view text,
                                                    const CalculatorModel& model,
                                                    LoneComma loneComma = LoneComma::decimal);
};

} // namespace quillet
