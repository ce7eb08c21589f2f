// The one place that names keys, without any toolkit: the key a typed character plays, the key
// a program listing's code stands for and the code a listing writes for a key, and the key a
// model's label names.
#pragma once

#include "core/keys/KeyCode.h"
#include "core/model/CalculatorModel.h"
#include "core/model/ModelId.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace quillet {

struct KeyNaming {
    using CharacterKey = std::pair<char, KeyCode>;

    // The characters that play a key on every model besides the digits: "." and "," the point,
    // "+", "-", "*" and "/" the arithmetic.
    static std::span<const CharacterKey> operators();
    static std::optional<KeyCode> ofOperator(char character);
    // The key a character typed on the computer keyboard plays: a digit, an operator character
    // or one of the model's letters.
    static std::optional<KeyCode> ofCharacter(char character, const CalculatorModel& model);

    // A key as program listings write it: a two-digit key code, a digit key as its digit, and a
    // hexadecimal digit key, the first six of the top row, as its letter.
    static std::optional<KeyCode> ofListingCode(std::string_view code);
    // How the model's listings write the key: its digit, its letter where the model's listings
    // name the hexadecimal digits, or else its two-digit code.
    static std::string listingCode(KeyCode key, ModelId model);

    // The key whose name on the model's listings, unshifted, is this label.
    static std::optional<KeyCode> ofLabel(std::string_view label, ModelId model);
};

} // namespace quillet
