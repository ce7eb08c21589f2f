// One step of a key sequence on the command line: a key pressed and released, ON held with a key,
// or calculator time passing. Key tokens are digits, key codes, f and g, the model's key names
// and the computer keyboard's operator characters.
#pragma once

#include "core/keys/KeyCode.h"
#include "core/model/CalculatorModel.h"

#include <optional>
#include <string_view>

namespace quillet {

struct KeyToken {
    enum class Kind { press, pressWithON, wait };

    // A longer wait is refused, so that a slip of the finger cannot keep the tool busy for days.
    static constexpr double maxWaitSeconds = 86400;

    Kind kind = Kind::press;
    KeyCode keyCode{};
    double seconds = 0;

    friend bool operator==(const KeyToken&, const KeyToken&) = default;

    // Nothing when the text names no key of the model, or no time from 0 to maxWaitSeconds.
    static std::optional<KeyToken> parse(std::string_view text, const CalculatorModel& model);
    // The key a key token stands for on the model.
    static std::optional<KeyCode> codeOf(std::string_view text, const CalculatorModel& model);
};

} // namespace quillet
