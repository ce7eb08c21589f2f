/*
 * Turns segment masks into one line of text, built from the characters with their marks and the
 * labels of the lit annunciators. Each mask is read in separate bit groups: the seven bars choose
 * the glyph, the point and comma bits the mark, and the annunciator bit a label. The glyph table
 * is checked during compilation, which lets the lookup stop at its first match.
 */
#include "core/lcd/DisplayText.h"

#include "core/lcd/Annunciators.h"

namespace quillet {

namespace {

// A repeated pattern would leave its later entry unreachable in character(). Two patterns for one
// character are fine, as 0x07 and 0x27 both give '7'.
constexpr bool everyPatternOnce() {
    const auto& glyphs = DisplayText::glyphs;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        for (std::size_t j = i + 1; j < glyphs.size(); ++j) {
            if (glyphs[i].first == glyphs[j].first) {
                return false;
            }
        }
    }
    return true;
}

// Blank and '?' are kept for what character() returns when no bar is lit or no pattern matches.
constexpr bool everyPatternIsBarsOnly() {
    for (const auto& [bars, character] : DisplayText::glyphs) {
        if (bars == 0 || (bars & ~segBars) != 0 || character == ' ' || character == '?') {
            return false;
        }
    }
    return true;
}

static_assert(everyPatternOnce(), "a bar pattern may stand for one character only");
static_assert(everyPatternIsBarsOnly(), "glyphs are lit bars only and never a blank or '?'");

} // namespace

char DisplayText::character(uint16_t mask) {
    const auto bars = static_cast<uint8_t>(mask & segBars);
    if (bars == 0) {
        return ' ';
    }
    for (const auto& [pattern, character] : glyphs) {
        if (pattern == bars) {
            return character;
        }
    }
    return '?';
}

char DisplayText::mark(uint16_t mask) {
    // The tail is tested before the point, so a mask with both, 0x0180, gives ',' and only 0x0080
    // alone gives '.'.
    if ((mask & segComma) != 0) {
        return ',';
    }
    return (mask & segPoint) != 0 ? '.' : 0;
}

std::string DisplayText::characters(const LCDContent& content) {
    std::string text(1, (content.segments[0] & segMiddle) != 0 ? '-' : ' ');
    for (std::size_t position = 1; position < content.segments.size(); ++position) {
        const uint16_t mask = content.segments[position];
        text += character(mask);
        if (const char shown = mark(mask); shown != 0) {
            text += shown;
        }
    }
    // For an all-blank text the search returns npos, and npos + 1 wraps to 0, so everything is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::vector<int> DisplayText::litAnnunciators(const LCDContent& content) {
    std::vector<int> lit;
    for (int position = 1; position < LCDContent::positions; ++position) {
        if ((content.segments[static_cast<std::size_t>(position)] & segAnnunciator) != 0 &&
            !Annunciators::label(position).empty()) {
            lit.push_back(position);
        }
    }
    return lit;
}

std::string DisplayText::joined(std::string characters, const std::vector<std::string>& labels) {
    bool first = true;
    for (const std::string& label : labels) {
        characters += first ? "  " : " ";
        characters += label;
        first = false;
    }
    return characters;
}

std::string DisplayText::of(const LCDContent& content) {
    std::vector<std::string> labels;
    for (const int position : litAnnunciators(content)) {
        labels.emplace_back(Annunciators::label(position));
    }
    return joined(characters(content), labels);
}

} // namespace quillet
