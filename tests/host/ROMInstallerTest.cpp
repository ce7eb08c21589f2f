// Installing a ROM file: what the check makes of a file, whether the model switches on with it,
// and the write into the user's folder, which refused files never reach and which replaces an
// installed file only when asked to and only if it is a regular file.
#include "host/ROMInstaller.h"

#include "core/files/FileProblem.h"
#include "core/model/CalculatorModel.h"
#include "support/Children.h"
#include "support/FileContents.h"
#include "support/KeyEchoFirmware.h"
#include "support/NutAssembler.h"
#include "support/ReplacedSystemCalls.h"
#include "support/SpecialFiles.h"
#include "support/TemporaryFolder.h"

#include <array>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace quillet::test {
namespace {

// Our firmware, which shows ON's scan code when switched on; one that only ever runs nops, whose
// display never comes on.
const std::string echo = toObjectText(KeyEchoFirmware::image());
// One line of object text, a four-digit address and the word stored there. It passes the check as
// a ROM, which makes it useful below as a second valid file whose bytes differ from echo.
const std::string dark = "0000:000\n";

// One file to check against one model. The problem and switchesOn are separate answers: a firmware
// that stays dark has no problem and is still reported as not switching on.
struct CheckCase {
    const char* what;
    // Makes the file to check and returns its path.
    std::function<std::filesystem::path(const TemporaryFolder&)> make;
    const CalculatorModel& (*model)();
    ROMInstaller::Problem problem;
    bool switchesOn;
};

TEST(ROMInstallerTest, ChecksAFileBeforeAnythingIsWritten) {
    using Problem = ROMInstaller::Problem;
    // Returns a function that writes the bytes once the case has its folder. Just the pointer is
    // captured, so the text must outlive the table; literals and the strings at namespace scope
    // do.
    const auto file = [](const char* bytes) {
        return [bytes](const TemporaryFolder& folder) { return folder.write("in.obj", bytes); };
    };
    const std::vector<CheckCase> cases{
        {"our firmware", file(echo.c_str()), &CalculatorModel::hp15c, Problem::none, true},
        {"with Windows line ends and comments", file("# ours\r\n0000:130\r\n0001:3E0\r\n"),
         &CalculatorModel::hp11c, Problem::none, false},
        {"a firmware that stays dark", file(dark.c_str()), &CalculatorModel::hp12c, Problem::none,
         false},
        {"an empty file", file(""), &CalculatorModel::hp15c, Problem::notROM, false},
        {"comments only", file("# 0000:130\n\n"), &CalculatorModel::hp16c, Problem::notROM, false},
        {"text", file("not a ROM at all\n"), &CalculatorModel::hp11c, Problem::notROM, false},
        {"a ROM for the HP-10C, which takes none", file(echo.c_str()), &CalculatorModel::hp10c,
         Problem::notROM, false},
        {"no file", [](const TemporaryFolder& f) { return f.path() / "none.obj"; },
         &CalculatorModel::hp15c, Problem::missing, false},
        {"a folder",
         [](const TemporaryFolder& f) {
             std::filesystem::create_directory(f.path() / "dir.obj");
             return f.path() / "dir.obj";
         },
         &CalculatorModel::hp15c, Problem::notRegular, false},
        // A pipe with no writer would block a plain read for ever.
        {"a pipe",
         [](const TemporaryFolder& f) {
             // The file type has to be looked at before the contents are read, or this case would
             // hang the test instead of failing it.
             const auto pipe = f.path() / "pipe.obj";
             makePipe(pipe);
             return pipe;
         },
         &CalculatorModel::hp15c, Problem::notRegular, false},
        {"a link to our firmware",
         [](const TemporaryFolder& f) {
             // A link is judged by what it leads to, so a link to a regular file gives the same
             // result as the file itself.
             const auto target = f.write("real.obj", echo);
             std::filesystem::create_symlink(target, f.path() / "link.obj");
             return f.path() / "link.obj";
         },
         &CalculatorModel::hp16c, Problem::none, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, made before the file and kept until the check is over, so no
        // case finds the file of another.
        const TemporaryFolder folder;
        const auto candidate = ROMInstaller::check(c.make(folder), c.model());
        EXPECT_EQ(candidate.problem, c.problem);
        EXPECT_EQ(candidate.switchesOn, c.switchesOn);
        // The image is filled in exactly when there is no problem, so a refused candidate carries
        // nothing that could be installed.
        EXPECT_EQ(candidate.image.empty(), c.problem != Problem::none);
    }
}

// Keeps the file to install and the user's folder in two separate temporary folders. The
// installer's own folder lies two levels down in the latter and is not created here, so the first
// install has to make both levels.
class ROMInstallerWrite : public testing::Test {
protected:
    // Goes through the real check, so the installer gets what it would get in use, including the
    // candidates that check refuses.
    ROMInstaller::Candidate candidate(const std::string& bytes) const {
        return ROMInstaller::check(source.write("in.obj", bytes), CalculatorModel::hp15c());
    }

    TemporaryFolder source;
    TemporaryFolder user;
    // The order of these members matters, as they are initialised in the order of declaration:
    // folder needs user, and installer and installed both need folder.
    const std::filesystem::path folder = user.path() / "data" / "Quillet";
    const ROMInstaller installer{folder};
    const std::filesystem::path installed = folder / "15c.obj";
};

TEST_F(ROMInstallerWrite, WritesTheCheckedTextUnderTheModelsROMName) {
    EXPECT_EQ(installer.destination(CalculatorModel::hp11c()), folder / "11c.obj");
    EXPECT_FALSE(installer.isInstalled(CalculatorModel::hp15c()));
    const auto result = installer.install(candidate(echo), CalculatorModel::hp15c(), false);
    EXPECT_EQ(result.outcome, ROMInstaller::Outcome::installed);
    EXPECT_EQ(result.file, installed);
    // The installed file is the text that was checked, byte for byte, and not a new rendering of
    // the decoded image.
    EXPECT_EQ(bytesOf(installed), echo);
    EXPECT_TRUE(installer.isInstalled(CalculatorModel::hp15c()));
    // Nothing but the file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(ROMInstallerWrite, ReplacesAnInstalledFileOnlyWhenAskedTo) {
    ASSERT_EQ(installer.install(candidate(echo), CalculatorModel::hp15c(), false).outcome,
              ROMInstaller::Outcome::installed);
    // The second file is a valid ROM too, so the flag is the one thing that decides between
    // keeping and replacing. Without it the outcome is alreadyInstalled and the old bytes stay.
    EXPECT_EQ(installer.install(candidate(dark), CalculatorModel::hp15c(), false).outcome,
              ROMInstaller::Outcome::alreadyInstalled);
    EXPECT_EQ(bytesOf(installed), echo);
    EXPECT_EQ(installer.install(candidate(dark), CalculatorModel::hp15c(), true).outcome,
              ROMInstaller::Outcome::installed);
    EXPECT_EQ(bytesOf(installed), dark);
}

TEST_F(ROMInstallerWrite, InstallsThatWereKilledLeaveNothingOnceTheNextIsDone) {
    const auto checked = candidate(echo);
    constexpr int killed = 4;
    // Each child process has fsync replaced by a version that kills it, which ends the install
    // after it has begun writing and before it can finish. An install that returned normally would
    // end its child with 0, so the statuses of -1 show that all four died on the way.
    const auto statuses = inChildren(killed, [&](int) {
        const ReplacedSystemCalls dying({.fsync = fsyncThatKills});
        static_cast<void>(installer.install(checked, CalculatorModel::hp15c(), false));
        return 0;
    });
    ASSERT_EQ(statuses, std::vector<int>(killed, -1));
    // At least the file of the last one killed is left.
    ASSERT_FALSE(entriesOf(folder).empty());

    // Replacing is not asked for, and the outcome is still installed: what the killed installs
    // left does not stand under the model's ROM name and does not count as an installed file.
    EXPECT_EQ(installer.install(checked, CalculatorModel::hp15c(), false).outcome,
              ROMInstaller::Outcome::installed);

    EXPECT_EQ(bytesOf(installed), echo);
    // The folder holds the finished file and nothing else, so a successful install also clears
    // away what earlier ones left.
    EXPECT_EQ(entriesOf(folder), std::set<std::filesystem::path>{installed});
}

TEST_F(ROMInstallerWrite, ARefusedFileWritesNothingNotEvenTheFolder) {
    for (const char* bytes : {"", "# nothing\n", "words\n"}) {
        SCOPED_TRACE(bytes);
        const auto refused = candidate(bytes);
        ASSERT_NE(refused.problem, ROMInstaller::Problem::none);
        // Replacing is allowed here, so the refusal comes from the candidate's problem and not
        // from a file already in place.
        EXPECT_EQ(installer.install(refused, CalculatorModel::hp15c(), true).outcome,
                  ROMInstaller::Outcome::failed);
        // Looks at the upper of the two missing levels, because creating the folder and then
        // giving up would already leave a trace.
        EXPECT_FALSE(std::filesystem::exists(user.path() / "data"));
    }
}

TEST_F(ROMInstallerWrite, WritesThroughALinkAndNeverOverSomethingElse) {
    std::filesystem::create_directories(folder);
    // The real file lies outside the installer's folder, as when a user keeps such files elsewhere
    // and links to them.
    const auto kept = user.write("dotfiles/15c.obj", dark);
    std::filesystem::create_symlink(kept, installed);
    EXPECT_FALSE(installer.blocked(CalculatorModel::hp15c()));
    EXPECT_EQ(installer.install(candidate(echo), CalculatorModel::hp15c(), true).outcome,
              ROMInstaller::Outcome::installed);
    // The new bytes have to arrive in the file that the link points to. Renaming a finished file
    // over the link's own name would replace the link and leave the old bytes in the user's file.
    EXPECT_TRUE(std::filesystem::is_symlink(installed));
    EXPECT_EQ(bytesOf(kept), echo);

    // Something other than a regular file standing under the ROM's name. The reason is expected
    // twice, from blocked before an install and in the result of the refused install.
    struct Standing {
        const char* what;
        NotAFile thing;
        std::error_code why;
    };
    const std::array others{
        Standing{"a folder", NotAFile::folder, std::make_error_code(std::errc::is_a_directory)},
        Standing{"a pipe", NotAFile::pipe, make_error_code(FileProblem::notRegular)},
        Standing{"a socket", NotAFile::socket, make_error_code(FileProblem::notRegular)},
        Standing{"a link to a pipe", NotAFile::linkToPipe,
                 make_error_code(FileProblem::notRegular)},
        Standing{"a dangling link", NotAFile::linkToNothing,
                 make_error_code(FileProblem::danglingLink)},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.what);
        // Clears the folder for the next thing to stand there. remove_all deletes a link itself
        // and does not follow it.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        put(other.thing, installed);
        // symlink_status doesn't follow links, so a link is recorded as a link, even one that
        // leads nowhere, and its replacement by a file would be noticed.
        const auto before = std::filesystem::symlink_status(installed).type();
        const auto entriesBefore = entriesOf(folder);
        // Anything under the name counts as installed, the dangling link included, although
        // following that link finds no file.
        EXPECT_TRUE(installer.isInstalled(CalculatorModel::hp15c()));
        EXPECT_EQ(installer.blocked(CalculatorModel::hp15c()), other.why);
        EXPECT_EQ(installer.install(candidate(echo), CalculatorModel::hp15c(), false).outcome,
                  ROMInstaller::Outcome::alreadyInstalled);
        // Asking to replace changes the outcome from alreadyInstalled to notRegular: the flag
        // allows a regular file to be replaced and nothing else.
        const auto refused = installer.install(candidate(echo), CalculatorModel::hp15c(), true);
        EXPECT_EQ(refused.outcome, ROMInstaller::Outcome::notRegular);
        EXPECT_EQ(refused.error, other.why);
        EXPECT_EQ(std::filesystem::symlink_status(installed).type(), before);
        // Nothing was made where a link points, and no temporary file is left.
        EXPECT_EQ(entriesOf(folder), entriesBefore);
    }
}

TEST(ROMInstallerTest, WithoutAUserFolderNothingIsWrittenAnywhere) {
    const TemporaryFolder source;
    const auto candidate =
        ROMInstaller::check(source.write("in.obj", echo), CalculatorModel::hp15c());
    const ROMInstaller installer{{}};
    const auto result = installer.install(candidate, CalculatorModel::hp15c(), true);
    EXPECT_EQ(result.outcome, ROMInstaller::Outcome::noFolder);
    EXPECT_FALSE(std::filesystem::exists(result.file));
    // An empty folder joined with the ROM's name gives the plain relative name, which would land
    // in the working directory. This checks that no file was written there.
    EXPECT_FALSE(std::filesystem::exists("15c.obj"));
}

TEST_F(ROMInstallerWrite, AWriteThatCannotHappenIsReportedWithItsReason) {
    // A file where the folder should be.
    user.write("data/Quillet", "in the way");
    const auto result = installer.install(candidate(echo), CalculatorModel::hp15c(), false);
    EXPECT_EQ(result.outcome, ROMInstaller::Outcome::failed);
    // The outcome is the same as for a candidate that was refused, so the error is what tells a
    // failed write apart. The test asks that it is set and not which code it holds.
    EXPECT_TRUE(result.error);
    EXPECT_EQ(bytesOf(user.path() / "data" / "Quillet"), "in the way");
}

} // namespace
} // namespace quillet::test
