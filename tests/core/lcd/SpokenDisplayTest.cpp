// The display as a screen reader speaks it: the characters of the display text, the g of words,
// and the annunciators as words of the interface language.
#include "core/lcd/SpokenDisplay.h"

#include "core/settings/Localization.h"
#include "support/DisplayMasks.h"

#include <array>
#include <gtest/gtest.h>
#include <string_view>

namespace quillet {
namespace {

// Bar patterns written out by hand (bit 0 top ... bit 6 middle).
constexpr uint16_t d0 = 0x3F, d1 = 0x06, d2 = 0x5B, d5 = 0x6D, d9 = 0x6F;
// There is no separate constant for g: the cases use d9 in its place because both letters light
// the same bars, and telling them apart is what is tested here.
constexpr uint16_t letterr = 0x50, letteru = 0x1C, lettern = 0x54, letteri = 0x10, lettero = 0x5C,
                   letterP = 0x73, letterE = 0x79, hexA = 0x77, hexb = 0x7C, hexC = 0x39,
                   hexd = 0x5E, hexF = 0x71;
constexpr uint16_t minus = segMiddle, point = segPoint, lit = segAnnunciator;

using test::lcd;

// The same display with its expected text in each interface language. The test picks one of the
// two text members through a member pointer.
struct SpokenCase {
    const char* why;
    LCDContent content;
    std::string_view english;
    std::string_view german;
};

// A 9 is spoken as g only directly after a letter that is no hexadecimal digit: the n in "runnin9"
// makes it "running", while A9, F9 and E9 keep their 9, as does a 9 after a digit or a blank.
// Among the annunciators, the star becomes words in the interface language, and G with RAD merges
// into GRAD so that it isn't read as two labels. Either of the two alone is spoken unchanged.
static constexpr std::array spokenCases = {
    SpokenCase{"blank display", LCDContent::blank, "", ""},
    SpokenCase{"a number as the display text writes it", lcd({minus, d1 | point, d2, d5}), "-1.25",
               "-1.25"},
    SpokenCase{"running: the 9 after a letter is its g",
               lcd({0, 0, letterr, letteru, lettern, lettern, letteri, lettern, d9}), "  running",
               "  running"},
    SpokenCase{"a 9 after a digit stays a digit", lcd({0, d1, d9, d9}), " 199", " 199"},
    SpokenCase{"a 9 after a hexadecimal letter stays a digit",
               lcd({0, hexA, d9, hexb, d9, hexd, d9}), " A9b9d9", " A9b9d9"},
    SpokenCase{"the HP-16C's hexadecimal F9, C9 and E9 read their 9",
               lcd({0, hexF, d9, hexC, d9, letterE, d9}), " F9C9E9", " F9C9E9"},
    SpokenCase{"a 9 after a blank stays a digit", lcd({0, lettero, 0, d9}), " o 9", " o 9"},
    SpokenCase{"message",
               lcd({0, 0, letterP, letterr, 0, letterE, letterr, letterr, lettero, letterr}),
               "  Pr Error", "  Pr Error"},
    SpokenCase{"labels that are words stand for themselves",
               lcd({0, d0 | point, d0 | lit, d0 | lit, lit, lit, 0, 0, lit, lit, lit}),
               " 0.00  USER f g BEGIN D.MY C PRGM", " 0.00  USER f g BEGIN D.MY C PRGM"},
    SpokenCase{"the star is the low battery", lcd({0, d5 | lit}), " 5  low battery",
               " 5  Batterie schwach"},
    SpokenCase{"G and RAD lit together read as one word", lcd({0, d1, 0, 0, 0, 0, lit, lit}),
               " 1  GRAD", " 1  GRAD"},
    SpokenCase{"G alone", lcd({0, d1, 0, 0, 0, 0, lit}), " 1  G", " 1  G"},
    SpokenCase{"RAD alone", lcd({0, d1, 0, 0, 0, 0, 0, lit}), " 1  RAD", " 1  RAD"},
    SpokenCase{"grads among others", lcd({0, d1 | lit, 0, 0, 0, 0, lit, lit, 0, 0, lit}),
               " 1  low battery GRAD PRGM", " 1  Batterie schwach GRAD PRGM"},
    SpokenCase{"annunciators on a blank display", lcd({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, lit}),
               "  PRGM", "  PRGM"},
};

// The interface language is shared by the whole process, so the fixture remembers it before each
// test and puts it back afterwards. Without that, tests that run later would see the last language
// set here.
class SpokenDisplayTest : public testing::Test {
protected:
    void SetUp() override { before_ = Localization::shared().language(); }
    void TearDown() override { Localization::shared().setLanguage(before_); }

private:
    Language before_ = Language::automatic;
};

TEST_F(SpokenDisplayTest, ReadsTheDisplayInTheInterfaceLanguage) {
    // Pairs each language with the member holding its expected text, so both run through the same
    // table of cases.
    for (const auto& [language, pick] : {std::pair{Language::english, &SpokenCase::english},
                                         std::pair{Language::german, &SpokenCase::german}}) {
        // SpokenDisplay::of takes no language; it follows the shared setting, which therefore has
        // to be set before the cases are read.
        Localization::shared().setLanguage(language);
        for (const auto& tc : spokenCases) {
            SCOPED_TRACE(tc.why);
            EXPECT_EQ(SpokenDisplay::of(tc.content), tc.*pick);
        }
    }
}

// One display and whether it counts as showing no character.
struct CharacterCase {
    const char* why;
    LCDContent content;
    bool showsNoCharacter;
};

// Annunciators don't count as characters, but a minus or a point alone does. The digit at position
// 10 makes sure that the last position is looked at too.
static constexpr std::array characterCases = {
    CharacterCase{"blank", LCDContent::blank, true},
    CharacterCase{"annunciators only", lcd({0, lit, lit, 0, 0, 0, 0, 0, 0, 0, lit}), true},
    CharacterCase{"minus sign alone", lcd({minus}), false},
    CharacterCase{"a point alone", lcd({0, 0, point}), false},
    CharacterCase{"one digit at the end", lcd({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, d0}), false},
};

TEST_F(SpokenDisplayTest, TellsADisplayWithoutCharacters) {
    for (const auto& tc : characterCases) {
        SCOPED_TRACE(tc.why);
        EXPECT_EQ(SpokenDisplay::showsNoCharacter(tc.content), tc.showsNoCharacter);
    }
}

} // namespace
} // namespace quillet
