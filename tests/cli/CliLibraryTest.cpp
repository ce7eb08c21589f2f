// A library file named on the command line: read as it stands, and a new program added the way
// the store adds one, saying what went wrong when it cannot be.
#include "cli/CliLibrary.h"

#include "core/files/FileProblem.h"
#include "programs/LibraryFile.h"
#include "programs/ProgramLibrary.h"
#include "programs/UserPrograms.h"
#include "support/Children.h"
#include "support/FileContents.h"
#include "support/ProgramFixtures.h"
#include "support/TemporaryFolder.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillet {
namespace {

using test::bytesOf;
using test::contentWith;
using test::TemporaryFolder;

const ProgramMemory& memory() {
    return ProgramMemory::hp11c();
}

// Parses the bytes on disk without going through CliLibrary, so a check of what was appended does
// not lean on the class under test. Numbers come in the order parsing returns the programs.
std::vector<int> numbersOf(const std::filesystem::path& file) {
    std::vector<int> numbers;
    for (const auto& program : ProgramLibrary::parse(bytesOf(file), memory())) {
        numbers.push_back(program.number);
    }
    return numbers;
}

// The path is only named, never written, before the append. Success is a number with an empty
// problem, and with no older content there is nothing to back up, hence no .bak file.
TEST(CliLibraryTest, AppendingCreatesAMissingFileWithProgramOne) {
    TemporaryFolder folder;
    const auto file = folder.path() / "mine.txt";
    const auto appended = CliLibrary::append(file, memory(), "First", contentWith(4));
    EXPECT_EQ(appended, (CliLibrary::Appended{1, {}}));

    std::string problem;
    const auto programs = CliLibrary::read(file, memory(), problem);
    ASSERT_TRUE(programs);
    ASSERT_EQ(programs->size(), 1u);
    EXPECT_EQ((*programs)[0].name, "First");
    EXPECT_EQ((*programs)[0].content.digits(0xE0)[0], 4);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".bak"));
}

// How the number is chosen and when a backup is kept is LibraryFileTest's; here, that appending
// does both.
TEST(CliLibraryTest, AppendingToAHandEditedFileKeepsItAndSkipsItsNumbers) {
    // Numbers 1 and 3 are taken. The new program gets 4, one past the highest, and the gap at 2
    // stays empty. The backup must match the old text byte for byte, the note line included.
    TemporaryFolder folder;
    const std::string edited = "HP11C\n# my notes\n"
                               "PROGRAM 1\nNAME One\nE0  00000000000001\nEND\n"
                               "PROGRAM 3\nNAME Three\nE0  00000000000003\nEND\n";
    const auto file = folder.write("mine.txt", edited);
    EXPECT_EQ(CliLibrary::append(file, memory(), "New", contentWith(5)),
              (CliLibrary::Appended{4, {}}));
    EXPECT_EQ(bytesOf(file.string() + ".bak"), edited);
    EXPECT_EQ(numbersOf(file), (std::vector<int>{1, 3, 4}));
}

