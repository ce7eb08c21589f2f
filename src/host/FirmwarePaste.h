// How a pasted number is typed into a firmware calculator. The firmware's entry state is out of
// sight, so the display decides: a shown error is cleared first, and a number that the display
// says would not arrive whole is refused.
#pragma once

#include "core/keys/KeyCode.h"
#include "core/lcd/LCDContent.h"

#include <optional>
#include <string_view>
#include <vector>

namespace quillet {

struct FirmwarePaste {
    // "running" as the display reads: its g has the bars of a 9.
    static constexpr std::string_view runningText = "runnin9";

    // The keys to type for the number's keys on a display showing shown: the back-arrow key
    // first when it shows an error, since that key only clears it. Nothing while a program runs
    // (the first key would stop it), while the f or g annunciator shows a pending prefix, or
    // in an integer mode other than decimal, or in decimal with a point in the number.
    static std::optional<std::vector<KeyCode>> keys(const LCDContent& shown,
                                                    const std::vector<KeyCode>& number);
};

} // namespace quillet
