// The display as one line of text: sign, characters with points and commas, annunciator labels.
#include "core/lcd/DisplayText.h"

#include "core/lcd/Annunciators.h"
#include "support/DisplayMasks.h"

#include <array>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string_view>

namespace quillet {
namespace {

// Bar patterns written out by hand (bit 0 top ... bit 6 middle).
constexpr uint16_t d0 = 0x3F, d1 = 0x06, d2 = 0x5B, d3 = 0x4F, d4 = 0x66, d5 = 0x6D, d6 = 0x7D,
                   d7 = 0x07, d8 = 0x7F, d9 = 0x6F;
// The pattern of g equals that of the digit 9. Decoding prefers the digit, so the text for
// "running" ends in a 9.
constexpr uint16_t letterE = 0x79, letterr = 0x50, lettero = 0x5C, letterP = 0x73, letteru = 0x1C,
                   lettern = 0x54, letteri = 0x10, letterg = 0x6F;
// The b differs from the digit 6 only in the top bar: 0x7C against 0x7D.
constexpr uint16_t hexA = 0x77, hexb = 0x7C, hexC = 0x39, hexd = 0x5E, hexF = 0x71;
// The value of unused covers bits 10 to 15, which carry no segment. Cases mix it in to show that
// such bits change nothing, neither on a lit character nor on a blank position.
constexpr uint16_t minus = segMiddle, point = segPoint, comma = segPoint | segComma,
                   lit = segAnnunciator, unused = 0xFC00;

using test::lcd;

// One display and its full line of text. Unlike the number to copy, this text keeps the sign
// position as a leading blank or minus, so columns stay recognisable.
struct TextCase {
    const char* why;
    LCDContent content;
    std::string_view text;
};

// Each position gives one character, followed by its point or comma if lit. Trailing blanks are
// cut, but a lit point protects the blanks before it: 0, blank, blank with point reads " 0  .".
// Labels of lit annunciators follow after two blanks, separated by one blank, in position order.
// With minus, blank, 2 and 0 with point, and annunciators lit at positions 2 and 3, the line is "-
// 20.  USER f". On an otherwise blank display the two blanks remain in front of the label.
// Position 0 shows only a minus or a blank and has no annunciator.
static constexpr std::array textCases = {
    TextCase{"blank display", LCDContent::blank, ""},
    TextCase{"minus sign alone", lcd({minus}), "-"},
    TextCase{"other bars at the sign position are no minus", lcd({d0 | point}), ""},
    TextCase{"negative number", lcd({minus, d1 | point, d2, d3}), "-1.23"},
    TextCase{"every digit", lcd({0, d1, d2, d3, d4, d5, d6, d7, d8, d9, d0}), " 1234567890"},
    TextCase{"group comma and radix point",
             lcd({0, d1 | comma, d2, d3, d4 | point, d5, d0, d0, d0}), " 1,234.5000"},
    TextCase{"group point and radix comma",
             lcd({0, d1 | point, d2, d3, d4 | comma, d5, d0, d0, d0}), " 1.234,5000"},
    TextCase{"self test: points and commas on every digit",
             lcd({minus, d8 | comma, d8 | comma, d8 | comma, d8 | comma, d8 | comma, d8 | comma,
                  d8 | comma, d8 | comma, d8 | comma, d8 | comma}),
             "-8,8,8,8,8,8,8,8,8,8,"},
    TextCase{"point on a blank position", lcd({0, point}), "  ."},
    TextCase{"point after a trailing blank is kept", lcd({0, d0, 0, point}), " 0  ."},
    TextCase{"comma tail without its point", lcd({0, d3 | segComma}), " 3,"},
    TextCase{"interior blanks kept", lcd({0, d1 | point, d0, d0, d0, d0, 0, 0, minus, d0, d5}),
             " 1.0000  -05"},
    TextCase{"trailing blanks trimmed", lcd({0, 0, d1, 0, 0}), "  1"},
    TextCase{"several annunciators in position order",
             lcd({0, d0 | point, d0, d0, d0, d0, lit, lit, 0, 0, lit}), " 0.0000  G RAD PRGM"},
    TextCase{"annunciator on a lit character", lcd({minus, 0, d2 | lit, d0 | point | lit}),
             "- 20.  USER f"},
    TextCase{"annunciator on a blank display", lcd({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, lit}), "  PRGM"},
    TextCase{"every annunciator", lcd({0, lit, lit, lit, lit, lit, lit, lit, lit, lit, lit}),
             "  * USER f g BEGIN G RAD D.MY C PRGM"},
    TextCase{"the sign position has no annunciator", lcd({minus | lit}), "-"},
    TextCase{"message of the HP-10C font",
             lcd({0, 0, letterP, letterr, 0, letterE, letterr, letterr, lettero, letterr}),
             "  Pr Error"},
    TextCase{"running, whose g reads as a 9",
             lcd({0, 0, letterr, letteru, lettern, lettern, letteri, lettern, letterg}),
             "  runnin9"},
    TextCase{"hexadecimal number", lcd({0, d7, hexF, hexb, d0, hexC, hexA, hexd, letterE}),
             " 7Fb0CAdE"},
    TextCase{"unknown pattern", lcd({0, 0x49, d1}), " ?1"},
    TextCase{"bits 10 to 15 ignored",
             lcd({minus | unused, d8 | unused, unused, d1 | point | unused}), "-8 1."},
    TextCase{"bits 10 to 15 alone are blank",
             lcd({unused, unused, unused, unused, unused, unused, unused, unused, unused, unused,
                  unused}),
             ""},
};

TEST(DisplayText, ContentReadsAsOneLine) {
    for (const auto& tc : textCases) {
        SCOPED_TRACE(tc.why);
        EXPECT_EQ(DisplayText::of(tc.content), tc.text);
    }
}

// One bar pattern, without point, comma or annunciator, and the character it decodes to.
struct CharacterCase {
    const char* why;
    uint16_t bars;
    char character;
};

// Two digits have a second accepted shape: 7 may also light its upper left bar (0x07 or 0x27), and
// 9 may lack its bottom bar (0x6F or 0x67). Patterns that match no glyph give a question mark
// instead of a blank, so an unexpected display stays visible in the text.
static constexpr std::array characterCases = {
    CharacterCase{"0", d0, '0'},
    CharacterCase{"1", d1, '1'},
    CharacterCase{"2", d2, '2'},
    CharacterCase{"3", d3, '3'},
    CharacterCase{"4", d4, '4'},
    CharacterCase{"5", d5, '5'},
    CharacterCase{"6", d6, '6'},
    CharacterCase{"7", d7, '7'},
    CharacterCase{"7 with its upper left bar", 0x27, '7'},
    CharacterCase{"8", d8, '8'},
    CharacterCase{"9 and g share a pattern", d9, '9'},
    CharacterCase{"9 without its bottom bar", 0x67, '9'},
    CharacterCase{"E", letterE, 'E'},
    CharacterCase{"r", letterr, 'r'},
    CharacterCase{"o", lettero, 'o'},
    CharacterCase{"P", letterP, 'P'},
    CharacterCase{"u", letteru, 'u'},
    CharacterCase{"n", lettern, 'n'},
    CharacterCase{"i", letteri, 'i'},
    CharacterCase{"middle bar", 0x40, '-'},
    CharacterCase{"A", hexA, 'A'},
    CharacterCase{"b, not a 6 without its top bar", hexb, 'b'},
    CharacterCase{"C", hexC, 'C'},
    CharacterCase{"d", hexd, 'd'},
    CharacterCase{"F", hexF, 'F'},
    CharacterCase{"c", 0x58, 'c'},
    CharacterCase{"h", 0x74, 'h'},
    CharacterCase{"H", 0x76, 'H'},
    CharacterCase{"L", 0x38, 'L'},
    CharacterCase{"t", 0x78, 't'},
    CharacterCase{"U", 0x3E, 'U'},
    CharacterCase{"y", 0x6E, 'y'},
    CharacterCase{"G", 0x3D, 'G'},
    CharacterCase{"J", 0x1E, 'J'},
    CharacterCase{"no bar", 0x00, ' '},
    CharacterCase{"top bar alone", 0x01, '?'},
    CharacterCase{"three horizontal bars", 0x49, '?'},
    CharacterCase{"two right bars and the top: 7 without its lower right", 0x03, '?'},
};

TEST(DisplayText, BarsDecodeToCharacters) {
    for (const auto& tc : characterCases) {
        SCOPED_TRACE(tc.why);
        EXPECT_EQ(DisplayText::character(tc.bars), tc.character);
    }
}

TEST(DisplayText, OnlyTheSevenBarsChooseTheCharacter) {
    // Walks through every combination of bars, including those without a glyph, so the decoder has
    // to have an answer for each of them.
    for (uint16_t bars = 0; bars <= segBars; ++bars) {
        SCOPED_TRACE(bars);
        const char character = DisplayText::character(bars);
        // The range from blank to tilde is printable ASCII; no pattern may yield a control
        // character or a terminating zero.
        EXPECT_GE(character, ' ');
        EXPECT_LE(character, '~');
        // Setting bits 7 to 15 turns on everything above the bars, including point, comma and
        // annunciator, and must not change the character.
        EXPECT_EQ(DisplayText::character(bars | 0xFF80), character);
    }
}

TEST(DisplayText, EveryGlyphReadsBack) {
    // Reads the decoder's own table back through the whole text path. Two entries with the same
    // bars but different characters would fail here, and so would an entry for the blank pattern,
    // because trailing blanks are trimmed.
    for (const auto& [bars, character] : DisplayText::glyphs) {
        SCOPED_TRACE(character);
        // The leading blank stands for the sign position, which is off.
        EXPECT_EQ(DisplayText::of(lcd({0, bars})), std::string(" ") + character);
    }
}

// G at position 6 and RAD at position 7 are separate labels; the display shows grads by lighting
// both. The sign position and indexes beyond either end give an empty label, so a caller may ask
// for any position without checking the range first.
TEST(Annunciators, LabelsByPosition) {
    EXPECT_EQ(Annunciators::label(0), "");
    EXPECT_EQ(Annunciators::label(1), "*");
    EXPECT_EQ(Annunciators::label(3), "f");
    EXPECT_EQ(Annunciators::label(6), "G");
    EXPECT_EQ(Annunciators::label(7), "RAD");
    EXPECT_EQ(Annunciators::label(8), "D.MY");
    EXPECT_EQ(Annunciators::label(10), "PRGM");
    EXPECT_EQ(Annunciators::label(-1), "");
    EXPECT_EQ(Annunciators::label(LCDContent::positions), "");
}

} // namespace
} // namespace quillet
