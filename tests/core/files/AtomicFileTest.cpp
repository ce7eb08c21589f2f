/*
 * Runs AtomicFile's write, create and scratch in temporary folders and judges them by error code,
 * resulting bytes and, in nearly every test, the folder's entries, so that a forgotten temporary
 * file shows up. An error code that converts to false means success, hence the ASSERT_FALSE around
 * calls that must work. Tests that need a moment in the middle of a write replace fsync, which
 * AtomicFile calls after writing the new bytes and before they take the file's place. The
 * replacements defined here are plain functions that reach their test through globals at namespace
 * scope, so tests using them must not overlap in one process.
 */
#include "core/files/AtomicFile.h"

#include "core/files/FileProblem.h"
#include "support/Children.h"
#include "support/FileAge.h"
#include "support/FileContents.h"
#include "support/FileSizeLimit.h"
#include "support/ReplacedSystemCalls.h"
#include "support/SpecialFiles.h"
#include "support/TemporaryFolder.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quillet {
namespace {

namespace fs = std::filesystem;
using test::bytesOf;
using test::entriesOf;
using test::makeOlder;
using test::NotAFile;
using test::TemporaryFolder;

// A regular file as fsync was asked to sync it.
struct Synced {
    // The path as the kernel resolves it, without links, so it has to be compared with a canonical
    // folder path.
    fs::path file;
    std::string bytes;
    // What the file being written held at that moment.
    std::optional<std::string> written;
};

// What the watching fsync sees, and what it does before it syncs.
struct FsyncWatch {
    // The path handed to AtomicFile, whose contents are looked at during each recorded sync; it
    // need not exist.
    fs::path written;
    std::vector<Synced> synced;
    // Runs after the record is taken and before the real sync; may be empty.
    std::function<void()> meanwhile;
};

// The replacement for fsync receives a descriptor and nothing else, so it finds its watch here.
// Null except while a WatchedFsync lives.
FsyncWatch* fsyncWatch = nullptr;

// Records the state of the disk at the moment of the sync, lets meanwhile interfere, then does the
// real sync and returns its result. It dereferences fsyncWatch unchecked for a regular file, so it
// may be installed only through WatchedFsync.
int watchingFsync(int descriptor) {
    struct stat info {};
    // Descriptors of anything else, such as a folder, are synced without a record, so synced
    // counts regular files alone.
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
        // On Linux this link names the file that the descriptor has open, which is how a temporary
        // file with an unpredictable name is found.
        const auto file = fs::read_symlink("/proc/self/fd/" + std::to_string(descriptor));
        const auto& written = fsyncWatch->written;
        // Recorded before meanwhile runs, so that what meanwhile puts in the folder can't appear
        // as the state AtomicFile left.
        fsyncWatch->synced.push_back(
            {file, bytesOf(file),
             fs::exists(written) ? std::optional(bytesOf(written)) : std::nullopt});
        // Calling an empty std::function would throw std::bad_function_call.
        if (fsyncWatch->meanwhile) {
            fsyncWatch->meanwhile();
        }
    }
    return ::fsync(descriptor);
}

// Watches the fsync calls of AtomicFile while it lives.
class WatchedFsync {
public:
    // The watch is kept by address and must outlive this object. As there is one global pointer,
    // only one WatchedFsync may live at a time.
    explicit WatchedFsync(FsyncWatch& watch) : replaced_({.fsync = watchingFsync}) {
        fsyncWatch = &watch;
    }
    ~WatchedFsync() { fsyncWatch = nullptr; }
    // A copy's destructor would clear the global pointer while the first object was still
    // watching.
    WatchedFsync(const WatchedFsync&) = delete;
    WatchedFsync& operator=(const WatchedFsync&) = delete;

private:
    test::ReplacedSystemCalls replaced_;
};

// The entries of the folder other than these.
std::set<fs::path> othersIn(const fs::path& folder, const std::set<fs::path>& these) {
    std::set<fs::path> others;
    // Whole paths are compared, not file names, so these must be spelled with the same folder in
    // front as entriesOf gives.
    for (const auto& entry : entriesOf(folder)) {
        if (!these.contains(entry)) {
            others.insert(entry);
        }
    }
    return others;
}

