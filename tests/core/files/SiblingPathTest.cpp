// The names of a file's lock, backups and temporary files: its own name where that fits, and for
// a long name one that the folder takes and that no other file's shares.
#include "core/files/SiblingPath.h"

#include "support/TemporaryFolder.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace quillet {
namespace {

namespace fs = std::filesystem;
using test::TemporaryFolder;

// The longest name of the test's folder.
constexpr std::size_t nameLimit = 255;

TEST(SiblingPathTest, LongNamesAreCutToFitAndKeptApart) {
    struct Case {
        const char* description;
        // The file's name: part repeated, then an ending.
        std::string_view part;
        std::size_t repeats;
        std::string_view prefix;
        std::string_view suffix;
        // Whether the sibling's name is simply prefix, name and suffix.
        bool whole;
    };
    static constexpr std::array cases = {
        Case{"a short name's lock", "HP11CPrograms", 1, "", ".lock", true},
        Case{"a name that just fits", "L", 246, "", ".lock", true},
        Case{"a name one byte too long", "L", 247, "", ".lock", false},
        Case{"the longest name's backup", "L", 251, "", ".bak.4", false},
        Case{"the longest name's temporary file", "L", 251, ".", ".quillet-abcdefgh.tmp", false},
        // Two bytes each: a cut never splits one.
        Case{"a long name of umlauts", "\xC3\xB6", 125, "", ".bak.4", false},
        Case{"a long name of umlauts, where a cut would split one", "\xC3\xB6", 125, "", ".bak.12",
             false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const TemporaryFolder temporary;
        std::string name;
        for (std::size_t i = 0; i < c.repeats; ++i) {
            name += c.part;
        }
        name += ".txt";
        const auto file = temporary.path() / name;
        // Alike but for the last character before the extension.
        auto other = name;
        other[other.size() - 5] = 'Z';

        const auto sibling = SiblingPath::of(file, c.prefix, c.suffix);

        const std::string siblingName = sibling.filename().string();
        EXPECT_EQ(sibling.parent_path(), temporary.path());
        EXPECT_LE(siblingName.size(), nameLimit);
        EXPECT_TRUE(siblingName.starts_with(c.prefix));
        EXPECT_TRUE(siblingName.ends_with(c.suffix));
        if (c.whole) {
            EXPECT_EQ(siblingName, std::string(c.prefix) + name + std::string(c.suffix));
        } else {
            const auto kept =
                siblingName.substr(c.prefix.size(), siblingName.find('~') - c.prefix.size());
            EXPECT_GT(kept.size(), nameLimit / 2);
            EXPECT_TRUE(name.starts_with(kept));
            EXPECT_EQ(kept.size() % c.part.size(), 0u);
        }
        EXPECT_EQ(SiblingPath::of(file, c.prefix, c.suffix), sibling);
        EXPECT_NE(SiblingPath::of(temporary.path() / other, c.prefix, c.suffix), sibling);
        EXPECT_NO_THROW(temporary.write(sibling.filename(), "the folder takes the name"));
    }
}

TEST(SiblingPathTest, AFileWithoutAFolderHasItsSiblingsWithoutOne) {
    EXPECT_EQ(SiblingPath::of("HP11CPrograms.txt", "", ".bak"), fs::path("HP11CPrograms.txt.bak"));
}

} // namespace
} // namespace quillet
