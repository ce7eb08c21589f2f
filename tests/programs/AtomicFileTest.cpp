/*
 * Checks the three ways of putting bytes on disk that AtomicFile offers: write replaces a file or
 * makes a new one, create makes one only where nothing stands, and scratch makes a new file beside
 * a given one and returns its path. The tests work in temporary folders and compare not only the
 * bytes but the full set of entries, so a forgotten temporary file shows up as an extra name.
 * Success is an empty error code, which is why the tests expect false from a write that worked.
 */
#include "programs/AtomicFile.h"

#include "core/FileProblem.h"
#include "support/FileSizeLimit.h"
#include "support/SpecialFiles.h"
#include "support/TemporaryFolder.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>

namespace quillet {
namespace {

namespace fs = std::filesystem;
using test::NotAFile;
using test::TemporaryFolder;

// Reads in binary mode so that the bytes arrive unchanged. A file that cannot be opened gives an
// empty string, which differs from the non-empty texts compared here.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The direct entries only, hidden names included and links not followed. A set is used because a
// directory is listed in no particular order.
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
    // The length 11 is given because the text has a zero byte in it: 6 letters, the zero and 4
    // letters. Without it the string would end after "second".
    const std::string binary("second\0line", 11);
    ASSERT_FALSE(AtomicFile::write(file, binary));
    EXPECT_EQ(bytesOf(file), binary);
    EXPECT_EQ(entriesOf(temporary.path()), std::set<fs::path>{file});
}

TEST(AtomicFileTest, KeepsThePermissionsOfTheOldFile) {
    const TemporaryFolder temporary;
    const auto file = temporary.write("library.txt", "old");
    // Narrower than what a new file usually gets, so a replacement that took the default
    // permissions would be noticed.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);

    ASSERT_FALSE(AtomicFile::write(file, "new"));

    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(AtomicFileTest, LeftoversOfACrashNeverBlockAWriteNorReceiveItsBytes) {
    enum class Leftover { file, folder, link };
    struct Case {
        const char* description;
        const char* name;
        Leftover leftover;
    };
    // The fixed name older versions used, and names of the kind this writer uses now.
    static constexpr std::array cases = {
        Case{"an old temporary file", ".library.txt.tmp", Leftover::file},
        Case{"a folder under the old name", ".library.txt.tmp", Leftover::folder},
        Case{"a link under the old name", ".library.txt.tmp", Leftover::link},
        Case{"a temporary file", ".library.txt.abcdefgh.tmp", Leftover::file},
        Case{"a temporary folder", ".library.txt.abcdefgh.tmp", Leftover::folder},
        Case{"a temporary link", ".library.txt.abcdefgh.tmp", Leftover::link},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const TemporaryFolder temporary;
        const auto file = temporary.write("library.txt", "old");
        // The links below point to this file. A writer that opened its temporary file through such
        // a link would overwrite it.
        const auto victim = temporary.write("victim", "untouched");
        const auto leftover = temporary.path() / c.name;
        switch (c.leftover) {
        case Leftover::file:
            // Longer than the texts written below, so a writer that reused this file without
            // emptying it would leave a tail behind the new bytes.
            temporary.write(c.name, "left by a crash, and longer");
            break;
        case Leftover::folder:
            fs::create_directory(leftover);
            break;
        case Leftover::link:
            fs::create_symlink(victim, leftover);
            break;
        }

        // Repeated so that the leftover must stay out of the way of a whole series of writes, each
        // of which has to succeed.
        for (int write = 0; write < 20; ++write) {
            ASSERT_FALSE(AtomicFile::write(file, "new " + std::to_string(write)));
        }

        EXPECT_EQ(bytesOf(file), "new 19");
        EXPECT_EQ(bytesOf(victim), "untouched");
        // The leftover itself must still be there: a write neither uses nor removes what it did
        // not make.
        EXPECT_EQ(entriesOf(temporary.path()), (std::set<fs::path>{file, victim, leftover}));
    }
}

TEST(AtomicFileTest, AFailedRenameRemovesTheTemporaryFile) {
    const TemporaryFolder temporary;
    const auto file = temporary.path() / "library.txt";
    // This makes library.txt a folder with a file in it, which cannot be replaced by a regular
    // file.
    temporary.write("library.txt/inside", "kept");

    EXPECT_TRUE(AtomicFile::write(file, "new"));

    EXPECT_EQ(bytesOf(file / "inside"), "kept");
    EXPECT_EQ(entriesOf(temporary.path()), std::set<fs::path>{file});
}

TEST(AtomicFileTest, WritesThroughLinksToTheirFile) {
    const TemporaryFolder temporary;
    const auto real = temporary.write("dotfiles/library.txt", "old");
    const auto middle = temporary.path() / "middle.txt";
    const auto link = temporary.path() / "library.txt";
    fs::create_symlink(real, middle);
    // Two links in a row, so following just the first would replace middle.txt instead of the real
    // file.
    fs::create_symlink(middle, link);

    ASSERT_FALSE(AtomicFile::write(link, "new"));

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_symlink(middle));
    EXPECT_EQ(bytesOf(real), "new");
    // Looks in the folder of the real file, not that of the link, for anything left over from the
    // write.
    EXPECT_EQ(entriesOf(temporary.path() / "dotfiles"), std::set<fs::path>{real});
}

TEST(AtomicFileTest, CreatesANewFileOnlyWhereNothingStands) {
    const TemporaryFolder temporary;
    const auto file = temporary.path() / "15c.obj";
    ASSERT_FALSE(AtomicFile::create(file, "0000:130\n"));
    EXPECT_EQ(bytesOf(file), "0000:130\n");
    EXPECT_EQ(entriesOf(temporary.path()), std::set<fs::path>{file});

    // A file, as another writer would have put it there, and what is no file at all are kept
    // as they are, and no temporary file is left beside them.
    EXPECT_EQ(AtomicFile::create(file, "new"), std::make_error_code(std::errc::file_exists));
    EXPECT_EQ(bytesOf(file), "0000:130\n");
    EXPECT_EQ(entriesOf(temporary.path()), std::set<fs::path>{file});
    // The link to nothing is the subtle case: a check that follows links would find no file there,
    // but the name is taken and create must refuse it.
    for (const NotAFile thing : {NotAFile::folder, NotAFile::pipe, NotAFile::linkToNothing}) {
        SCOPED_TRACE(static_cast<int>(thing));
        const TemporaryFolder other;
        const auto there = other.path() / "15c.obj";
        test::put(thing, there);
        const auto typeBefore = fs::symlink_status(there).type();
        // Taken after put and compared later, because the thing put there may come with other
        // entries of its own.
        const auto entriesBefore = entriesOf(other.path());
        EXPECT_EQ(AtomicFile::create(there, "new"), std::make_error_code(std::errc::file_exists));
        EXPECT_EQ(fs::symlink_status(there).type(), typeBefore);
        EXPECT_EQ(entriesOf(other.path()), entriesBefore);
    }
}

TEST(AtomicFileTest, ACreateIntoAFolderThatIsNotThereWritesNothing) {
    const TemporaryFolder temporary;
    EXPECT_EQ(AtomicFile::create(temporary.path() / "none" / "15c.obj", "new"),
              std::make_error_code(std::errc::no_such_file_or_directory));
    // The missing folder must not be created on the way either.
    EXPECT_TRUE(entriesOf(temporary.path()).empty());
}

TEST(AtomicFileTest, AScratchFileIsNewAndOfItsOwnEachTime) {
    const TemporaryFolder temporary;
    const auto file = temporary.write("Quillet.conf", "old");
    const auto victim = temporary.write("victim", "untouched");
    const auto planted = temporary.path() / ".Quillet.conf.probe";
    // A link under a name close to that of a scratch file; it must be neither followed nor
    // removed, as the checks of victim and planted show.
    fs::create_symlink(victim, planted);

    std::error_code error;
    const auto first = AtomicFile::scratch(file, "one", error);
    ASSERT_FALSE(error);
    const auto second = AtomicFile::scratch(file, "two", error);
    ASSERT_FALSE(error);

    // Two calls for the same file must not share a path, or the second would overwrite the first.
    // Both files stay after the calls, so removing them is left to the caller.
    EXPECT_NE(first, second);
    EXPECT_EQ(first.parent_path(), file.parent_path());
    EXPECT_EQ(bytesOf(first), "one");
    EXPECT_EQ(bytesOf(second), "two");
    EXPECT_EQ(bytesOf(file), "old");
    EXPECT_EQ(bytesOf(victim), "untouched");
    EXPECT_EQ(entriesOf(temporary.path()),
              (std::set<fs::path>{file, victim, planted, first, second}));
}

TEST(AtomicFileTest, AScratchFileThatCannotBeWrittenWholeLeavesNothing) {
    const TemporaryFolder temporary;
    const auto file = temporary.write("Quillet.conf", "old");
    std::error_code error;
    {
        // With 512 bytes allowed and 4096 asked for, the write fails part way, after the file has
        // been made. The block ends the life of the limit before the next call and the checks.
        const test::FileSizeLimit limit(512);
        EXPECT_EQ(AtomicFile::scratch(file, std::string(4096, 'x'), error), fs::path());
    }
    // The error is set inside the block and read here; the empty path alone would not tell why the
    // call failed.
    EXPECT_EQ(error, std::error_code(EFBIG, std::generic_category()));
    EXPECT_EQ(AtomicFile::scratch(temporary.path() / "none" / "Quillet.conf", "x", error),
              fs::path());
    EXPECT_EQ(error, std::make_error_code(std::errc::no_such_file_or_directory));
    EXPECT_EQ(entriesOf(temporary.path()), std::set<fs::path>{file});
}

TEST(AtomicFileTest, RefusesWhatIsNotARegularFileAndLeavesItInPlace) {
    struct Case {
        const char* description;
        NotAFile thing;
        std::error_code expected;
    };
    // A link is judged by what it leads to: one to a folder gives the same error as the folder,
    // one to a pipe the same as the pipe. A link to nothing has an error of its own here, whereas
    // create reports file_exists for it.
    const std::array cases = {
        Case{"a folder", NotAFile::folder, std::make_error_code(std::errc::is_a_directory)},
        Case{"a pipe", NotAFile::pipe, make_error_code(FileProblem::notRegular)},
        Case{"a socket", NotAFile::socket, make_error_code(FileProblem::notRegular)},
        Case{"a link to a pipe", NotAFile::linkToPipe, make_error_code(FileProblem::notRegular)},
        Case{"a link to a folder", NotAFile::linkToFolder,
             std::make_error_code(std::errc::is_a_directory)},
        Case{"a link to nothing", NotAFile::linkToNothing,
             make_error_code(FileProblem::danglingLink)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const TemporaryFolder temporary;
        const auto file = temporary.path() / "library.txt";
        test::put(c.thing, file);
        // Asks about the entry itself without following it, so a link that had been replaced by a
        // regular file would be noticed.
        const auto typeBefore = fs::symlink_status(file).type();
        const auto entriesBefore = entriesOf(temporary.path());

        EXPECT_EQ(AtomicFile::write(file, "new"), c.expected);

        EXPECT_EQ(fs::symlink_status(file).type(), typeBefore);
        EXPECT_EQ(entriesOf(temporary.path()), entriesBefore);
    }
}

} // namespace
} // namespace quillet
