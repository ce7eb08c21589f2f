// Reading a file from outside: what is there decides, a link is followed, and nothing that is
// not a regular file is ever waited on or read into memory.
#include "core/files/RegularFile.h"

#include "core/files/FileProblem.h"
#include "support/SpecialFiles.h"
#include "support/TemporaryFolder.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace quillet {
namespace {

namespace fs = std::filesystem;
using Status = RegularFile::Status;
using test::NotAFile;

TEST(RegularFileTest, ReadsRegularFilesAndRefusesEverythingElseWithoutWaiting) {
    struct Case {
        const char* description;
        std::optional<NotAFile> thing;
        Status status;
        std::error_code problem;
    };
    const std::array cases = {
        Case{"a regular file", std::nullopt, Status::read, {}},
        Case{"a folder", NotAFile::folder, Status::folder,
             std::make_error_code(std::errc::is_a_directory)},
        Case{"a pipe nobody writes to", NotAFile::pipe, Status::notRegular,
             make_error_code(FileProblem::notRegular)},
        Case{"a socket", NotAFile::socket, Status::notRegular,
             make_error_code(FileProblem::notRegular)},
        Case{"a link to a pipe", NotAFile::linkToPipe, Status::notRegular,
             make_error_code(FileProblem::notRegular)},
        Case{"a link to a folder", NotAFile::linkToFolder, Status::folder,
             std::make_error_code(std::errc::is_a_directory)},
        Case{"a link to nothing", NotAFile::linkToNothing, Status::missing, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const test::TemporaryFolder folder;
        const auto file = folder.path() / "file";
        if (c.thing) {
            test::put(*c.thing, file);
        } else {
            folder.write("file", "bytes");
        }
        const auto read = RegularFile::read(file);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.bytes, c.status == Status::read ? "bytes" : "");
        EXPECT_EQ(read.problem(), c.problem);
    }
}

// Only what is not there reads as missing; a path that cannot lead to a file is not there either.
TEST(RegularFileTest, APathThatLeadsNowhereIsMissing) {
    struct Case {
        const char* description;
        const char* path;
    };
    static constexpr std::array cases = {
        Case{"no such file", "absent"},
        Case{"a file in a folder that is not there", "absent/file"},
        Case{"a regular file taken for a folder", "file/child"},
    };
    const test::TemporaryFolder folder;
    folder.write("file", "bytes");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const auto read = RegularFile::read(folder.path() / c.path);
        EXPECT_EQ(read.status, Status::missing);
        EXPECT_EQ(read.problem(), std::error_code());
    }
}

TEST(RegularFileTest, FollowsLinksToTheirFile) {
    const test::TemporaryFolder folder;
    const auto real = folder.write("dotfiles/real", "linked bytes");
    fs::create_symlink(real, folder.path() / "middle");
    fs::create_symlink(folder.path() / "middle", folder.path() / "file");
    EXPECT_EQ(RegularFile::read(folder.path() / "file").bytes, "linked bytes");
}

// A device that never ends would fill memory if it were read; it is not even opened for long.
TEST(RegularFileTest, RefusesADeviceThatNeverEnds) {
    const test::TemporaryFolder folder;
    fs::create_symlink("/dev/zero", folder.path() / "zero.obj");
    for (const fs::path& file : {fs::path("/dev/zero"), folder.path() / "zero.obj"}) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(RegularFile::read(file).status, Status::notRegular);
    }
}

TEST(RegularFileTest, RefusesAFileAboveTheLimitBeforeReadingIt) {
    const test::TemporaryFolder folder;
    const auto file = folder.write("small", "0123456789");
    // A sparse file as large as the limit allows, and one byte more.
    const auto atLimit = folder.path() / "at-limit";
    const auto aboveLimit = folder.path() / "above-limit";
    std::ofstream(atLimit).close();
    std::ofstream(aboveLimit).close();
    fs::resize_file(atLimit, RegularFile::sizeLimit);
    fs::resize_file(aboveLimit, RegularFile::sizeLimit + 1);

    EXPECT_EQ(RegularFile::read(file, 10).status, Status::read);
    EXPECT_EQ(RegularFile::read(file, 9).status, Status::tooLarge);
    EXPECT_EQ(RegularFile::read(file, 9).problem(), make_error_code(FileProblem::tooLarge));
    std::size_t taken = 0;
    const auto read =
        RegularFile::readInChunks(atLimit, [&](std::string_view chunk) { taken += chunk.size(); });
    EXPECT_EQ(read.status, Status::read);
    EXPECT_EQ(taken, RegularFile::sizeLimit);
    EXPECT_EQ(RegularFile::read(aboveLimit).status, Status::tooLarge);
}

// A log or a download still being written is read as far as the limit and no further, so a
// file that never stops growing can neither fill memory nor keep the read going.
TEST(RegularFileTest, AFileThatGrowsWhileItIsReadIsHeldToTheLimit) {
    const test::TemporaryFolder folder;
    constexpr std::size_t chunk = 65536;
    constexpr std::size_t limit = 4 * chunk;
    const auto file = folder.write("growing", std::string(chunk, 'a'));
    std::ofstream writer(file, std::ios::app | std::ios::binary);
    std::size_t taken = 0;
    int growths = 0;
    const auto read = RegularFile::readInChunks(
        file,
        [&](std::string_view bytes) {
            taken += bytes.size();
            // Ends by itself long after the limit, should the read not stop there.
            if (++growths <= 64) {
                writer << std::string(chunk, 'b') << std::flush;
            }
        },
        limit);
    EXPECT_EQ(read.status, Status::tooLarge);
    EXPECT_LE(taken, limit);
}

TEST(RegularFileTest, ReadsAPartAndSaysWhichFileItCameFrom) {
    struct Case {
        std::size_t offset;
        std::size_t length;
        const char* bytes;
    };
    static constexpr std::array cases = {
        Case{0, 4, "0123"}, Case{3, 4, "3456"}, Case{8, 10, "89"}, Case{12, 3, ""}, Case{5, 0, ""},
    };
    const test::TemporaryFolder folder;
    const auto file = folder.write("file", "0123456789");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + " " + std::to_string(c.length));
        const auto part = RegularFile::readPart(file, c.offset, c.length);
        EXPECT_EQ(part.status, Status::read);
        EXPECT_EQ(part.bytes, c.bytes);
        ASSERT_TRUE(part.identity.has_value());
        EXPECT_EQ(part.identity, FileIdentity::of(file));
    }
    EXPECT_EQ(RegularFile::read(file).identity, FileIdentity::of(file));
    EXPECT_EQ(RegularFile::readPart(file, 0, 4, 9).status, Status::tooLarge);
    EXPECT_EQ(RegularFile::readPart(folder.path() / "missing", 0, 4).identity, std::nullopt);
}

} // namespace
} // namespace quillet