// What may stand under a temporary file's name when a write begins. An empty file is a kind of its
// own because the cases below treat it differently from one with bytes: fresh and empty it stays,
// fresh with bytes it goes.
enum class Leftover { file, emptyFile, folder, link, pipe };

// Leaves one of these under name in the folder, a link leading to victim; its path.
fs::path leave(Leftover leftover, const TemporaryFolder& folder, const char* name,
               const fs::path& victim) {
    const auto path = folder.path() / name;
    switch (leftover) {
    case Leftover::file:
        // Longer than any "new N" the test writes: a write that reused this file without cutting
        // it short would leave a tail behind its own bytes.
        folder.write(name, "left by a crash, and longer");
        break;
    case Leftover::emptyFile:
        folder.write(name, "");
        break;
    case Leftover::folder:
        fs::create_directory(path);
        break;
    case Leftover::link:
        // The target comes first, the link's own path second. Bytes written through the link would
        // land in victim, which the test compares afterwards.
        fs::create_symlink(victim, path);
        break;
    case Leftover::pipe:
        test::makePipe(path);
        break;
    }
    return path;
}

TEST(AtomicFileTest, CreatesOrReplacesTheFileAndLeavesNothingElse) {
    const TemporaryFolder temporary;
    const auto file = temporary.path() / "library.txt";

    ASSERT_FALSE(AtomicFile::write(file, "first\n"));
    EXPECT_EQ(bytesOf(file), "first\n");
    // The length is given because the literal holds a null byte: 6 letters, the null and 4 letters
    // make 11. Without it the string would end after "second".
    const std::string binary("second\0line", 11);
    ASSERT_FALSE(AtomicFile::write(file, binary));
    EXPECT_EQ(bytesOf(file), binary);
    EXPECT_EQ(entriesOf(temporary.path()), std::set<fs::path>{file});
}

