/*
 * Runs a UserPrograms store against real files in temporary folders and checks reading, saving,
 * deleting, caching, noticing outside edits, failed writes and backups. A typical test puts a
 * library file in place, acts on the store, then compares its programs, its revision and the bytes
 * on disk. What save and remove return converts to true on failure, so success is asserted with
 * ASSERT_FALSE. A second store opened on the same folder shows what really reached the disk,
 * because the first one may answer from its cache. The revision starts at 0 and goes up by one for
 * a write or for an outside change that a check notices.
 */
#include "programs/UserPrograms.h"

#include "programs/LibraryFile.h"
#include "programs/ProgramLibrary.h"
#include "support/FileContents.h"
#include "support/ProgramFixtures.h"
#include "support/SpecialFiles.h"
#include "support/TemporaryFolder.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>
#include <sys/stat.h>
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

// Nearly all tests work on this one layout, whose file is HP11CPrograms.txt, so they can write
// that file by name and reach it through the store.
const ProgramMemory& memory() {
    return ProgramMemory::hp11c();
}

// Keeps the order of the list, so comparing the result checks the sequence of the programs as well
// as their numbers.
std::vector<int> numbersOf(const std::vector<CalculatorProgram>& programs) {
    std::vector<int> numbers;
    for (const auto& program : programs) {
        numbers.push_back(program.number);
    }
    return numbers;
}

std::vector<std::string> namesOf(const std::vector<CalculatorProgram>& programs) {
    std::vector<std::string> names;
    for (const auto& program : programs) {
        names.push_back(program.name);
    }
    return names;
}

// Counts the notifications of a store while it lives.
struct NotificationCounter {
    // Counting starts here: changes made to the store before this point are not included. The
    // callback holds this, so the counter has to stay where it was constructed.
    explicit NotificationCounter(UserPrograms& store)
        : subscription(store.changes().subscribe([this] { ++count; })) {}
    // Declared before subscription, so it is set to 0 before the callback can first run and is
    // still there while the subscription is being destroyed.
    int count = 0;
    Subscription subscription;
};

// Written by hand: programs 1 and 3, no listing, and lower-case keywords.
constexpr std::string_view handWrittenOneAndThree = "HP11C\n"
                                                    "program 1\n"
                                                    "name One\n"
                                                    "E0  00000000000001\n"
                                                    "end\n"
                                                    "PROGRAM 3\n"
                                                    "NAME Three\n"
                                                    "E0  00000000000003\n"
                                                    "END\n";

// Program 1 stops reading at its bad line; the line after it and the comment are lost on a
// rewrite. Carriage returns, trailing blanks and an umlaut must survive in a backup.
constexpr const char* badLineFile = "HP11C\r\n"
                                    "# Zinsen für Ö, von Hand  \r\n"
                                    "PROGRAM 1\r\n"
                                    "NAME Zins\r\n"
                                    "E0  0000000000000G\r\n"
                                    "E1  00000000000001\r\n"
                                    "END\r\n";

// Neither reading nor checking may create the folder; that is left to the first save. A missing
// file that stays missing is no change, so the revision stays 0.
TEST(UserProgramsTest, ReadingWithoutAFolderGivesEmptyListsAndCreatesNothing) {
    const TemporaryFolder temporary;
    UserPrograms store(temporary.path() / "Quillet");
    for (const auto* layout :
         {&ProgramMemory::hp10c(), &ProgramMemory::hp11c(), &ProgramMemory::hp12c(),
          &ProgramMemory::hp15c(), &ProgramMemory::hp16c()}) {
        SCOPED_TRACE(layout->userFile);
        EXPECT_TRUE(store.programs(*layout).empty());
    }
    store.checkForChanges();
    EXPECT_FALSE(fs::exists(temporary.path() / "Quillet"));
    EXPECT_EQ(store.revision(), 0);
}

