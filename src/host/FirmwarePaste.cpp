/*
 * Decides from the display alone whether a number can be typed and with which keys. A running
 * program or a pending prefix refuses it first, then an integer base that does not suit the
 * number. Only a number that passes both gets its key list, led by the back-arrow key when an
 * error shows.
 */
#include "host/FirmwarePaste.h"

#include "core/keys/KeyCode.h"
#include "core/lcd/Annunciators.h"
#include "core/lcd/DisplayText.h"

#include <algorithm>
#include <string>

namespace quillet {

namespace {

bool showsPrefix(const LCDContent& shown) {
    for (int position = 1; position < LCDContent::positions; ++position) {
        const auto label = Annunciators::label(position);
        if ((label == "f" || label == "g") &&
            (shown.segments[static_cast<std::size_t>(position)] & segAnnunciator) != 0) {
            return true;
        }
    }
    return false;
}

// The letter an integer mode shows in the last position; 0 for none.
char integerBase(const LCDContent& shown) {
    // A last position reading d gives 'd'; one reading 5, or anything else outside the four
    // letters, gives 0.
    const char last = DisplayText::character(shown.segments.back());
    return std::string_view("hdob").find(last) != std::string_view::npos ? last : 0;
}

} // namespace

std::optional<std::vector<KeyCode>> FirmwarePaste::keys(const LCDContent& shown,
                                                        const std::vector<KeyCode>& number) {
    const std::string text = DisplayText::of(shown);
    if (text.find(runningText) != std::string::npos || showsPrefix(shown)) {
        return std::nullopt;
    }
    // A hexadecimal, octal or binary display would read the decimal digits as its own.
    const char base = integerBase(shown);
    const bool hasPoint = std::ranges::find(number, KeyCode::point) != number.end();
    // With d shown, 12 passes and 1.5 is refused; with no base letter both pass.
    if ((base != 0 && base != 'd') || (base == 'd' && hasPoint)) {
        return std::nullopt;
    }
    std::vector<KeyCode> keys;
    if (text.find("Error") != std::string::npos) {
        keys.push_back(KeyCode::back);
    }
    keys.insert(keys.end(), number.begin(), number.end());
    return keys;
}

} // namespace quillet