TEST(CliLibraryTest, TheFileThatStoodInTheWayIsNamedAndTheLibraryIsLeftAsItWas) {
    struct Case {
        const char* description;
        // The name of the file in the way, beside the library mine.txt.
        const char* name;
        const char* expected;
    };
    // The {} stands for the full path of the thing in the way, known only once the temporary
    // folder exists.
    static constexpr std::array cases = {
        Case{"a folder as the backup", "mine.txt.bak",
             "cannot keep the old file as {}: it is a folder"},
        Case{"a folder as an older backup", "mine.txt.bak.2",
             "cannot keep the old file as {}: it is a folder"},
        Case{"a folder as the lock file", ".mine.txt.lock", "{}: it is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        TemporaryFolder folder;
        const std::string edited = "HP11C\n# my notes\nPROGRAM 1\nNAME Old\nEND\n";
        const auto file = folder.write("mine.txt", edited);
        // A backup numbered 1 is there in every case. In the second case the folder stands at
        // number 2, and the message must name that path and not the first backup's.
        folder.write("mine.txt.bak.1", "older backup");
        const auto inTheWay = (folder.path() / c.name).string();
        std::filesystem::create_directory(inTheWay);
        std::string expected = c.expected;
        // Each expected text needs its {}: without one, find returns npos and replace throws.
        expected.replace(expected.find("{}"), 2, inTheWay);

        const auto appended = CliLibrary::append(file, memory(), "New", contentWith(5));
        EXPECT_FALSE(appended.number);
        EXPECT_EQ(appended.problem, expected);
        // A refused append must leave the library's bytes alone, whichever step was blocked.
        EXPECT_EQ(bytesOf(file), edited);
    }
}

TEST(CliLibraryTest, AFileThatCannotBeReadIsNeitherReadNorReplaced) {
    TemporaryFolder folder;
    const auto missing = folder.path() / "missing.txt";
    std::string problem;
    EXPECT_FALSE(CliLibrary::read(missing, memory(), problem));
    EXPECT_EQ(problem, "there is no such file");

    const auto aFolder = folder.path() / "folder.txt";
    std::filesystem::create_directory(aFolder);
    // Emptied so that the next check sees only what the second read reports.
    problem.clear();
    EXPECT_FALSE(CliLibrary::read(aFolder, memory(), problem));
    EXPECT_EQ(problem, "it is a folder");
    const auto appended = CliLibrary::append(aFolder, memory(), "New", contentWith(1));
    // Appending gives the same reason as reading, and no number. Unlike a missing file, which an
    // append creates, a folder of that name is a failure.
    EXPECT_EQ(appended, (CliLibrary::Appended{std::nullopt, "it is a folder"}));
    EXPECT_TRUE(std::filesystem::is_directory(aFolder));
}

TEST(CliLibraryTest, AWriteProtectedFileIsSaidToBeSo) {
    TemporaryFolder folder;
    const std::string old = "PROGRAM 1\nNAME Old\nEND\n";
    const auto file = folder.write("mine.txt", old);
    // Only the file loses its write permission, not the folder around it. Renaming a new file over
    // it could therefore still work on many systems, so the refusal has to come from the file's
    // own protection.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);

    EXPECT_EQ(CliLibrary::append(file, memory(), "New", contentWith(1)),
              (CliLibrary::Appended{std::nullopt,
                                    std::error_code(FileProblem::writeProtected).message()}));
    EXPECT_EQ(bytesOf(file), old);
}

TEST(CliLibraryTest, ReadsAFileAsTheProgramStoreDoes) {
    TemporaryFolder folder;
    // The file has the name the store uses for this model, so both readers open the same one. F6
    // and DF are not valid UTF-8 here and each becomes one U+FFFD. The literal is split because
    // the following e would otherwise count as a hex digit of the escape. The second PROGRAM 2 is
    // renumbered 3, and the G, no hex digit, does not keep its program from being read.
    const auto file =
        folder.write("HP11CPrograms.txt", "PROGRAM 2\nNAME Gr\xF6\xDF"
                                          "e\nEND\n"
                                          "PROGRAM 2\nNAME Again\nE0  0000000000000G\nEND\n");
    std::string problem;
    const auto programs = CliLibrary::read(file, memory(), problem);
    ASSERT_TRUE(programs);
    EXPECT_EQ(*programs, UserPrograms(folder.path()).programs(memory()));
    ASSERT_EQ(programs->size(), 2u);
    EXPECT_EQ((*programs)[0].name, "Gr\uFFFD\uFFFDe");
    EXPECT_EQ((*programs)[1].number, 3);
}

// The tool and the application take the same lock, so neither loses a save of the other.
TEST(CliLibraryTest, SavesOfTheToolAndTheStoreAtOnceAreAllKept) {
    TemporaryFolder folder;
    UserPrograms store(folder.path());
    const auto file = store.fileFor(memory());
    constexpr int writers = 6;
    constexpr int savesEach = 10;

    // Writers 0, 2 and 4 save through the store, 1, 3 and 5 through the tool, all to one file.
    // Each child makes a store of its own and returns how many of its saves succeeded, so the
    // parent does the checking.
    const auto saved = test::inChildren(writers, [&](int writer) {
        UserPrograms own(folder.path());
        int count = 0;
        for (int save = 0; save < savesEach; ++save) {
            const auto name = "W" + std::to_string(writer) + " S" + std::to_string(save);
            const bool ok =
                writer % 2 == 0
                    ? !own.save(contentWith(1), name, std::nullopt, memory())
                    : CliLibrary::append(file, memory(), name, contentWith(1)).number.has_value();
            count += ok ? 1 : 0;
        }
        return count;
    });

    // Six writers with ten saves each must leave 60 programs. A save overwritten by another would
    // lower the total, and two writers choosing from the same old state would share a number.
    EXPECT_EQ(saved, std::vector<int>(writers, savesEach));
    const auto programs = store.programs(memory());
    EXPECT_EQ(programs.size(), std::size_t{writers * savesEach});
    const auto distinct = test::distinctIn(programs);
    EXPECT_EQ(distinct.numbers, programs.size());
    EXPECT_EQ(distinct.names, programs.size());
}

TEST(CliLibraryTest, FindsTheFirstProgramWithTheNumber) {
    // Both programs have number 2, so the order in the list decides and A wins. A number that no
    // program has gives an empty result.
    const std::vector<CalculatorProgram> programs = {{2, "A", contentWith(1), std::nullopt},
                                                     {2, "B", contentWith(2), std::nullopt}};
    ASSERT_TRUE(CliLibrary::find(programs, 2));
    EXPECT_EQ(CliLibrary::find(programs, 2)->name, "A");
    EXPECT_FALSE(CliLibrary::find(programs, 1));
}

} // namespace
} // namespace quillet