// The parent folder "share" is missing too, so the save has to create more than one level.
TEST(UserProgramsTest, FirstSaveCreatesTheFolderAndTheFile) {
    const TemporaryFolder temporary;
    const auto folder = temporary.path() / "share" / "Quillet";
    UserPrograms store(folder);
    NotificationCounter notifications(store);

    // No number means a new program; in an empty list it becomes number 1.
    ASSERT_FALSE(store.save(contentWith(7), "Loan", std::nullopt, memory()));

    const std::vector<CalculatorProgram> expected = {program(1, "Loan", 7)};
    const auto file = folder / "HP11CPrograms.txt";
    EXPECT_EQ(store.fileFor(memory()), file);
    EXPECT_EQ(bytesOf(file), ProgramLibrary::format(expected, memory()));
    EXPECT_EQ(store.programs(memory()), expected);
    EXPECT_EQ(store.revision(), 1);
    EXPECT_EQ(notifications.count, 1);
    // The lock file stays beside the library after the save. A leftover temporary file or a
    // needless backup would show up here as an extra entry.
    EXPECT_EQ(allEntriesOf(folder), (std::set<fs::path>{file, LibraryFile::lockPath(file)}));
    EXPECT_EQ(UserPrograms(folder).programs(memory()), expected);
}

TEST(UserProgramsTest, SavingOverANumberReplacesInPlaceAndAnUnknownNumberAppends) {
    const TemporaryFolder temporary;
    UserPrograms store(temporary.path());
    for (const auto* name : {"A", "B", "C"}) {
        ASSERT_FALSE(store.save(contentWith(1), name, std::nullopt, memory()));
    }

    // Number 2 is listed, so "Bee" takes the place of "B" between its neighbours instead of going
    // to the end.
    ASSERT_FALSE(store.save(contentWith(9), "Bee", 2, memory()));
    const std::vector<CalculatorProgram> replaced = {program(1, "A", 1), program(2, "Bee", 9),
                                                     program(3, "C", 1)};
    EXPECT_EQ(store.programs(memory()), replaced);
    EXPECT_EQ(UserPrograms(temporary.path()).programs(memory()), replaced);

    // With programs 1 to 3 there is no number 7. The program is appended as 4, the next number,
    // and not stored under the 7 that was asked for.
    ASSERT_FALSE(store.save(contentWith(4), "D", 7, memory()));
    EXPECT_EQ(numbersOf(store.programs(memory())), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(store.programs(memory()).back(), program(4, "D", 4));
    // Three saves to fill the list, one replacement and one append: 3 + 1 + 1 = 5.
    EXPECT_EQ(store.revision(), 5);
}

TEST(UserProgramsTest, SavingOverAProgramWithABadLineClearsItsError) {
    const TemporaryFolder temporary;
    temporary.write("HP11CPrograms.txt", badLineFile);
    UserPrograms store(temporary.path());
    // Makes sure that there is an error to clear; otherwise the comparison at the end would prove
    // nothing.
    ASSERT_TRUE(store.programs(memory()).at(0).error.has_value());

    ASSERT_FALSE(store.save(contentWith(5), "Zins", 1, memory()));
    EXPECT_EQ(store.programs(memory()), std::vector{program(1, "Zins", 5)});
}

// Saving keeps the gaps that a hand-written file has, while deleting numbers the remaining
// programs from 1 again.
TEST(UserProgramsTest, NewProgramsNeverTakeTheNumberOfAHandWrittenOne) {
    const TemporaryFolder temporary;
    temporary.write("HP11CPrograms.txt", handWrittenOneAndThree);
    UserPrograms store(temporary.path());
    EXPECT_EQ(numbersOf(store.programs(memory())), (std::vector<int>{1, 3}));

    ASSERT_FALSE(store.save(contentWith(4), "New", std::nullopt, memory()));
    // The new program gets 4 and does not fill the gap at 2, so 1 and 3 keep the numbers their
    // user gave them.
    EXPECT_EQ(numbersOf(store.programs(memory())), (std::vector<int>{1, 3, 4}));

    // Deleting 3 removes only the program the user chose.
    ASSERT_FALSE(store.remove(3, memory()));
    // Of 1, 3 and 4 the programs 1 and 4 remain, and closing the gaps turns 4 into 2.
    EXPECT_EQ(store.programs(memory()), (std::vector{program(1, "One", 1), program(2, "New", 4)}));
}

// A number has to lead to exactly one program, or a save or delete could hit the wrong one when
// the file repeats it.
TEST(UserProgramsTest, RepeatedHandWrittenNumbersEachNameOneProgram) {
    const TemporaryFolder temporary;
    temporary.write("HP11CPrograms.txt", "PROGRAM 2\nNAME First\nEND\n"
                                         "PROGRAM 2\nNAME Second\nEND\n"
                                         "PROGRAM 5\nNAME Third\nEND\n");
    UserPrograms store(temporary.path());
    // The first program 2 keeps its number. The second gets 4, which no program in the file uses,
    // and the order of the file stays as it was.
    EXPECT_EQ(numbersOf(store.programs(memory())), (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(namesOf(store.programs(memory())),
              (std::vector<std::string>{"First", "Second", "Third"}));

    // Number 4 exists only because the store gave it to the repeated program. The save must reach
    // "Second" by it, and afterwards 2 must still mean "First" for the delete.
    ASSERT_FALSE(store.save(contentWith(8), "Second", 4, memory()));
    ASSERT_FALSE(store.remove(2, memory()));
    const auto programs = store.programs(memory());
    // "First" is gone, and the remaining numbers 4 and 5 become 1 and 2: a delete numbers the
    // whole list anew, not just the programs behind the gap.
    EXPECT_EQ(numbersOf(programs), (std::vector<int>{1, 2}));
    EXPECT_EQ(namesOf(programs), (std::vector<std::string>{"Second", "Third"}));
    EXPECT_EQ(programs.at(0).content, contentWith(8));
}

TEST(UserProgramsTest, DeletingMovesTheFollowingProgramsUp) {
    const TemporaryFolder temporary;
    // Program 4 has a bad line; it keeps its error when it moves up.
    temporary.write("HP11CPrograms.txt", "PROGRAM 1\nNAME A\nE0  00000000000001\nEND\n"
                                         "PROGRAM 2\nNAME B\nE0  00000000000002\nEND\n"
                                         "PROGRAM 3\nNAME C\nE0  00000000000003\nEND\n"
                                         "PROGRAM 4\nNAME D\nE0  00000000000004\nbad\nEND\n");
    UserPrograms store(temporary.path());

    ASSERT_FALSE(store.remove(2, memory()));

    // "D" moves from 4 to 3. Its register line stands before the bad line, so the content 4 was
    // read and is kept.
    auto last = program(3, "D", 4);
    last.error = ProgramError::badRegisterLine("bad");
    const std::vector<CalculatorProgram> expected = {program(1, "A", 1), program(2, "C", 3), last};
    EXPECT_EQ(store.programs(memory()), expected);
    EXPECT_EQ(store.revision(), 1);
    // The rewrite left the bad line out of the file, so a fresh store finds no error there, while
    // the store that did the delete still remembers it.
    last.error.reset();
    EXPECT_EQ(UserPrograms(temporary.path()).programs(memory()),
              (std::vector{expected[0], expected[1], last}));
}

// 2 lies in the gap between programs 1 and 3. Deleting it counts as success, although there is
// nothing to do.
TEST(UserProgramsTest, DeletingANumberThatIsNotListedRewritesNothing) {
    const TemporaryFolder temporary;
    const auto file = temporary.write("HP11CPrograms.txt", handWrittenOneAndThree);
    UserPrograms store(temporary.path());

    ASSERT_FALSE(store.remove(2, memory()));

    // A rewrite would show in the bytes, because the store's own format differs from this text
    // with its lower-case keywords and missing listing.
    EXPECT_EQ(bytesOf(file), handWrittenOneAndThree);
    EXPECT_EQ(numbersOf(store.programs(memory())), (std::vector<int>{1, 3}));
    EXPECT_EQ(store.revision(), 0);
}

TEST(UserProgramsTest, AnEditBehindTheStoresBackIsSeenAfterTheCheck) {
    const TemporaryFolder temporary;
    UserPrograms store(temporary.path());
    ASSERT_FALSE(store.save(contentWith(1), "Old", std::nullopt, memory()));
    const auto file = store.fileFor(memory());
    // The time is taken after the store's own save, so that the edit below can be dated relative
    // to what the store last saw.
    const auto written = fs::last_write_time(file);
    NotificationCounter notifications(store);

    // The store must not take its own write for an outside change: the revision stays at the 1
    // that the save gave it.
    store.checkForChanges();
    EXPECT_EQ(store.revision(), 1);

    const std::vector<CalculatorProgram> edited = {program(1, "Edited", 2), program(2, "More", 3)};
    temporary.write("HP11CPrograms.txt", ProgramLibrary::format(edited, memory()));
    // Dating the edit ten seconds later makes the change visible however coarse the file system's
    // clock is and however fast the test runs.
    fs::last_write_time(file, written + std::chrono::seconds(10));

    store.checkForChanges();
    EXPECT_EQ(store.revision(), 2);
    // The counter was attached after the save, so it has seen one change while the revision
    // already stands at 2.
    EXPECT_EQ(notifications.count, 1);
    EXPECT_EQ(store.programs(memory()), edited);
    // The first check took over the new state of the file, so a second one finds nothing to
    // report.
    store.checkForChanges();
    EXPECT_EQ(store.revision(), 2);
}

// Reading and saving look at the file's date themselves: an outside edit is seen, and kept by
// the next save, even when nobody asked for a check in between.
TEST(UserProgramsTest, AnEditBehindTheStoresBackIsSeenAndKeptWithoutACheck) {
    const std::vector<CalculatorProgram> edited = {program(1, "Edited", 2), program(2, "More", 3)};
    // Each way starts with its own folder and store; otherwise the first round would already have
    // loaded the edit for the second.
    for (const bool saveFirst : {false, true}) {
        SCOPED_TRACE(saveFirst ? "saving" : "reading");
        const TemporaryFolder temporary;
        UserPrograms store(temporary.path());
        ASSERT_FALSE(store.save(contentWith(1), "Old", std::nullopt, memory()));
        const auto file = store.fileFor(memory());
        const auto written = fs::last_write_time(file);
        temporary.write("HP11CPrograms.txt", ProgramLibrary::format(edited, memory()));
        fs::last_write_time(file, written + std::chrono::seconds(10));

        if (saveFirst) {
            // The save has to read the edited file before it adds the program. Building on the
            // cached list would write "Old" and "New" and lose the user's edit.
            ASSERT_FALSE(store.save(contentWith(4), "New", std::nullopt, memory()));
            EXPECT_EQ(namesOf(UserPrograms(temporary.path()).programs(memory())),
                      (std::vector<std::string>{"Edited", "More", "New"}));
        } else {
            EXPECT_EQ(store.programs(memory()), edited);
        }
    }
}

// Rewritten in place to the same size and given back its time, the file looks unchanged.
TEST(UserProgramsTest, TheCacheHoldsWhileTheFileLooksTheSame) {
    const TemporaryFolder temporary;
    UserPrograms store(temporary.path());
    ASSERT_FALSE(store.save(contentWith(1), "Cached", std::nullopt, memory()));
    const auto file = store.fileFor(memory());
    const auto written = fs::last_write_time(file);

    // "Edited" is as long as "Cached" and the content is the same, so the file keeps its size.
    temporary.write("HP11CPrograms.txt",
                    ProgramLibrary::format({program(1, "Edited", 1)}, memory()));
    fs::last_write_time(file, written);

    store.checkForChanges();
    EXPECT_EQ(store.revision(), 1);
    // The disk now holds "Edited", but the store answers from its cache. This pins down what the
    // store goes by: it does not compare contents on a check.
    EXPECT_EQ(store.programs(memory()), std::vector{program(1, "Cached", 1)});
}

// The menus take the listing on every opening: while the file stays the same it is not read
// again, and any change of it is seen, even one that keeps its size and time.
TEST(UserProgramsTest, TheListingIsTheSameObjectUntilTheFileChanges) {
    enum class Change { none, sameSizeNewTime, renamedSameSizeAndTime };
    struct Case {
        const char* description;
        Change change;
    };
    static constexpr std::array cases = {
        Case{"unchanged", Change::none},
        Case{"rewritten in place to the same size, a new time", Change::sameSizeNewTime},
        Case{"replaced by a rename, same size and time", Change::renamedSameSizeAndTime},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const TemporaryFolder temporary;
        UserPrograms store(temporary.path());
        ASSERT_FALSE(store.save(contentWith(1), "Old", std::nullopt, memory()));
        const auto file = store.fileFor(memory());
        const auto written = fs::last_write_time(file);
        const auto first = store.listing(memory());
        ASSERT_EQ(store.programs(memory()), std::vector{program(1, "Old", 1)});

        const auto edited = ProgramLibrary::format({program(1, "New", 2)}, memory());
        // "Old" and "New" are equally long, and so are the two contents. The cases rely on this:
        // with another size they would not show that time or renaming alone is enough.
        ASSERT_EQ(edited.size(), fs::file_size(file));
        switch (c.change) {
        case Change::none:
            break;
        case Change::sameSizeNewTime:
            temporary.write(file.filename(), edited);
            fs::last_write_time(file, written + std::chrono::seconds(10));
            break;
        case Change::renamedSameSizeAndTime:
            // The time is set before the rename, which carries it along. Size and time then match
            // the old file, so noticing this change takes more than comparing those two.
            fs::last_write_time(temporary.write("edited.txt", edited), written);
            fs::rename(temporary.path() / "edited.txt", file);
            ASSERT_EQ(fs::last_write_time(file), written);
            break;
        }
        const bool changed = c.change != Change::none;
        store.checkForChanges();
        // The save accounts for 1; a noticed change adds one more.
        EXPECT_EQ(store.revision(), changed ? 2 : 1);
        const auto second = store.listing(memory());
        // Compares the two handles, not the entries behind them: an unchanged file must give back
        // the same listing, a changed one a new listing.
        EXPECT_EQ(second == first, !changed);
        EXPECT_EQ(store.listing(memory()), second);
        ASSERT_EQ(second->entries.size(), 1u);
        EXPECT_EQ(second->entries[0].name, changed ? "New" : "Old");
        EXPECT_EQ(store.programs(memory()),
                  std::vector{changed ? program(1, "New", 2) : program(1, "Old", 1)});
    }
}

// A program chosen from a menu built before the file changed is the one of that number and
// name in the file as it is now, or none when it is gone.
TEST(UserProgramsTest, AProgramOfAnOldListingIsReadFromTheFileAsItIsNow) {
    const TemporaryFolder temporary;
    UserPrograms store(temporary.path());
    // Writes past the store, as a text editor would. The lists below differ in length, so the size
    // of the file changes with each call.
    const auto write = [&](const std::vector<CalculatorProgram>& programs) {
        temporary.write("HP11CPrograms.txt", ProgramLibrary::format(programs, memory()));
    };
    write({program(1, "A", 1), program(2, "B", 2)});
    const auto listing = store.listing(memory());
    // The last argument is a position in the listing, counted from 0, so 1 stands for the entry of
    // program 2, "B".
    EXPECT_EQ(store.program(memory(), *listing, 1), program(2, "B", 2));

    write({program(3, "New", 3), program(1, "A", 1), program(2, "B", 4)});
    // "B" is now third in the file and has new content. It is found by its number and name; going
    // by position 1 would have given "A".
    EXPECT_EQ(store.program(memory(), *listing, 1), program(2, "B", 4));
    write({program(1, "A", 1)});
    // Position 1 is still valid in the old listing, but the file has no program 2 named "B" any
    // more.
    EXPECT_EQ(store.program(memory(), *listing, 1), std::nullopt);
    EXPECT_EQ(store.program(memory(), *listing, 0), program(1, "A", 1));
    // The old listing has two entries, so position 2 lies past its end; that gives no program
    // instead of reading beyond the list.
    EXPECT_EQ(store.program(memory(), *listing, 2), std::nullopt);
}

// After a rewrite dropped a bad line the store still shows which program had one.
TEST(UserProgramsTest, TheListingAfterAWriteKeepsTheErrorsTheRewriteDropped) {
    const TemporaryFolder temporary;
    temporary.write("HP11CPrograms.txt", badLineFile);
    UserPrograms store(temporary.path());
    ASSERT_TRUE(store.listing(memory())->entries.at(0).error.has_value());

    // Adding a program rewrites the whole file, which drops the bad line of program 1 although
    // that program is not the one being saved.
    ASSERT_FALSE(store.save(contentWith(5), "New", std::nullopt, memory()));
    const auto listing = store.listing(memory());
    ASSERT_EQ(listing->entries.size(), 2u);
    // The file no longer holds the bad line, so this error can only come from what the store kept.
    // The listing and the programs must agree on it.
    EXPECT_EQ(listing->entries[0].error, store.programs(memory())[0].error);
    EXPECT_TRUE(listing->entries[0].error.has_value());
    EXPECT_FALSE(listing->entries[1].error.has_value());
}

TEST(UserProgramsTest, DeletingTheFileIsSeenAfterTheCheck) {
    const TemporaryFolder temporary;
    UserPrograms store(temporary.path());
    ASSERT_FALSE(store.save(contentWith(1), "Gone", std::nullopt, memory()));

    fs::remove(store.fileFor(memory()));
    store.checkForChanges();

    // One for the save and one for the file having gone.
    EXPECT_EQ(store.revision(), 2);
    EXPECT_TRUE(store.programs(memory()).empty());
}

// Opening a pipe for reading normally waits for a writer, so the pipe cases would hang instead of
// failing if the store simply opened what it finds.
TEST(UserProgramsTest, FilesThatCannotBeReadAreEmptyLists) {
    for (const auto thing :
         {NotAFile::folder, NotAFile::pipe, NotAFile::socket, NotAFile::linkToPipe,
          NotAFile::linkToFolder, NotAFile::linkToNothing}) {
        SCOPED_TRACE(static_cast<int>(thing));
        const TemporaryFolder temporary;
        UserPrograms store(temporary.path());
        // The store is asked for the path before anything exists there, so the obstacle lands
        // exactly where it will look.
        test::put(thing, store.fileFor(memory()));
        EXPECT_TRUE(store.programs(memory()).empty());
    }
}

TEST(UserProgramsTest, ABadByteInANameCostsOneCharacterNotTheList) {
    const TemporaryFolder temporary;
    UserPrograms store(temporary.path());
    // The literal is split before the "e" because a hex escape takes in as many hex digits as
    // follow, and "e" is one.
    temporary.write(store.fileFor(memory()).filename(), "PROGRAM 1\nNAME Gr\xF6\xDF"
                                                        "e\nE0  00000000000005\nEND\n"
                                                        "PROGRAM 2\nNAME Zwei\nEND\n");
    const auto programs = store.programs(memory());
    ASSERT_EQ(programs.size(), 2u);
    // Each of the two invalid bytes is replaced on its own, which gives two replacement
    // characters, and the letters around them stay.
    EXPECT_EQ(programs[0].name, "Gr\uFFFD\uFFFDe");
    // The register line after the damaged name is still read. Digit 0 is the rightmost one in the
    // file, here the 5.
    EXPECT_EQ(programs[0].content.digits(0xE0)[0], 5);
    EXPECT_EQ(programs[1].name, "Zwei");
}

// A failed save or delete must leave no trace: the same bytes, the same folder entries, the same
// programs and revision, and no notification.
TEST(UserProgramsTest, AFailedWriteLeavesFileCacheAndRevisionAsTheyWere) {
    enum class Obstacle { fileForFolder, pipeForFile, linkToNothing, folderForBackup };
    enum class Operation { save, remove };
    struct Case {
        const char* description;
        Obstacle obstacle;
        Operation operation;
    };
    static constexpr std::array cases = {
        Case{"save, a plain file where the folder must be", Obstacle::fileForFolder,
             Operation::save},
        Case{"save, a pipe where the file goes", Obstacle::pipeForFile, Operation::save},
        Case{"save, a link to nothing as the file", Obstacle::linkToNothing, Operation::save},
        Case{"save, a folder where the backup goes", Obstacle::folderForBackup, Operation::save},
        Case{"delete, a folder where the backup goes", Obstacle::folderForBackup,
             Operation::remove},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const TemporaryFolder temporary;
        const auto folder = temporary.path() / "Quillet";
        UserPrograms store(folder);
        const auto file = store.fileFor(memory());
        // The file whose bytes must survive. It is the library file unless an obstacle below says
        // otherwise.
        fs::path watched = file;
        switch (c.obstacle) {
        case Obstacle::fileForFolder:
            // A plain file takes the place of the store's folder, so it is this file that the save
            // must not overwrite.
            watched = temporary.write("Quillet", "not a folder");
            break;
        case Obstacle::pipeForFile:
        case Obstacle::linkToNothing:
            fs::create_directories(folder);
            test::put(c.obstacle == Obstacle::pipeForFile ? NotAFile::pipe
                                                          : NotAFile::linkToNothing,
                      file);
            // Neither is ever read, so there are no bytes to compare.
            watched = temporary.path() / "nothing";
            break;
        case Obstacle::folderForBackup:
            // The bad line matters here: a file without anything to lose would need no backup, and
            // the folder in the way of the backup would then stop nothing.
            temporary.write("Quillet/HP11CPrograms.txt", badLineFile);
            fs::create_directory(fs::path(file) += ".bak");
            break;
        }
        // Everything is recorded after the obstacle is in place and before the counter starts, so
        // the comparisons show the effect of the operation alone.
        const auto before = store.programs(memory());
        const auto bytesBefore = bytesOf(watched);
        const auto entriesBefore = allEntriesOf(temporary.path());
        const auto revisionBefore = store.revision();
        NotificationCounter notifications(store);

        const auto error = c.operation == Operation::save
                               ? store.save(contentWith(2), "New", std::nullopt, memory())
                               : store.remove(1, memory());

        EXPECT_TRUE(error);
        EXPECT_EQ(bytesOf(watched), bytesBefore);
        // Only the lock file every writer takes may have appeared.
        auto entriesAfter = allEntriesOf(temporary.path());
        // Erasing an entry that is not in the set does nothing, so this also fits the cases that
        // fail before a lock file is made.
        entriesAfter.erase(LibraryFile::lockPath(file));
        EXPECT_EQ(entriesAfter, entriesBefore);
        EXPECT_EQ(store.programs(memory()), before);
        EXPECT_EQ(store.revision(), revisionBefore);
        EXPECT_EQ(notifications.count, 0);
    }
}

// Which files need a backup is LibraryFileTest's; here, that saving and deleting make one and
// that the clean file they leave needs none again.
TEST(UserProgramsTest, ARewriteThatWouldDropTheUsersWordsKeepsTheOldFileAsBackup) {
    struct Case {
        const char* description;
        // nullptr: the file as the store writes it.
        const char* file;
        // Empty: no backup before the save.
        std::string_view olderBackup;
        bool backedUp;
    };
    static constexpr std::array cases = {
        Case{"a bad line, beside an older backup", badLineFile, "older backup\n", true},
        Case{"text that is not UTF-8",
             "PROGRAM 1\nNAME Gr\xF6\xDF"
             "e\nEND\n",
             "", true},
        Case{"a clean file, beside an older backup", nullptr, "older backup\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const TemporaryFolder temporary;
        UserPrograms store(temporary.path());
        const auto file = store.fileFor(memory());
        // The suffix is added to a copy of the path, so file itself still names the library.
        const auto backup = fs::path(file) += ".bak";
        if (c.file == nullptr) {
            ASSERT_FALSE(store.save(contentWith(1), "Clean", std::nullopt, memory()));
        } else {
            temporary.write(file.filename(), c.file);
        }
        if (!c.olderBackup.empty()) {
            temporary.write(backup.filename(), c.olderBackup);
        }
        // Taken before the save, because the rewrite replaces these bytes and they are what the
        // backup must hold.
        const auto original = bytesOf(file);

        ASSERT_FALSE(store.save(contentWith(2), "New", std::nullopt, memory()));

        // Where a backup is due, the original replaces the older backup, down to its carriage
        // returns and invalid bytes. Otherwise the older backup must still be there untouched.
        EXPECT_EQ(bytesOf(backup), c.backedUp ? original : std::string(c.olderBackup));
        // The file is clean now, so later rewrites leave the backup alone.
        const auto kept = bytesOf(backup);
        ASSERT_FALSE(store.save(contentWith(3), "Later", std::nullopt, memory()));
        // Both kinds of rewrite are tried, since a delete could replace the backup just as a save
        // could.
        ASSERT_FALSE(store.remove(1, memory()));
        EXPECT_EQ(bytesOf(backup), kept);
    }
}

TEST(UserProgramsTest, ALinkedLibraryFileStaysALink) {
    const TemporaryFolder temporary;
    // The target exists but is empty, and it lies outside the store's folder, as with a library
    // kept in a synchronised folder.
    const auto target = temporary.write("synced/HP11CPrograms.txt", "");
    fs::create_directory(temporary.path() / "Quillet");
    UserPrograms store(temporary.path() / "Quillet");
    fs::create_symlink(target, store.fileFor(memory()));

    ASSERT_FALSE(store.save(contentWith(1), "Linked", std::nullopt, memory()));

    // Renaming a new file over the link's own path would turn the link into a plain file and leave
    // the target without the program.
    EXPECT_TRUE(fs::is_symlink(store.fileFor(memory())));
    EXPECT_EQ(bytesOf(target), ProgramLibrary::format({program(1, "Linked", 1)}, memory()));
}

} // namespace
} // namespace quillet
