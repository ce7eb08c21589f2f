// The characters our text readers take as blanks between fields, and their neighbours that are
// not: for tables of cases over the ROM object file and program library readers.
#pragma once

#include <array>
#include <string_view>

namespace quillet::test {

struct Character {
    const char* name;
    std::string_view utf8;
};

// Tab and every Unicode space separator.
constexpr std::array blanks = {
    Character{"tab", "\t"},
    Character{"space", " "},
    Character{"no-break space", "\xC2\xA0"},
    Character{"ogham space mark", "\xE1\x9A\x80"},
    Character{"en quad", "\xE2\x80\x80"},
    Character{"em quad", "\xE2\x80\x81"},
    Character{"en space", "\xE2\x80\x82"},
    Character{"em space", "\xE2\x80\x83"},
    Character{"three-per-em space", "\xE2\x80\x84"},
    Character{"four-per-em space", "\xE2\x80\x85"},
    Character{"six-per-em space", "\xE2\x80\x86"},
    Character{"figure space", "\xE2\x80\x87"},
    Character{"punctuation space", "\xE2\x80\x88"},
    Character{"thin space", "\xE2\x80\x89"},
    Character{"hair space", "\xE2\x80\x8A"},
    Character{"narrow no-break space", "\xE2\x80\xAF"},
    Character{"medium mathematical space", "\xE2\x81\x9F"},
    Character{"ideographic space", "\xE3\x80\x80"},
};

// Invisible or space-like characters that are no space separators, beside those that are in
// their encoding.
constexpr std::array nonBlanks = {
    Character{"mongolian vowel separator", "\xE1\xA0\x8E"},
    Character{"zero width space", "\xE2\x80\x8B"},
    Character{"zero width non-joiner", "\xE2\x80\x8C"},
    Character{"left-to-right mark", "\xE2\x80\x8E"},
    Character{"word joiner", "\xE2\x81\xA0"},
    Character{"ideographic comma", "\xE3\x80\x81"},
    Character{"zero width no-break space", "\xEF\xBB\xBF"},
    Character{"soft hyphen", "\xC2\xAD"},
    Character{"ogham letter beith", "\xE1\x9A\x81"},
};

} // namespace quillet::test
