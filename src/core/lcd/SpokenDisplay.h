// The display as a screen reader speaks it: the characters as the display text writes them, but
// for the g of a word where that text has its look-alike 9, then the lit annunciators as words
// in the language of the interface.
#pragma once

#include "core/lcd/LCDContent.h"

#include <string>

namespace quillet {

struct SpokenDisplay {
    static std::string of(const LCDContent& content);
    // Whether the display shows no character at all, lit annunciators aside: blank or blinked
    // off.
    static bool showsNoCharacter(const LCDContent& content);
};

} // namespace quillet
