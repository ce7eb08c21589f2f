// How every writer of a library file reads it, numbers a new program and rewrites it without
// losing what the user wrote.
#include "programs/LibraryFile.h"

#include "programs/AtomicFile.h"
#include "programs/ProgramLibrary.h"
#include "support/ProgramFixtures.h"
#include "support/TemporaryFolder.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {
namespace {

namespace fs = std::filesystem;
using test::contentWith;
using test::program;
using test::TemporaryFolder;

const ProgramMemory& memory() {
    return ProgramMemory::hp11c();
}

std::vector<CalculatorProgram> numbered(const std::vector<int>& numbers) {
    std::vector<CalculatorProgram> programs;
    for (const int number : numbers) {
        programs.push_back(program(number, "P" + std::to_string(number), 1));
    }
    return programs;
}

std::vector<int> numbersOf(const std::vector<CalculatorProgram>& programs) {
    std::vector<int> numbers;
    for (const auto& program : programs) {
        numbers.push_back(program.number);
    }
    return numbers;
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<fs::path> entriesOf(const fs::path& folder) {
    std::set<fs::path> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        entries.insert(entry.path());
    }
    return entries;
}

// Program 1 stops reading at its bad line; the line after it and the comment are lost on a
// rewrite. Carriage returns, trailing blanks and an umlaut must survive in a backup.
constexpr const char* badLineFile = "HP11C\r\n"
                                    "# Zinsen für Ö, von Hand  \r\n"
                                    "PROGRAM 1\r\n"
                                    "NAME Zins\r\n"
                                    "E0  0000000000000G\r\n"
                                    "E1  00000000000001\r\n"
                                    "END\r\n";

TEST(LibraryFileTest, ANewProgramTakesTheSmallestFreeNumberFromCountPlusOne) {
    struct Case {
        std::vector<int> numbers;
        int expected;
    };
    const std::array cases = {
        Case{{}, 1},
        Case{{1, 2}, 3},
        // Hand-written numbers are never taken again, even when they leave gaps below.
        Case{{1, 3}, 4},
        Case{{3, 4, 7}, 5},
        Case{{9}, 2},
        Case{{2, 2}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.numbers));
        EXPECT_EQ(LibraryFile::nextNumber(numbered(c.numbers)), c.expected);
    }
}

TEST(LibraryFileTest, ReadingGivesRepeatedNumbersFreeOnes) {
    const auto programs = LibraryFile::programsIn("PROGRAM 2\nNAME First\nEND\n"
                                                  "PROGRAM 2\nNAME Second\nEND\n"
                                                  "PROGRAM 5\nNAME Third\nEND\n"
                                                  "PROGRAM 5\nNAME Fourth\nEND\n",
                                                  memory());
    // Count + 1 is 5, which the third program holds, so the repeats get 6 and 7 in turn.
    EXPECT_EQ(numbersOf(programs), (std::vector<int>{2, 6, 5, 7}));
    EXPECT_EQ(programs.at(1).name, "Second");
}

