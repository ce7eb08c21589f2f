/*
 * Checks how the folders searched for resources follow from environment values, the working
 * directory and the place of the executable. The table tests pass the values straight to
 * applicationFoldersFor and userFolderFor, so the environment they run in does not matter. The
 * forProcess tests depend on the real process, and the one for a missing home changes
 * XDG_DATA_HOME and HOME before it calls.
 */
#include "core/ResourceFolders.h"

#include "support/ChangedVariable.h"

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

// An absent optional stands for a variable that is not set, an empty string for one set to
// nothing; both must give the same folders.
struct XdgCase {
    const char* name;
    std::optional<std::string> dataHome;
    std::optional<std::string> dataDirs;
    std::optional<std::string> home;
    Paths expected;
};

TEST(ResourceFoldersTest, ApplicationFoldersFollowTheXdgRules) {
    // The user's folder comes first, then the data folders in their listed order. With relative
    // values, "data" gives way to /home/ada/.local/share, and "rel:/opt/a::" keeps just /opt/a:
    // the relative and the empty entries drop out and the default folders do not come back.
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
    // Plain pointers let the table be constexpr; nullptr stands for a variable that is not set,
    // and an empty expected path for no folder.
    struct Case {
        const char* dataHome;
        const char* home;
        const char* expected;
    };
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
    // Building a std::string from a null pointer is undefined, so nullptr has to become nullopt
    // first.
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

TEST(ResourceFoldersTest, SearchOrderEndsWithWorkingAndExecutableFolders) {
    const ResourceFolders folders{{"/data/Quillet"}, "/work", "/opt/quillet/bin", {}};
    // Paths compare element by element without resolving "..", so the expected value must keep
    // bin/../Resources unshortened.
    EXPECT_EQ(folders.searchOrder(),
              (Paths{"/data/Quillet", "/work/Resources", "/opt/quillet/bin/../Resources"}));
}

TEST(ResourceFoldersTest, ProcessFoldersNameThisExecutable) {
    const auto folders = ResourceFolders::forProcess(nullptr);
    EXPECT_EQ(folders.workingDirectory, std::filesystem::current_path());
    // Looks for a file named core_tests in that folder, so renaming the test program means
    // changing this name too.
    EXPECT_TRUE(std::filesystem::exists(folders.executableDirectory / "core_tests"));
}

// A session without a usable $HOME (a service, su -, env -i) still has a home in the user
// database, and the user's folder lies there.
TEST(ResourceFoldersTest, WithoutAHomeVariableTheUserFolderIsTheAccountsHome) {
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    // getpwuid may return static storage that a later call overwrites, so the path is copied out
    // before forProcess runs.
    const auto expected = std::filesystem::path(account->pw_dir) / ".local" / "share" / "Quillet";
    // An absolute XDG_DATA_HOME would win over any home, so it has to be out of the way in both
    // rounds.
    const test::ChangedVariable noDataHome("XDG_DATA_HOME", nullptr);
    // The cast gives both elements the type const char*; with a bare nullptr the type of the list
    // could not be deduced.
    for (const char* home : {static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(home == nullptr ? "HOME unset" : "HOME empty");
        const test::ChangedVariable changed("HOME", home);
        const auto folders = ResourceFolders::forProcess(nullptr);
        EXPECT_EQ(folders.programFolder, expected);
        // front() on an empty vector is undefined, so an empty list has to end the test here.
        ASSERT_FALSE(folders.applicationFolders.empty());
        EXPECT_EQ(folders.applicationFolders.front(), expected);
    }
}

} // namespace
} // namespace quillet
