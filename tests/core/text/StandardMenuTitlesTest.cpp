/*
 * Checks the table of menu titles and the retitled lookup that answers from it. The first test
 * walks the table itself, so a new pair is covered as soon as it is added; the second pins chosen
 * titles by hand, with several that must stay as they are. Both read nullopt as "leave this title
 * alone".
 */
#include "core/text/StandardMenuTitles.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quillet {
namespace {

// Each title names one menu in one language, so a menu is retitled the same way whichever
// language it was built in.
TEST(StandardMenuTitlesTest, EveryTitleBelongsToOnePairAndTurnsIntoItsPartner) {
    // One set for both languages, so a word that is German in one pair and English in another is
    // refused as well.
    std::set<std::string_view> titles;
    for (const auto& pair : StandardMenuTitles::pairs) {
        SCOPED_TRACE(std::string(pair.english));
        EXPECT_FALSE(pair.german.empty());
        EXPECT_FALSE(pair.english.empty());
        EXPECT_TRUE(titles.insert(pair.german).second) << pair.german << " stands twice";
        EXPECT_TRUE(titles.insert(pair.english).second) << pair.english << " stands twice";
        EXPECT_EQ(StandardMenuTitles::retitled(pair.german, false), std::string(pair.english));
        EXPECT_EQ(StandardMenuTitles::retitled(pair.english, true), std::string(pair.german));
        // A title already in the wanted language yields nullopt, not a copy of itself.
        EXPECT_EQ(StandardMenuTitles::retitled(pair.german, true), std::nullopt);
        EXPECT_EQ(StandardMenuTitles::retitled(pair.english, false), std::nullopt);
    }
}

TEST(StandardMenuTitlesTest, Retitling) {
    struct Case {
        const char* title;
        bool german;
        const char* retitled; // nullptr: the title stays
    };
    // "fenster" and "Window " pin an exact match: letter case and a trailing space both count.
    static constexpr std::array<Case, 14> cases{{
        {"Fenster", false, "Window"},
        {"Window", true, "Fenster"},
        {"File", true, "Datei"},
        {"Datei", false, "File"},
        {"Edit", true, "Bearbeiten"},
        {"Hilfe", false, "Help"},
        {"File", false, nullptr},
        {"Datei", true, nullptr},
        {"Help", false, nullptr},
        {"View", true, nullptr},
        {"View", false, nullptr},
        {"fenster", false, nullptr},
        {"Window ", true, nullptr},
        {"", true, nullptr},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title) + (c.german ? " in German" : " in English"));
        // A null pointer must become nullopt here, since building a std::string from it is
        // undefined.
        const auto expected = c.retitled ? std::optional<std::string>(c.retitled) : std::nullopt;
        EXPECT_EQ(StandardMenuTitles::retitled(c.title, c.german), expected);
    }
}

} // namespace
} // namespace quillet