TEST(LibraryFileTest, ReadingRefusesTextThatIsNotWellFormedUTF8) {
    struct Case {
        const char* description;
        std::string_view name;
        bool read;
    };
    static constexpr std::array cases = {
        Case{"ASCII", "Loan", true},
        Case{"two, three and four bytes", "\xC3\xB6\xE2\x82\xAC\xF0\x9F\x98\x80", true},
        Case{"the last code point", "\xF4\x8F\xBF\xBF", true},
        Case{"Latin-1",
             "Gr\xF6\xDF"
             "e",
             false},
        Case{"an overlong slash", "\xC0\xAF", false},
        Case{"an overlong three-byte form", "\xE0\x80\xAF", false},
        Case{"a surrogate", "\xED\xA0\x80", false},
        Case{"above U+10FFFF", "\xF4\x90\x80\x80", false},
        Case{"a lone continuation byte", "\x80", false},
        Case{"a sequence cut short by the line end", "\xE2\x82", false},
        Case{"a bad byte inside a sequence", "\xE2\x82\x41", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const std::string text = "PROGRAM 1\nNAME " + std::string(c.name) + "\nEND\n";
        const auto programs = LibraryFile::programsIn(text, memory());
        if (c.read) {
            ASSERT_EQ(programs.size(), 1u);
            EXPECT_EQ(programs[0].name, c.name);
        } else {
            EXPECT_TRUE(programs.empty());
        }
    }
}

TEST(LibraryFileTest, ARewriteThatWouldDropTheUsersWordsKeepsTheOldFileAsBackup) {
    struct Case {
        const char* description;
        // Absent: there is no file.
        std::optional<std::string> file;
        // Empty: no backup before the rewrite.
        std::string_view olderBackup;
        bool backedUp;
    };
    const std::string clean = ProgramLibrary::format({program(1, "Clean", 1)}, memory());
    const std::array cases = {
        Case{"a bad line", badLineFile, "", true},
        Case{"a bad line, replacing an older backup", badLineFile, "older backup\n", true},
        Case{"a comment of the user",
             "HP11C\n# my notes\nPROGRAM 1\nNAME Old\nE0  00000000000007\nEND\n", "", true},
        Case{"a program without END", "PROGRAM 1\nNAME A\nEND\nPROGRAM 2\nNAME B\n", "", true},
        Case{"text that is not UTF-8",
             ProgramLibrary::format({program(1,
                                             "Gr\xF6\xDF"
                                             "e",
                                             1)},
                                    memory()),
             "", true},
        Case{"repeated numbers",
             ProgramLibrary::format({program(1, "A", 1), program(1, "B", 2)}, memory()), "", true},
        Case{"a clean file", clean, "", false},
        Case{"a clean file, beside an older backup", clean, "older backup\n", false},
        Case{"an empty file, beside an older backup", "", "older backup\n", false},
        Case{"no file, beside an older backup", std::nullopt, "older backup\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const TemporaryFolder temporary;
        const auto file = temporary.path() / "HP11CPrograms.txt";
        const auto backup = LibraryFile::backupPath(file);
        if (c.file) {
            temporary.write(file.filename(), *c.file);
        }
        if (!c.olderBackup.empty()) {
            temporary.write(backup.filename(), c.olderBackup);
        }
        const std::vector<CalculatorProgram> programs = {program(1, "New", 2)};

        const auto rewrite = LibraryFile::rewrite(file, c.file, programs, memory());

        ASSERT_FALSE(rewrite.error) << rewrite.error.message();
        EXPECT_EQ(bytesOf(file), ProgramLibrary::format(programs, memory()));
        if (c.backedUp) {
            EXPECT_EQ(bytesOf(backup), *c.file);
        } else if (c.olderBackup.empty()) {
            EXPECT_FALSE(fs::exists(backup));
        } else {
            EXPECT_EQ(bytesOf(backup), c.olderBackup);
        }
    }
}

TEST(LibraryFileTest, TheBackupSitsBesideTheFile) {
    EXPECT_EQ(LibraryFile::backupPath("/data/Quillet/HP11CPrograms.txt"),
              fs::path("/data/Quillet/HP11CPrograms.txt.bak"));
}

TEST(LibraryFileTest, AFailedRewriteSaysWhichStepFailedAndLeavesTheFileAsItWas) {
    struct Case {
        const char* description;
        const char* file;
        bool inBackup;
    };
    static constexpr std::array cases = {
        Case{"a folder where the backup goes", badLineFile, true},
        Case{"a folder where the temporary file goes", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const TemporaryFolder temporary;
        const auto file = temporary.write("HP11CPrograms.txt", c.file);
        fs::create_directory(c.inBackup ? LibraryFile::backupPath(file)
                                        : AtomicFile::temporaryPath(file));
        const auto entriesBefore = entriesOf(temporary.path());

        const auto rewrite =
            LibraryFile::rewrite(file, std::string(c.file), {program(1, "New", 2)}, memory());

        EXPECT_TRUE(rewrite.error);
        EXPECT_EQ(rewrite.whileKeepingOldFile, c.inBackup);
        EXPECT_EQ(bytesOf(file), c.file);
        EXPECT_EQ(entriesOf(temporary.path()), entriesBefore);
    }
}

} // namespace
} // namespace quillet
