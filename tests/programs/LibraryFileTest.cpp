// How every writer of a library file reads it, numbers a new program and rewrites it without
// losing what the user wrote.
#include "programs/LibraryFile.h"

#include "core/files/FileLock.h"
#include "core/files/FileProblem.h"
#include "core/files/RegularFile.h"
#include "core/settings/Localization.h"
#include "programs/ProgramLibrary.h"
#include "support/Children.h"
#include "support/FileContents.h"
#include "support/FileSizeLimit.h"
#include "support/ProgramFixtures.h"
#include "support/SpecialFiles.h"
#include "support/TemporaryFolder.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quillet {
namespace {

namespace fs = std::filesystem;
using test::allEntriesOf;
using test::bytesOf;
using test::contentWith;
using test::NotAFile;
using test::program;
using test::TemporaryFolder;

// One model serves all tests here, and the library files are named after it.
const ProgramMemory& memory() {
    return ProgramMemory::hp11c();
}

// The numbers are taken as they stand, repeats included, so that a test can hand over a list that
// reading a file would have renumbered.
std::vector<CalculatorProgram> numbered(const std::vector<int>& numbers) {
    std::vector<CalculatorProgram> programs;
    for (const int number : numbers) {
        programs.push_back(program(number, "P" + std::to_string(number), 1));
    }
    return programs;
}

// Keeps the order of the programs, so one comparison checks both the numbers and their sequence.
std::vector<int> numbersOf(const std::vector<CalculatorProgram>& programs) {
    std::vector<int> numbers;
    for (const auto& program : programs) {
        numbers.push_back(program.number);
    }
    return numbers;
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

// The search starts at the count plus one and goes up to the first number not in use. For 3, 4 and
// 7 it starts at 4, which is taken, and ends at 5. For 9 alone it starts at 2, which is free.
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
    // A repeat loses just its number; its name and its place in the file stay.
    EXPECT_EQ(programs.at(1).name, "Second");
}

// Bytes that begin a valid sequence but do not finish it become one replacement character
// together; a byte that cannot begin or continue a sequence becomes one of its own. So E2 82
// before a line end gives one, while E0 80 AF gives three, because 80 may not follow E0.
TEST(LibraryFileTest, ReadingTurnsWhatIsNotUTF8IntoReplacementCharacters) {
    struct Case {
        const char* description;
        std::string_view name;
        std::string_view read;
    };
    static constexpr std::array cases = {
        Case{"ASCII", "Loan", "Loan"},
        Case{"two, three and four bytes", "\xC3\xB6\xE2\x82\xAC\xF0\x9F\x98\x80",
             "\xC3\xB6\xE2\x82\xAC\xF0\x9F\x98\x80"},
        Case{"the last code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        Case{"Latin-1",
             "Gr\xF6\xDF"
             "e",
             "Gr\uFFFD\uFFFDe"},
        Case{"an overlong slash", "\xC0\xAF", "\uFFFD\uFFFD"},
        Case{"an overlong three-byte form", "\xE0\x80\xAF", "\uFFFD\uFFFD\uFFFD"},
        Case{"a surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        Case{"above U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        Case{"a lone continuation byte", "a\x80z", "a\uFFFDz"},
        // A sequence cut short is one replacement, and the byte that cut it is read as itself.
        Case{"a sequence cut short by the line end", "x\xE2\x82", "x\uFFFD"},
        Case{"a bad byte inside a sequence", "\xE2\x82\x41",
             "\uFFFD"
             "A"},
        Case{"a four-byte sequence cut after three", "\xF0\x9F\x98 ok", "\uFFFD ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        // The line end directly after the name matters: a sequence cut short there must not
        // swallow it, or the register line would become part of the name.
        const std::string text = "PROGRAM 1\nNAME " + std::string(c.name) +
                                 "\nE0  00000000000007\nEND\nPROGRAM 2\nNAME After\nEND\n";
        const auto programs = LibraryFile::programsIn(text, memory());
        ASSERT_EQ(programs.size(), 2u);
        EXPECT_EQ(programs[0].name, c.read);
        // Digits are counted from the right end of the written number, so the 7 that closes the
        // line is digit 0.
        EXPECT_EQ(programs[0].content.digits(0xE0)[0], 7);
        EXPECT_FALSE(programs[0].error);
        // The second program shows that reading found its way again after the bad bytes.
        EXPECT_EQ(programs[1].name, "After");
    }
}

TEST(LibraryFileTest, ARewriteThatWouldDropTheUsersWordsKeepsTheOldFileAsBackup) {
    struct Case {
        const char* description;
        // Absent: there is no file.
        std::optional<std::string> file;
        // Empty: no backup before the rewrite.
        std::string_view olderBackup;
        // True where reading the old text and writing it out again would not give back all that it
        // held.
        bool backedUp;
    };
    // Written by the library's own formatter, so the text holds nothing that a rewrite could lose.
    const std::string clean = ProgramLibrary::format({program(1, "Clean", 1)}, memory());
    const std::array cases = {
        Case{"a bad line", badLineFile, "", true},
        Case{"a bad line, beside an older backup", badLineFile, "older backup\n", true},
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
        // A folder of its own for each case, so that no backup of one case can be taken for that
        // of the next.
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

        // The old text is passed in as the caller read it, and the absent optional says that there
        // was no file, which differs from an empty one.
        const auto rewrite = LibraryFile::rewrite(file, c.file, programs, memory());

        ASSERT_FALSE(rewrite.error) << rewrite.error.message();
        // The file holds the given programs and nothing else: a rewrite replaces the old list and
        // does not merge with it.
        EXPECT_EQ(bytesOf(file), ProgramLibrary::format(programs, memory()));
        if (c.backedUp) {
            EXPECT_EQ(bytesOf(backup), *c.file);
            if (!c.olderBackup.empty()) {
                // The backup that was there before has moved on by one generation instead of being
                // overwritten.
                EXPECT_EQ(bytesOf(LibraryFile::backupPath(file, 1)), c.olderBackup);
            }
        } else if (c.olderBackup.empty()) {
            EXPECT_FALSE(fs::exists(backup));
        } else {
            // Where nothing would be lost, the older backup must not move either, or clean saves
            // would push out backups that matter.
            EXPECT_EQ(bytesOf(backup), c.olderBackup);
        }
    }
}

// Switching the interface language rewrites the comment lines in the new one: the other
// language's lines are Quillet's own, not the user's, and are kept in no backup.
TEST(LibraryFileTest, TheCommentLinesOfEitherLanguageAreRewrittenWithoutBackup) {
    struct Case {
        const char* description;
        Language writtenIn;
        Language rewrittenIn;
        // A line of the user's after the comment lines.
        std::string_view userLine;
        bool backedUp;
    };
    static constexpr std::array cases = {
        Case{"written in German, rewritten in English", Language::german, Language::english, "",
             false},
        Case{"written in English, rewritten in German", Language::english, Language::german, "",
             false},
        Case{"written in English, rewritten in English", Language::english, Language::english, "",
             false},
        Case{"written in German with a comment of the user's, rewritten in English",
             Language::german, Language::english, "# mine\n", true},
        Case{"written in English with a comment of the user's, rewritten in German",
             Language::english, Language::german, "# mine\n", true},
    };
    // The language is shared by the whole process. Putting it back in a destructor also covers the
    // case where a failed ASSERT leaves the test early.
    const struct LanguageKept {
        Language before = Localization::shared().language();
        ~LanguageKept() { Localization::shared().setLanguage(before); }
    } kept;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const TemporaryFolder temporary;
        const auto file = temporary.path() / "HP11CPrograms.txt";
        std::string old = ProgramLibrary::format({program(1, "Old", 1)}, memory(), c.writtenIn);
        // The user's line follows the last END, outside any program, and is found there too. In
        // the other cases this adds nothing.
        old += c.userLine;
        temporary.write(file.filename(), old);
        // Must come before the update, which takes no language of its own and writes in the shared
        // one.
        Localization::shared().setLanguage(c.rewrittenIn);

        const auto update = LibraryFile::update(file, memory(), [](auto& programs) {
            programs.push_back(program(2, "New", 2));
            return true;
        });

        ASSERT_FALSE(update.rewrite.error) << update.rewrite.error.message();
        // Program 1 comes from the old file and program 2 from the callback; the comment lines
        // must appear in the new language alone, not in both.
        EXPECT_EQ(bytesOf(file),
                  ProgramLibrary::format({program(1, "Old", 1), program(2, "New", 2)}, memory(),
                                         c.rewrittenIn));
        EXPECT_EQ(fs::exists(LibraryFile::backupPath(file)), c.backedUp);
    }
}

// Seven edits go in and five backups remain. The newest, edit 7, has the plain backup name, edits
// 6 to 3 follow as generations 1 to 4, and edits 1 and 2 are gone.
TEST(LibraryFileTest, FiveGenerationsOfBackupsAreKeptTheOldestDropped) {
    const TemporaryFolder temporary;
    const auto file = temporary.path() / "HP11CPrograms.txt";
    // Each hand edit is lost by the next rewrite, so each one goes to a backup.
    std::vector<std::string> edits;
    for (int edit = 1; edit <= 7; ++edit) {
        edits.push_back("# edit " + std::to_string(edit) + "\nPROGRAM 1\nNAME E\nEND\n");
        // Writes over what the last rewrite left, as a user with an editor would.
        temporary.write(file.filename(), edits.back());
        const auto rewrite =
            LibraryFile::rewrite(file, edits.back(), {program(1, "New", 2)}, memory());
        ASSERT_FALSE(rewrite.error) << rewrite.error.message();
    }
    // The same bytes again are not kept a second time.
    temporary.write(file.filename(), edits.back());
    // If edit 7 were kept again, it would fill two generations and push edit 3 out for nothing.
    ASSERT_FALSE(LibraryFile::rewrite(file, edits.back(), {program(1, "New", 2)}, memory()).error);

    for (int generation = 0; generation < LibraryFile::backupGenerations; ++generation) {
        SCOPED_TRACE(generation);
        // The list runs from old to new and the generations from new to old: generation 0 is the
        // edit at index 6, generation 4 the one at index 2.
        EXPECT_EQ(bytesOf(LibraryFile::backupPath(file, generation)),
                  edits.at(edits.size() - 1 - static_cast<std::size_t>(generation)));
    }
    // The generations count from 0, so the number of them is itself the first one that must not
    // exist.
    EXPECT_FALSE(fs::exists(LibraryFile::backupPath(file, LibraryFile::backupGenerations)));
}

// Generation 0 has no number in its name, and later ones add theirs to it. The folder named here
// need not exist.
TEST(LibraryFileTest, TheBackupsAndTheLockSitBesideTheFile) {
    struct Case {
        fs::path path;
        fs::path expected;
    };
    const std::array cases = {
        Case{LibraryFile::backupPath("/data/Quillet/HP11CPrograms.txt"),
             "/data/Quillet/HP11CPrograms.txt.bak"},
        Case{LibraryFile::backupPath("/data/Quillet/HP11CPrograms.txt", 1),
             "/data/Quillet/HP11CPrograms.txt.bak.1"},
        Case{LibraryFile::backupPath("/data/Quillet/HP11CPrograms.txt", 4),
             "/data/Quillet/HP11CPrograms.txt.bak.4"},
        // Hidden: not clutter in a folder users edit in.
        Case{LibraryFile::lockPath("/data/Quillet/HP11CPrograms.txt"),
             "/data/Quillet/.HP11CPrograms.txt.lock"},
        Case{LibraryFile::olderLockPath("/data/Quillet/HP11CPrograms.txt"),
             "/data/Quillet/HP11CPrograms.txt.lock"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.path, c.expected);
    }
}

TEST(LibraryFileTest, AFileOfAnyLegalNameIsSavedWithItsLockAndBackups) {
    // Up to the longest name a folder takes, where neither a temporary name nor the lock's nor
    // a backup's can simply add to the file's name.
    for (const std::size_t length : {200, 241, 242, 249, 250, 251, 255}) {
        // With a limit of 255, the lengths sit on both sides of what still fits. The lock adds six
        // characters, so it fits at 249 and not at 250. The plain backup adds four and still fits
        // at 251, while a numbered one adds six and does not.
        SCOPED_TRACE(length);
        const TemporaryFolder temporary;
        // The ending takes four of the characters, so the whole name has the length under test.
        const auto file = temporary.write(std::string(length - 4, 'L') + ".txt", badLineFile);
        const auto save = [&](const char* name) {
            return LibraryFile::update(file, memory(), [&](auto& programs) {
                // The number is chosen from the list the callback is given, which is the file as
                // read for this very update.
                programs.push_back(program(LibraryFile::nextNumber(programs), name, 1));
                return true;
            });
        };

        const auto first = save("First");
        ASSERT_FALSE(first.rewrite.error) << first.rewrite.error.message();
        // Adding a comment by hand gives the second save something to back up; without it the file
        // would be as the first save wrote it and no second generation would arise.
        const std::string edited = bytesOf(file) + "# an edit\n";
        temporary.write(file.filename(), edited);
        const auto second = save("Second");
        ASSERT_FALSE(second.rewrite.error) << second.rewrite.error.message();

        // Program 1 survives its bad line with its number, so the two saves take 2 and 3.
        EXPECT_EQ(numbersOf(LibraryFile::programsIn(bytesOf(file), memory())),
                  (std::vector<int>{1, 2, 3}));
        // The two backups are compared by their contents, which shows that shortened names for
        // different generations have not fallen together.
        EXPECT_EQ(bytesOf(LibraryFile::backupPath(file)), edited);
        EXPECT_EQ(bytesOf(LibraryFile::backupPath(file, 1)), badLineFile);
        EXPECT_TRUE(fs::is_regular_file(LibraryFile::lockPath(file)));
        EXPECT_TRUE(LibraryFile::lockPath(file).filename().string().starts_with("."));
        // The whole folder is compared, so a temporary file left behind by either save would show.
        EXPECT_EQ(
            allEntriesOf(temporary.path()),
            (std::set<fs::path>{file, LibraryFile::lockPath(file), LibraryFile::backupPath(file),
                                LibraryFile::backupPath(file, 1)}));
    }
}

TEST(LibraryFileTest, AFailedRewriteSaysWhichStepFailedAndLeavesTheFileAsItWas) {
    struct Case {
        const char* description;
        const char* file;
        // Where a folder stands in the way.
        int backupGeneration;
        // Tells a failure to put the old text aside from a failure to write the new one, so that
        // the user can be told which it was.
        bool whileKeepingOldFile;
    };
    static constexpr std::array cases = {
        Case{"a folder where the backup goes", badLineFile, 0, true},
        Case{"a folder where an older backup goes", badLineFile, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const TemporaryFolder temporary;
        const auto file = temporary.write("HP11CPrograms.txt", c.file);
        // Generation 1 exists in both cases, so there is a backup that would have to move before
        // the new one could take its place.
        temporary.write(LibraryFile::backupPath(file, 1).filename(), "older backup");
        // With the folder at generation 2, the backup in generation 1 has nowhere to go. With it
        // at generation 0, the place of the new backup itself is blocked.
        fs::create_directory(LibraryFile::backupPath(file, c.backupGeneration));
        const auto entriesBefore = allEntriesOf(temporary.path());

        const auto rewrite =
            LibraryFile::rewrite(file, std::string(c.file), {program(1, "New", 2)}, memory());

        EXPECT_TRUE(rewrite.error);
        EXPECT_EQ(rewrite.whileKeepingOldFile, c.whileKeepingOldFile);
        // The path reported is the one where the folder stands, not the library file, since that
        // is what the user has to clear away.
        EXPECT_EQ(rewrite.file, LibraryFile::backupPath(file, c.backupGeneration));
        EXPECT_EQ(bytesOf(file), c.file);
        // A chain of backups that moved halfway before the failure would show here or in the list
        // of entries below.
        EXPECT_EQ(bytesOf(LibraryFile::backupPath(file, 1)), "older backup");
        EXPECT_EQ(allEntriesOf(temporary.path()), entriesBefore);
    }
}

TEST(LibraryFileTest, AnUpdateThatCannotBeWrittenReportsItAndChangesNothing) {
    const TemporaryFolder temporary;
    // The old text is the formatter's own, so no backup is due and the write of the library itself
    // is what hits the limit.
    const std::string old = ProgramLibrary::format({program(1, "Old", 1)}, memory());
    const auto file = temporary.write("HP11CPrograms.txt", old);
    // Taken once, so that the lock file is there before the limit.
    ASSERT_FALSE(LibraryFile::update(file, memory(), [](auto&) { return false; }).rewrite.error);
    const auto entriesBefore = allEntriesOf(temporary.path());

    // Declared outside the block so that the result outlives the limit, which ends with the block
    // and must not touch the checks after it.
    LibraryFile::Update update;
    {
        // Ten bytes above the old size leave room for the old text but not for a second program
        // with its long name.
        const test::FileSizeLimit limit(old.size() + 10);
        update = LibraryFile::update(file, memory(), [](std::vector<CalculatorProgram>& programs) {
            programs.push_back(program(2, "A name long enough to need more room", 2));
            return true;
        });
    }

    EXPECT_EQ(update.rewrite.error, std::make_error_code(std::errc::file_too_large));
    EXPECT_EQ(update.rewrite.file, file);
    EXPECT_FALSE(update.written);
    EXPECT_EQ(bytesOf(file), old);
    // What was written before the limit struck must be gone again, along with any temporary name
    // it had.
    EXPECT_EQ(allEntriesOf(temporary.path()), entriesBefore);
}

TEST(LibraryFileTest, AWriteProtectedFileIsNeitherRewrittenNorBackedUp) {
    const TemporaryFolder temporary;
    const auto file = temporary.write("HP11CPrograms.txt", badLineFile);
    // The folder stays writable, and on POSIX systems that is enough to put another file in the
    // place of this one. The protection holds just because the update looks at the file's own
    // permissions.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto entriesBefore = allEntriesOf(temporary.path());

    const auto update = LibraryFile::update(file, memory(), [](auto& programs) {
        programs.push_back(program(2, "New", 2));
        return true;
    });

    EXPECT_EQ(update.rewrite.error, FileProblem::writeProtected);
    EXPECT_EQ(update.rewrite.file, file);
    EXPECT_FALSE(update.written);
    // The bad line would call for a backup in any other update, so this also shows that the check
    // comes before the old text is put aside.
    EXPECT_EQ(bytesOf(file), badLineFile);
    auto expected = entriesBefore;
    // The lock file is the one thing that may appear, as the lock is taken before the update finds
    // the file protected.
    expected.insert(LibraryFile::lockPath(file));
    EXPECT_EQ(allEntriesOf(temporary.path()), expected);
}

TEST(LibraryFileTest, AnUpdateChangesTheFileAsItIsNowAndReportsWhatItWrote) {
    const TemporaryFolder temporary;
    const auto file = temporary.path() / "HP11CPrograms.txt";
    temporary.write(file.filename(),
                    ProgramLibrary::format({program(1, "Another writer's", 1)}, memory()));

    std::vector<CalculatorProgram> seen;
    const auto update = LibraryFile::update(file, memory(), [&](auto& programs) {
        // A copy taken before the new program is added, to show what the callback was given: the
        // other writer's program, though this caller never read the file.
        seen = programs;
        programs.push_back(program(LibraryFile::nextNumber(programs), "Mine", 2));
        return true;
    });

    ASSERT_FALSE(update.rewrite.error);
    EXPECT_TRUE(update.written);
    EXPECT_EQ(numbersOf(seen), std::vector<int>{1});
    // The list handed back equals what a fresh reading gives, so a caller can go on with it and
    // need not open the file again.
    EXPECT_EQ(update.programs, LibraryFile::programsIn(bytesOf(file), memory()));
    EXPECT_EQ(numbersOf(update.programs), (std::vector<int>{1, 2}));
    EXPECT_TRUE(fs::is_regular_file(LibraryFile::lockPath(file)));
}

// Opening a pipe for reading can wait without end for a writer, so what stands at the path has to
// be recognised without such a wait.
TEST(LibraryFileTest, AnUpdateLeavesAloneWhatItCannotRead) {
    struct Case {
        const char* description;
        NotAFile thing;
        // Where it stands: the library file or its lock file.
        bool asLock;
        std::error_code expected;
    };
    const std::array cases = {
        Case{"a folder", NotAFile::folder, false, std::make_error_code(std::errc::is_a_directory)},
        Case{"a pipe", NotAFile::pipe, false, make_error_code(FileProblem::notRegular)},
        Case{"a link to a pipe", NotAFile::linkToPipe, false,
             make_error_code(FileProblem::notRegular)},
        Case{"a link to nothing", NotAFile::linkToNothing, false,
             make_error_code(FileProblem::danglingLink)},
        Case{"a pipe as the lock file", NotAFile::pipe, true,
             make_error_code(FileProblem::notRegular)},
        Case{"a link as the lock file", NotAFile::linkToNothing, true,
             std::make_error_code(std::errc::too_many_symbolic_link_levels)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const TemporaryFolder temporary;
        const auto file = temporary.path() / "HP11CPrograms.txt";
        if (c.asLock) {
            // The library itself can be read in these cases, so the error can come from the lock
            // file alone.
            temporary.write(file.filename(), badLineFile);
            test::put(c.thing, LibraryFile::lockPath(file));
        } else {
            test::put(c.thing, file);
        }
        const auto entriesBefore = allEntriesOf(temporary.path());
        bool changed = false;

        const auto update = LibraryFile::update(file, memory(), [&](auto&) {
            changed = true;
            return true;
        });

        EXPECT_EQ(update.rewrite.error, c.expected);
        // The report names the thing that stands in the way, which may be the lock file and not
        // the library.
        EXPECT_EQ(update.rewrite.file, c.asLock ? LibraryFile::lockPath(file) : file);
        EXPECT_FALSE(changed);
        // No lock file is left either where the library path holds something other than a file.
        // This differs from a regular file that proves too large, beside which the lock file does
        // appear.
        EXPECT_EQ(allEntriesOf(temporary.path()), entriesBefore);
    }
}

TEST(LibraryFileTest, ALibraryThatCannotBeReadIsNeverReplacedByTheNewProgramsAlone) {
    const TemporaryFolder temporary;
    const auto file = temporary.write("HP11CPrograms.txt",
                                      ProgramLibrary::format({program(1, "Kept", 1)}, memory()));
    // Too large to read, as any file that cannot be read; sparse, so it takes no room.
    fs::resize_file(file, RegularFile::sizeLimit + 1);
    // Shows whether the callback ran. It must not, because it would be given an empty list, and
    // saving that would replace the whole library.
    bool changed = false;

    const auto update = LibraryFile::update(file, memory(), [&](auto& programs) {
        changed = true;
        programs.push_back(program(1, "Alone", 2));
        return true;
    });

    EXPECT_EQ(update.rewrite.error, FileProblem::tooLarge);
    EXPECT_EQ(update.rewrite.file, file);
    EXPECT_FALSE(changed);
    EXPECT_FALSE(update.written);
    // The size still being over the limit shows that the file was neither replaced nor cut down.
    EXPECT_EQ(fs::file_size(file), RegularFile::sizeLimit + 1);
    EXPECT_EQ(allEntriesOf(temporary.path()),
              (std::set<fs::path>{file, LibraryFile::lockPath(file)}));
}

TEST(LibraryFileTest, WritersThroughALinkAndThroughItsFileShutEachOtherOut) {
    struct Case {
        const char* description;
        bool holderThroughLink;
    };
    static constexpr std::array cases = {
        Case{"the link's writer holds the lock", true},
        Case{"the file's writer holds the lock", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const TemporaryFolder temporary;
        // The file lies in another folder than its link. Locks placed beside each path as given
        // would be two different files, and both writers could go ahead at once.
        const auto real = temporary.write("dotfiles/HP11CPrograms.txt",
                                          ProgramLibrary::format({program(1, "Old", 1)}, memory()));
        const auto link = temporary.path() / "HP11CPrograms.txt";
        fs::create_symlink(real, link);
        std::promise<void> holding;
        std::promise<void> release;
        const auto released = release.get_future().share();

        std::thread holder([&] {
            static_cast<void>(LibraryFile::update(c.holderThroughLink ? link : real, memory(),
                                                  [&](auto& programs) {
                                                      // Signalled from inside the callback, which runs
                                                      // while the lock is held.
                                                      holding.set_value();
                                                      // Keeps the callback, and with it the lock, going
                                                      // until the main thread has seen the other writer
                                                      // give up.
                                                      released.wait();
                                                      programs.push_back(program(2, "Holder", 1));
                                                      return true;
                                                  }));
        });
        // Without this wait the second writer might get the lock first, and the test would depend
        // on how the threads happen to run.
        holding.get_future().wait();
        const auto waiter = LibraryFile::update(
            c.holderThroughLink ? real : link, memory(),
            [](auto& programs) {
                programs.push_back(program(3, "Waiter", 1));
                return true;
            },
            std::chrono::milliseconds(200));
        // Comes after the second update has returned; any earlier, that update could still get the
        // lock within its 200 milliseconds. The thread must be joined before the checks, as one
        // still joinable at its destruction ends the process.
        release.set_value();
        holder.join();

        EXPECT_EQ(waiter.rewrite.error, FileProblem::locked);
        // Program 2 of the holder is there and program 3 is not, so the writer that gave up left
        // no trace.
        EXPECT_EQ(numbersOf(LibraryFile::programsIn(bytesOf(real), memory())),
                  (std::vector<int>{1, 2}));
        // The holder may have written through the link. The file behind it must be the one that
        // changes, with the link still in place.
        EXPECT_TRUE(fs::is_symlink(link));
    }
}

TEST(LibraryFileTest, AnUpdateWaitsForTheLockAndGivesUpWithAReason) {
    const TemporaryFolder temporary;
    const auto file = temporary.path() / "HP11CPrograms.txt";
    // Taken with no waiting time, since nobody else can hold a lock in a folder just made.
    const FileLock held(LibraryFile::lockPath(file), std::chrono::milliseconds(0));
    ASSERT_FALSE(held.error());

    // Another process holds the lock for longer than a save waits.
    const auto gaveUp = test::inChildren(1, [&](int) {
        // A child process reports by its return value, so the conditions are folded into one
        // number, with 0 for all of them met.
        const auto update = LibraryFile::update(
            file, memory(),
            [](auto& programs) {
                programs.push_back(program(1, "Late", 1));
                return true;
            },
            std::chrono::milliseconds(200));
        // What is locked is the library, not its lock file.
        return update.rewrite.error == FileProblem::locked && update.rewrite.file == file &&
                       !fs::exists(file)
                   ? 0
                   : 1;
    });
    EXPECT_EQ(gaveUp, std::vector<int>{0});
}

// During an upgrade a writer of an older version, which locks only the visible name, may still
// run; where that lock file exists, both wait for each other. It is never made.
TEST(LibraryFileTest, AnUpdateAlsoWaitsForTheOlderLockWhileItsFileExists) {
    struct Case {
        const char* description;
        bool olderLockExists;
        bool olderLockHeld;
        bool written;
    };
    static constexpr std::array cases = {
        Case{"no older lock file", false, false, true},
        Case{"an older lock file nobody holds", true, false, true},
        Case{"an older writer holds its lock", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const TemporaryFolder temporary;
        const auto file = temporary.path() / "HP11CPrograms.txt";
        // The lock under the visible name, which stands beside the hidden one that updates take as
        // well.
        const auto olderLock = LibraryFile::olderLockPath(file);
        if (c.olderLockExists) {
            temporary.write(olderLock.filename(), "");
        }
        // Declared after the folder and so destroyed before it: the lock is let go while its file
        // still exists. It stays empty in the cases where nobody holds the older lock.
        std::optional<FileLock> held;
        if (c.olderLockHeld) {
            held.emplace(olderLock, std::chrono::milliseconds(0));
            ASSERT_TRUE(held->held());
        }

        // Where the older lock is free, the update gets no time to wait and must succeed at once;
        // a wait is allowed only where the lock is held and the update is meant to run into its
        // end.
        const auto update = LibraryFile::update(
            file, memory(),
            [](auto& programs) {
                programs.push_back(program(1, "New", 1));
                return true;
            },
            c.olderLockHeld ? std::chrono::milliseconds(100) : LibraryFile::noWait);

        EXPECT_EQ(update.written, c.written);
        EXPECT_EQ(update.rewrite.error,
                  c.written ? std::error_code() : make_error_code(FileProblem::locked));
        EXPECT_EQ(fs::exists(file), c.written);
        // The older lock file must be neither made nor removed: it is there afterwards exactly if
        // it was there before.
        EXPECT_EQ(fs::exists(olderLock), c.olderLockExists);
    }
}

// Six processes with 15 saves each must give 90 programs. If two of them read the same list before
// either wrote, one save would overwrite the other and programs would be missing.
TEST(LibraryFileTest, SavesFromSeveralProcessesAtOnceAreAllKeptUnderNumbersOfTheirOwn) {
    const TemporaryFolder temporary;
    const auto file = temporary.path() / "HP11CPrograms.txt";
    constexpr int writers = 6;
    constexpr int savesEach = 15;

    // Separate processes share nothing but the folder, so the lock file alone has to keep them in
    // turn.
    const auto saved = test::inChildren(writers, [&](int writer) {
        int count = 0;
        for (int save = 0; save < savesEach; ++save) {
            const auto name = "W" + std::to_string(writer) + " S" + std::to_string(save);
            const auto update = LibraryFile::update(file, memory(), [&](auto& programs) {
                // The number is chosen under the lock. Chosen before the update, it could be the
                // same in two processes.
                programs.push_back(program(LibraryFile::nextNumber(programs), name, 1));
                return true;
            });
            // A save that gave up waiting for the others counts as missing, so each process must
            // report all 15.
            count += update.rewrite.error ? 0 : 1;
        }
        return count;
    });

    EXPECT_EQ(saved, std::vector<int>(writers, savesEach));
    const auto programs = LibraryFile::programsIn(bytesOf(file), memory());
    EXPECT_EQ(programs.size(), std::size_t{writers * savesEach});
    // The total alone would not show two programs under one number or one save kept twice, so
    // numbers and names are each counted without repeats.
    const auto distinct = test::distinctIn(programs);
    EXPECT_EQ(distinct.numbers, programs.size());
    EXPECT_EQ(distinct.names, programs.size());
    // Nothing of the writers is left but the file and its lock.
    EXPECT_EQ(allEntriesOf(temporary.path()),
              (std::set<fs::path>{file, LibraryFile::lockPath(file)}));
}

} // namespace
} // namespace quillet
