#include "core/text/StandardMenuTitles.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace quillet {
namespace {

TEST(StandardMenuTitlesTest, PairsInOrder) {
    using Pair = StandardMenuTitles::Pair;
    EXPECT_EQ(StandardMenuTitles::pairs, (std::array<Pair, 4>{{
                                             {"Datei", "File"},
                                             {"Bearbeiten", "Edit"},
                                             {"Fenster", "Window"},
                                             {"Hilfe", "Help"},
                                         }}));
}

TEST(StandardMenuTitlesTest, Retitling) {
    struct Case {
        const char* title;
        bool german;
        const char* retitled; // nullptr: the title stays
    };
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
        const auto expected = c.retitled ? std::optional<std::string>(c.retitled) : std::nullopt;
        EXPECT_EQ(StandardMenuTitles::retitled(c.title, c.german), expected);
    }
}

} // namespace
} // namespace quillet
