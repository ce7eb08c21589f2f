#include "programs/AtomicFile.h"

#include "support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>

namespace quillet {
namespace {

namespace fs = std::filesystem;
using test::TemporaryFolder;

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<fs::path> entriesOf(const fs::path& folder) {
    std::set<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
        entries.insert(entry.path());
    }
    return entries;
}

TEST(AtomicFileTest, CreatesOrReplacesTheFileAndLeavesNothingElse) {
    const TemporaryFolder temporary;
    const auto file = temporary.path() / "library.txt";

    ASSERT_FALSE(AtomicFile::write(file, "first\n"));
    EXPECT_EQ(bytesOf(file), "first\n");
    const std::string binary("second\0line", 11);
    ASSERT_FALSE(AtomicFile::write(file, binary));
    EXPECT_EQ(bytesOf(file), binary);
    EXPECT_EQ(entriesOf(temporary.path()), std::set<fs::path>{file});
}

TEST(AtomicFileTest, KeepsThePermissionsOfTheOldFile) {
    const TemporaryFolder temporary;
    const auto file = temporary.write("library.txt", "old");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);

    ASSERT_FALSE(AtomicFile::write(file, "new"));

    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(AtomicFileTest, ReusesATemporaryFileLeftBehind) {
    const TemporaryFolder temporary;
    const auto file = temporary.path() / "library.txt";
    temporary.write(AtomicFile::temporaryPath(file).filename(), "left by a crash, and longer");

    ASSERT_FALSE(AtomicFile::write(file, "new"));

    EXPECT_EQ(bytesOf(file), "new");
    EXPECT_EQ(entriesOf(temporary.path()), std::set<fs::path>{file});
}

TEST(AtomicFileTest, AFailedRenameRemovesTheTemporaryFile) {
    const TemporaryFolder temporary;
    const auto file = temporary.path() / "library.txt";
    temporary.write("library.txt/inside", "kept");

    EXPECT_TRUE(AtomicFile::write(file, "new"));

    EXPECT_EQ(bytesOf(file / "inside"), "kept");
    EXPECT_EQ(entriesOf(temporary.path()), std::set<fs::path>{file});
}

TEST(AtomicFileTest, DoesNotWriteThroughALinkPlantedAsTheTemporaryFile) {
    const TemporaryFolder temporary;
    const auto file = temporary.write("library.txt", "old");
    const auto victim = temporary.write("victim", "untouched");
    fs::create_symlink(victim, AtomicFile::temporaryPath(file));

    EXPECT_TRUE(AtomicFile::write(file, "new"));

    EXPECT_EQ(bytesOf(victim), "untouched");
    EXPECT_EQ(bytesOf(file), "old");
}

} // namespace
} // namespace quillet
