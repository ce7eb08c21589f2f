/*
 * Checks where resources are looked for: in the user's folder, in the system's data folders and,
 * for a program that runs from its build tree, in a Resources folder near the executable. The rule
 * tests hand variables and paths to static functions as plain values, so their results do not
 * depend on the machine. The last two ask forProcess about the real process, and for that they
 * change the working directory or environment variables while they run.
 */
#include "core/platform/ResourceFolders.h"

#include "support/ChangedVariable.h"
#include "support/TemporaryFolder.h"

#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace quillet {
namespace {

using Paths = std::vector<std::filesystem::path>;

// An empty optional means the variable is unset, which is a case apart from one set to an empty
// text. The expected folders stand in search order, the user's first.
struct XdgCase {
    const char* name;
    std::optional<std::string> dataHome;
    std::optional<std::string> dataDirs;
    std::optional<std::string> home;
    Paths expected;
};

TEST(ResourceFoldersTest, ApplicationFoldersFollowTheXdgRules) {
    // Each usable base folder gets Quillet appended. "rel:/opt/a::" splits at the colons into rel,
    // /opt/a and empty entries, of which only the absolute one counts; since one is left, the two
    // /usr defaults do not step in.
    const std::vector<XdgCase> cases = {
        {"defaults",
         std::nullopt,
         std::nullopt,
         "/home/ada",
         {"/home/ada/.local/share/Quillet", "/usr/local/share/Quillet", "/usr/share/Quillet"}},
        {"both set",
         "/data",
         "/opt/a:/opt/b",
         "/home/ada",
         {"/data/Quillet", "/opt/a/Quillet", "/opt/b/Quillet"}},
        {"empty values",
         "",
         "",
         "/home/ada",
         {"/home/ada/.local/share/Quillet", "/usr/local/share/Quillet", "/usr/share/Quillet"}},
        {"relative values are ignored",
         "data",
         "rel:/opt/a::",
         "/home/ada",
         {"/home/ada/.local/share/Quillet", "/opt/a/Quillet"}},
        {"no home", std::nullopt, "/opt/a", std::nullopt, {"/opt/a/Quillet"}},
        // The same rule as the program folder's: a home that is not absolute gives no folder.
        {"relative home",
         std::nullopt,
         std::nullopt,
         "home/ada",
         {"/usr/local/share/Quillet", "/usr/share/Quillet"}},
        {"empty home", "", "/opt/a", "", {"/opt/a/Quillet"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResourceFolders::applicationFoldersFor(c.dataHome, c.dataDirs, c.home),
                  c.expected);
    }
}

TEST(ResourceFoldersTest, ProgramFolderFollowsTheDataHomeOrFallsBackToHome) {
    struct Case {
        const char* dataHome;
        const char* home;
        const char* expected;
    };
    // An absolute data home wins, even where no home is known. Otherwise .local/share below an
    // absolute home is taken, and with neither the path is empty.
    static constexpr std::array cases = {
        Case{"/data", "/home/ada", "/data/Quillet"},
        Case{nullptr, "/home/ada", "/home/ada/.local/share/Quillet"},
        Case{"", "/home/ada", "/home/ada/.local/share/Quillet"},
        Case{"relative/data", "/home/ada", "/home/ada/.local/share/Quillet"},
        Case{"/data", nullptr, "/data/Quillet"},
        Case{nullptr, nullptr, ""},
        Case{"", "", ""},
        Case{nullptr, "relative/home", ""},
    };
    // Null must become an empty optional here, because building a std::string from a null pointer
    // is undefined.
    const auto optional = [](const char* value) {
        return value == nullptr ? std::nullopt : std::optional<std::string>(value);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("dataHome ") + (c.dataHome ? c.dataHome : "unset") + ", home " +
                     (c.home ? c.home : "unset"));
        EXPECT_EQ(ResourceFolders::userFolderFor(optional(c.dataHome), optional(c.home)),
                  std::filesystem::path(c.expected));
    }
}

TEST(ResourceFoldersTest, SearchOrderEndsWithTheBuildTreesFolderWhereThereIsOne) {
    // The extra parentheses keep the commas within the braces from splitting the macro's
    // arguments. An empty build tree folder, as in the second case, adds no entry to the order.
    EXPECT_EQ((ResourceFolders{{"/data/Quillet"}, "/work/build/src/Resources", {}}.searchOrder()),
              (Paths{"/data/Quillet", "/work/build/src/Resources"}));
    EXPECT_EQ((ResourceFolders{{"/data/Quillet", "/usr/share/Quillet"}, {}, {}}.searchOrder()),
              (Paths{"/data/Quillet", "/usr/share/Quillet"}));
}

TEST(ResourceFoldersTest, OnlyAnExecutableInTheBuildTreeLooksBesideItself) {
    struct Case {
        const char* executableDirectory;
        const char* buildTree;
        const char* expected;
    };
    // The result is the executable's directory with ../Resources appended and not normalised, so
    // build/src/app leads to build/src/Resources. Whole path components are compared:
    // build-release begins with the same letters as build, yet is another folder. A trailing slash
    // or a dot component makes no difference, and an empty path on either side gives none.
    static constexpr std::array cases = {
        Case{"/src/q/build/src/app", "/src/q/build", "/src/q/build/src/app/../Resources"},
        Case{"/src/q/build", "/src/q/build", "/src/q/build/../Resources"},
        Case{"/src/q/build/tools", "/src/q/build/", "/src/q/build/tools/../Resources"},
        Case{"/src/q/build/./tests", "/src/q/build", "/src/q/build/./tests/../Resources"},
        // Installed, or in another tree whose name only begins alike.
        Case{"/usr/bin", "/src/q/build", ""},
        Case{"/src/q/build-release/src/app", "/src/q/build", ""},
        Case{"/src/q", "/src/q/build", ""},
        Case{"/src/q/build/src/app", "", ""},
        Case{"", "/src/q/build", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.executableDirectory) + " in " + c.buildTree);
        EXPECT_EQ(ResourceFolders::buildTreeFolderFor(c.executableDirectory, c.buildTree),
                  std::filesystem::path(c.expected));
    }
}

