// The display as a text to copy: a shown number as other programs read it, with '.' as the
// decimal point, no digit grouping and "e" before an exponent; anything else as it is shown.
#pragma once

#include "core/lcd/LCDContent.h"

#include <string>

namespace quillet {

struct DisplayNumber {
    // Never the annunciators; blanks at either end are trimmed.
    static std::string of(const LCDContent& content);
};

} // namespace quillet