TEST(AtomicFileTest, KeepsThePermissionsOfTheOldFile) {
    const TemporaryFolder temporary;
    const auto file = temporary.write("library.txt", "old");
    // Group and others get nothing here, so a replacement that came with wider bits than the old
    // file would fail the check below.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);

    ASSERT_FALSE(AtomicFile::write(file, "new"));

    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(AtomicFileTest, LeftoversNeverBlockAWriteNorReceiveItsBytesAndOnlyStaleOnesOfOursGo) {
    // One thing left in the folder, how old it looks, and whether it must be gone after the
    // writes. The ages bracket the limits without fixing them: an empty file of our kind stays at
    // 0 seconds and goes at 60, while a file under an older version's name stays at 60 and goes at
    // 3600.
    struct Case {
        const char* description;
        const char* name;
        Leftover leftover;
        int ageSeconds;
        // False means that the leftover must still be there under its name after all the writes.
        bool removed;
    };
    static constexpr std::array cases = {
        Case{"an older version's fixed name, just left", ".library.txt.tmp", Leftover::file, 0,
             false},
        Case{"a folder under the old name", ".library.txt.tmp", Leftover::folder, 3600, false},
        Case{"a link under the old name", ".library.txt.tmp", Leftover::link, 3600, false},
        // A writer writes only once it holds its file, so a file with bytes that no writer holds
        // is left over, however new.
        Case{"a file no writer holds", ".library.txt.quillet-abcdefgh.tmp", Leftover::file, 0,
             true},
        Case{"one no writer holds, for another file", ".other.txt.quillet-0a1b2c3d.tmp",
             Leftover::file, 0, true},
        Case{"an empty file that a writer may not have locked yet",
             ".library.txt.quillet-abcdefgh.tmp", Leftover::emptyFile, 0, false},
        Case{"an empty file that a writer would have locked long ago",
             ".library.txt.quillet-abcdefgh.tmp", Leftover::emptyFile, 60, true},
        Case{"an older version's file for this file", ".library.txt.abcdefgh.tmp", Leftover::file,
             3600, true},
        Case{"an older version's fixed name", ".library.txt.tmp", Leftover::file, 3600, true},
        // Such writers took no lock, so only age tells that they are gone.
        Case{"an older version's file a running writer may use", ".library.txt.abcdefgh.tmp",
             Leftover::file, 60, false},
        Case{"an older version's file for another file", ".other.txt.abcdefgh.tmp", Leftover::file,
             3600, false},
        Case{"our kind of name without the leading dot", "library.txt.quillet-abcdefgh.tmp",
             Leftover::file, 3600, false},
        Case{"our kind of name with a letter too few", ".library.txt.quillet-abcdefg.tmp",
             Leftover::file, 3600, false},
        Case{"our kind of name with letters we never use", ".library.txt.quillet-ABCDEFGH.tmp",
             Leftover::file, 3600, false},
        Case{"the user's own temporary file", ".notes.tmp", Leftover::file, 3600, false},
        Case{"a folder under our kind of name", ".library.txt.quillet-abcdefgh.tmp",
             Leftover::folder, 3600, false},
        Case{"a link under our kind of name", ".library.txt.quillet-abcdefgh.tmp", Leftover::link,
             3600, false},
        Case{"a pipe under our kind of name", ".library.txt.quillet-abcdefgh.tmp", Leftover::pipe,
             3600, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const TemporaryFolder temporary;
        const auto file = temporary.write("library.txt", "old");
        const auto victim = temporary.write("victim", "untouched");
        const auto leftover = leave(c.leftover, temporary, c.name, victim);
        // Has to follow leave, since the thing must exist before its age can be changed.
        makeOlder(leftover, c.ageSeconds);

        // Each write finishes before the next starts, so the file must end with the last number,
        // 19, and none of the twenty may leave a temporary file of its own.
        for (int write = 0; write < 20; ++write) {
            ASSERT_FALSE(AtomicFile::write(file, "new " + std::to_string(write)));
        }

        EXPECT_EQ(bytesOf(file), "new 19");
        EXPECT_EQ(bytesOf(victim), "untouched");
        // Starts from what must survive in every case; the leftover joins it only where the case
        // says it stays.
        auto expected = std::set<fs::path>{file, victim};
        if (!c.removed) {
            expected.insert(leftover);
        }
        EXPECT_EQ(entriesOf(temporary.path()), expected);
    }
}

TEST(AtomicFileTest, WhatKilledWritersLeftIsRemovedByTheNextWrite) {
    struct Case {
        const char* description;
        bool create;
    };
    static constexpr std::array cases = {
        Case{"replacing a file", false},
        Case{"creating a file", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const TemporaryFolder temporary;
        const auto file = temporary.path() / "library.txt";
        // Returns the error code of whichever call the case is about. Create can be repeated
        // because a killed writer never gets as far as making library.txt.
        const auto put = [&](const std::string& bytes) {
            return c.create ? AtomicFile::create(file, bytes) : AtomicFile::write(file, bytes);
        };
        constexpr int killed = 5;

        // Each dies after writing all its bytes, just before they would take the file's place.
        const auto statuses = test::inChildren(killed, [&](int writer) {
            // Lives inside the child's own function, so the write of "next" below runs with the
            // ordinary fsync.
            const test::ReplacedSystemCalls dying({.fsync = test::fsyncThatKills});
            return put("killed " + std::to_string(writer)) ? 1 : 0;
        });
        // Five times -1, which needs the round brackets: braces would make a vector of the two
        // numbers 5 and -1. A child that got past its fsync would give 0 or 1 instead.
        ASSERT_EQ(statuses, std::vector<int>(killed, -1));
        // Each removed what those killed before it left; the last one's file is still there.
        ASSERT_FALSE(othersIn(temporary.path(), {}).empty());

        ASSERT_FALSE(put("next"));

        EXPECT_EQ(bytesOf(file), "next");
        EXPECT_EQ(entriesOf(temporary.path()), std::set<fs::path>{file});
    }
}

TEST(AtomicFileTest, AWriteNeverRemovesTheFileOfAnotherOwner) {
    // Without root the chown below would fail, so the test is skipped rather than failed.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    const TemporaryFolder temporary;
    const auto file = temporary.write("library.txt", "old");
    const auto others = temporary.write(".library.txt.quillet-abcdefgh.tmp", "another user's");
    // Root may give a file to a bare number, so no account with this id has to exist.
    ASSERT_EQ(::chown(others.c_str(), 65534, 65534), 0);
    // With bytes, our kind of name and an hour of age, this file would be removed if it were the
    // writer's own; only its owner sets it apart.
    makeOlder(others, 3600);

    ASSERT_FALSE(AtomicFile::write(file, "new"));

    EXPECT_EQ(bytesOf(others), "another user's");
}

// The writer stopped at work, and whether it may go on.
std::atomic<std::thread::id> stoppedWriter;
// Set by the held writer on reaching fsync and polled by the test, which thereby knows that the
// temporary file exists.
std::atomic<bool> writerStopped = false;
// Set by the test to let the held writer finish. Both flags are atomic because two threads use
// them without a lock.
std::atomic<bool> writerMayGoOn = false;

// Holds the one thread whose id is in stoppedWriter and lets others straight through, so a second
// writer can complete a whole write while the first waits with its file open.
int fsyncStoppingOneWriter(int descriptor) {
    if (std::this_thread::get_id() == stoppedWriter.load()) {
        writerStopped = true;
        while (!writerMayGoOn) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return ::fsync(descriptor);
}

TEST(AtomicFileTest, AWriteNeverTakesTheFileOfAWriterAtWork) {
    const TemporaryFolder temporary;
    const auto file = temporary.write("library.txt", "old");
    // The flags outlive the test, so a repeated run in the same process would otherwise begin with
    // them already true and not wait at all.
    writerStopped = false;
    writerMayGoOn = false;
    std::error_code slowError;
    const test::ReplacedSystemCalls stopping({.fsync = fsyncStoppingOneWriter});
    std::thread slow([&] {
        // The thread stores its own id before it writes. Stored by the test after starting the
        // thread, it could come too late for the comparison in fsync, and the writer would not
        // stop.
        stoppedWriter = std::this_thread::get_id();
        slowError = AtomicFile::write(file, "slow");
    });
    while (!writerStopped) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // However old its file looks, the writer still holds it.
    const auto atWork = othersIn(temporary.path(), {file});
    // Also guards the two uses of begin() below, which need an entry to point at.
    ASSERT_EQ(atWork.size(), 1u);
    // An unheld file with bytes would be removed at this age, so its survival rests on the
    // writer's hold.
    makeOlder(*atWork.begin(), 3600);

    const auto error = AtomicFile::write(file, "fast");
    // Looked up before the slow writer goes on, because its temporary name disappears once that
    // write completes.
    const bool keptMeanwhile = fs::exists(*atWork.begin());
    // The results are kept in variables and checked after the join, so the thread is released and
    // finished first.
    writerMayGoOn = true;
    slow.join();

    EXPECT_FALSE(error);
    EXPECT_TRUE(keptMeanwhile);
    EXPECT_FALSE(slowError);
    // The slow writer takes the file's place last, so its bytes replace "fast".
    EXPECT_EQ(bytesOf(file), "slow");
    EXPECT_EQ(entriesOf(temporary.path()), std::set<fs::path>{file});
}

TEST(AtomicFileTest, AFailedRenameRemovesTheTemporaryFile) {
    const TemporaryFolder temporary;
    const auto file = temporary.path() / "library.txt";
    // A folder that isn't empty now stands at the path, and no file can be renamed over it.
    temporary.write("library.txt/inside", "kept");

    // Asks for some error without saying which; the point is what remains in the folder.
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
    // Two links in a row, with the real file in another folder: following just the first would end
    // at middle.txt, itself a link.
    fs::create_symlink(middle, link);

    ASSERT_FALSE(AtomicFile::write(link, "new"));

    // A rename onto a link replaces the link itself, so both must still be links for the bytes to
    // have gone to the real file.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_symlink(middle));
    EXPECT_EQ(bytesOf(real), "new");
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
    for (const NotAFile thing : {NotAFile::folder, NotAFile::pipe, NotAFile::linkToNothing}) {
        SCOPED_TRACE(static_cast<int>(thing));
        const TemporaryFolder other;
        const auto there = other.path() / "15c.obj";
        test::put(thing, there);
        // Does not follow links, so for linkToNothing it gives the link's own type rather than
        // "not found".
        const auto typeBefore = fs::symlink_status(there).type();
        const auto entriesBefore = entriesOf(other.path());
        EXPECT_EQ(AtomicFile::create(there, "new"), std::make_error_code(std::errc::file_exists));
        EXPECT_EQ(fs::symlink_status(there).type(), typeBefore);
        EXPECT_EQ(entriesOf(other.path()), entriesBefore);
    }
}

TEST(AtomicFileTest, TheNewBytesReachTheDiskBeforeTheyTakeTheFilesPlace) {
    struct Case {
        const char* description;
        // Absent: there is no file yet.
        std::optional<std::string_view> old;
        bool create;
    };
    static constexpr std::array cases = {
        Case{"a file replaced", "old", false},
        Case{"a file written where none was", std::nullopt, false},
        Case{"a file created", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const TemporaryFolder temporary;
        const auto file = temporary.path() / "library.txt";
        // Without an old value the path stays empty, which create needs and which write must cope
        // with too.
        if (c.old) {
            temporary.write(file.filename(), *c.old);
        }
        FsyncWatch watch{file, {}, {}};
        {
            // The inner block ends the watch before the checks, which then read a list that no
            // longer changes.
            const WatchedFsync watched(watch);
            ASSERT_FALSE(c.create ? AtomicFile::create(file, "new")
                                  : AtomicFile::write(file, "new"));
        }

        // Exactly one regular file is synced per call; this also makes front() valid.
        ASSERT_EQ(watch.synced.size(), 1u);
        const auto& synced = watch.synced.front();
        // The recorded path is free of links, while the temporary folder's own path might lead
        // through one.
        EXPECT_EQ(synced.file.parent_path(), fs::canonical(temporary.path()));
        EXPECT_NE(synced.file.filename(), file.filename());
        EXPECT_EQ(synced.bytes, "new");
        // Taken during the sync: "old" still in place, or no file at all, shows that the new bytes
        // had not yet taken the name.
        EXPECT_EQ(synced.written, c.old ? std::optional<std::string>(*c.old) : std::nullopt);
        EXPECT_EQ(bytesOf(file), "new");
    }
}

TEST(AtomicFileTest, ACreateKeepsAFileThatAnotherWriterPutThereMeanwhile) {
    const TemporaryFolder temporary;
    const auto file = temporary.path() / "15c.obj";
    // The other file appears after create has written its bytes and before it takes the name, so a
    // check made only at the start would miss it. Create must refuse at the very step that claims
    // the name.
    FsyncWatch watch{file, {}, [&] { temporary.write(file.filename(), "the other writer's"); }};
    std::error_code error;
    {
        const WatchedFsync watched(watch);
        error = AtomicFile::create(file, "new");
    }

    EXPECT_EQ(error, std::make_error_code(std::errc::file_exists));
    EXPECT_EQ(bytesOf(file), "the other writer's");
    EXPECT_EQ(entriesOf(temporary.path()), std::set<fs::path>{file});
}

TEST(AtomicFileTest, ACreateIntoAFolderThatIsNotThereWritesNothing) {
    const TemporaryFolder temporary;
    EXPECT_EQ(AtomicFile::create(temporary.path() / "none" / "15c.obj", "new"),
              std::make_error_code(std::errc::no_such_file_or_directory));
    // The missing folder "none" must not be made on the way either.
    EXPECT_TRUE(entriesOf(temporary.path()).empty());
}

TEST(AtomicFileTest, RefusesToReplaceAFileWhoseModeForbidsWritingIt) {
    struct Case {
        const char* description;
        fs::perms mode;
        bool throughLink;
        bool refused;
    };
    using enum fs::perms;
    // The owner's bits count for the owner, whatever the others may do; root as well.
    static constexpr std::array cases = {
        Case{"read-only for all", owner_read | group_read | others_read, false, true},
        Case{"read-only for its owner", owner_read, false, true},
        Case{"writable by the group only", owner_read | group_read | group_write, false, true},
        Case{"read-only, reached through a link", owner_read | group_read | others_read, true,
             true},
        Case{"writable by its owner only", owner_write, false, false},
        Case{"writable", owner_read | owner_write | group_read, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const TemporaryFolder temporary;
        const auto real = temporary.write("library.txt", "old");
        // Both name the same file unless the case goes through a link; then file is the link, and
        // mode and bytes are still checked on real.
        auto file = real;
        if (c.throughLink) {
            file = temporary.path() / "link.txt";
            fs::create_symlink(real, file);
        }
        fs::permissions(real, c.mode);
        const auto entriesBefore = entriesOf(temporary.path());

        const auto error = AtomicFile::write(file, "new");

        EXPECT_EQ(error,
                  c.refused ? make_error_code(FileProblem::writeProtected) : std::error_code());
        // Holds for both outcomes: a refused file is untouched, and a replaced one passes its mode
        // on, even a write-only 0200.
        EXPECT_EQ(fs::status(real).permissions(), c.mode);
        EXPECT_EQ(entriesOf(temporary.path()), entriesBefore);
        // A file with mode 0200 can't be read back by an ordinary user, so reading is allowed
        // again, but only after the mode has been checked.
        fs::permissions(real, owner_read | owner_write);
        EXPECT_EQ(bytesOf(real), c.refused ? "old" : "new");
    }
}

TEST(AtomicFileTest, AScratchFileIsNewAndOfItsOwnEachTime) {
    const TemporaryFolder temporary;
    const auto file = temporary.write("Quillet.conf", "old");
    const auto victim = temporary.write("victim", "untouched");
    const auto planted = temporary.path() / ".Quillet.conf.probe";
    // A link already stands under a plausible fixed name. A scratch file written through it would
    // change victim, so scratch must pick a name that is new.
    fs::create_symlink(victim, planted);

    std::error_code error;
    const auto first = AtomicFile::scratch(file, "one", error);
    ASSERT_FALSE(error);
    const auto second = AtomicFile::scratch(file, "two", error);
    ASSERT_FALSE(error);

    EXPECT_NE(first, second);
    EXPECT_EQ(first.parent_path(), file.parent_path());
    EXPECT_EQ(bytesOf(first), "one");
    EXPECT_EQ(bytesOf(second), "two");
    EXPECT_EQ(bytesOf(file), "old");
    EXPECT_EQ(bytesOf(victim), "untouched");
    // Both scratch files are still there, so removing them falls to the caller. The extra brackets
    // keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(entriesOf(temporary.path()),
              (std::set<fs::path>{file, victim, planted, first, second}));
}

TEST(AtomicFileTest, AScratchFileThatCannotBeWrittenWholeLeavesNothing) {
    const TemporaryFolder temporary;
    const auto file = temporary.write("Quillet.conf", "old");
    std::error_code error;
    {
        // Of the 4096 bytes at most 512 fit, so the write fails partway, with a file already
        // begun. The limit ends with the block.
        const test::FileSizeLimit limit(512);
        EXPECT_EQ(AtomicFile::scratch(file, std::string(4096, 'x'), error), fs::path());
    }
    // Error codes are equal only if value and category both match, so EFBIG has to come in the
    // generic category.
    EXPECT_EQ(error, std::error_code(EFBIG, std::generic_category()));
    EXPECT_EQ(AtomicFile::scratch(temporary.path() / "none" / "Quillet.conf", "x", error),
              fs::path());
    EXPECT_EQ(error, std::make_error_code(std::errc::no_such_file_or_directory));
    // Checked after both failures: neither the half-written file nor the folder "none" may remain.
    EXPECT_EQ(entriesOf(temporary.path()), std::set<fs::path>{file});
}

TEST(AtomicFileTest, RefusesWhatIsNotARegularFileAndLeavesItInPlace) {
    struct Case {
        const char* description;
        NotAFile thing;
        std::error_code expected;
    };
    // Not constexpr like the other tables, because these error codes are made at run time.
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
        const auto typeBefore = fs::symlink_status(file).type();
        const auto entriesBefore = entriesOf(temporary.path());

        // A link to nothing is refused here as dangling, whereas create reports the same thing as
        // file_exists.
        EXPECT_EQ(AtomicFile::write(file, "new"), c.expected);

        EXPECT_EQ(fs::symlink_status(file).type(), typeBefore);
        EXPECT_EQ(entriesOf(temporary.path()), entriesBefore);
    }
}

} // namespace
} // namespace quillet