// Runs in a folder of its own while it lives, as a user who starts the program there.
class ChangedWorkingDirectory {
public:
    // The old folder is saved in the initialiser, before the body changes it. The new folder must
    // exist: current_path throws otherwise, and the destructor then does not run.
    explicit ChangedWorkingDirectory(const std::filesystem::path& folder)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    // The working directory belongs to the whole process, so later tests would inherit the change
    // if it were not undone.
    ~ChangedWorkingDirectory() { std::filesystem::current_path(previous_); }
    // A copy would set the old folder a second time, at a moment when another may be in force.
    ChangedWorkingDirectory(const ChangedWorkingDirectory&) = delete;
    ChangedWorkingDirectory& operator=(const ChangedWorkingDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

TEST(ResourceFoldersTest, TheProcessNeverSearchesItsWorkingDirectory) {
    const test::TemporaryFolder elsewhere;
    // The folder really exists, so a search that tried Resources relative to the working directory
    // would have something to find.
    std::filesystem::create_directories(elsewhere.path() / "Resources");
    // Declared after elsewhere and so destroyed before it: the process leaves the folder before
    // that object goes.
    const ChangedWorkingDirectory inside(elsewhere.path());
    const auto folders = ResourceFolders::forProcess(nullptr);
    for (const auto& folder : folders.searchOrder()) {
        SCOPED_TRACE(folder.string());
        // A path that leads out of the folder begins with "..": from /tmp/x to /usr/share it is
        // ../../usr/share. Both sides are resolved first so that symbolic links cannot distort the
        // comparison, and weakly_canonical also accepts folders that do not exist.
        const auto relative = std::filesystem::weakly_canonical(folder).lexically_relative(
            std::filesystem::weakly_canonical(elsewhere.path()));
        EXPECT_EQ(*relative.begin(), "..");
    }
    // These tests run in their build tree, beside which they look.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(folders.buildTreeFolder, executable.parent_path() / ".." / "Resources");
}

// A session without a usable $HOME (a service, su -, env -i) still has a home in the user
// database, and the user's folder lies there.
TEST(ResourceFoldersTest, WithoutAHomeVariableTheUserFolderIsTheAccountsHome) {
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    // Copied into a path at once, since getpwuid may return static storage that a later call
    // overwrites.
    const auto expected = std::filesystem::path(account->pw_dir) / ".local" / "share" / "Quillet";
    // An absolute XDG_DATA_HOME would win over any home, so it has to be out of the way.
    const test::ChangedVariable noDataHome("XDG_DATA_HOME", nullptr);
    // Null unsets the variable and "" leaves it set but empty; both must lead to the account's
    // home. The cast gives both list elements the same type, without which the loop would not
    // compile.
    for (const char* home : {static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(home == nullptr ? "HOME unset" : "HOME empty");
        const test::ChangedVariable changed("HOME", home);
        const auto folders = ResourceFolders::forProcess(nullptr);
        EXPECT_EQ(folders.userFolder, expected);
        // Asserted because front() on an empty vector is undefined.
        ASSERT_FALSE(folders.applicationFolders.empty());
        EXPECT_EQ(folders.applicationFolders.front(), expected);
    }
}

} // namespace
} // namespace quillet
