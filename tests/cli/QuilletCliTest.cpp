// The built quillet-cli run as a process: HP-10C arithmetic from tokens, our own firmware
// through --rom, continuous memory across runs, programs saved and loaded through library
// files, and the line and exit status of each kind of mistake.
#include "core/ProgramInfo.h"
#include "programs/ProgramLibrary.h"
#include "support/FileContents.h"
#include "support/FileSizeLimit.h"
#include "support/KeyEchoFirmware.h"
#include "support/NutAssembler.h"
#include "support/ProgramFixtures.h"
#include "support/SpecialFiles.h"
#include "support/TemporaryFolder.h"

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Each test spawns a built tool as a child process in a temporary folder and compares its exit
// status, its two output streams and the files it leaves with what is expected. run() is start()
// followed by finish(); tests that need several children at once call the two themselves, with a
// tag for each child. A test gets a fixture, and so a folder, of its own: state files, libraries
// and installed ROMs last from one run to the next within a test. The environment declared here is
// the test process's own, which start() filters before handing it on.
extern char** environ;

namespace quillet {
namespace {

using Arguments = std::vector<std::string>;
using test::bytesOf;
using test::KeyEchoFirmware;
using test::TemporaryFolder;

struct Outcome {
    // -1 when the process did not exit by itself.
    int status = -1;
    // Both streams are kept whole, with their final line breaks, so that a comparison also catches
    // a missing or an additional line.
    std::string out;
    std::string err;
};

// The key echo firmware shows a key's scan code in the two rightmost digits.
std::string showing(std::string_view code) {
    // Nine blanks and a code of two characters fill the eleven places of the display: "18" gives
    // nine spaces, 18 and the line break.
    return std::string(9, ' ') + std::string(code) + "\n";
}

class QuilletCliTest : public ::testing::Test {
protected:
    // Runs the tool in the test's folder, with a ROM search that finds nothing of the machine's
    // and a German environment that the messages must not follow.
    Outcome run(const Arguments& arguments, const char* program = QUILLET_CLI) const {
        // The empty tag makes every run() write to the same stdout and stderr files. That works
        // because one run ends before the next starts, and opening the files empties them.
        const pid_t child = start(arguments, "", program);
        Outcome outcome;
        // start() has reported the failure already. The early return matters because waitpid()
        // takes 0 as any child of the process group, not as no child; the caller sees status -1
        // and empty output.
        if (child <= 0) {
            return outcome;
        }
        return finish(child, "");
    }

    // Starts the tool as run() does, its output going to files named with tag; 0 when it could
    // not be started.
    pid_t start(const Arguments& arguments, const std::string& tag,
                const char* program = QUILLET_CLI) const {
        // Variables that are set again below are dropped first, since a name that is in the list
        // twice would leave it to the child's lookup which value counts. The prefix LANG covers
        // LANGUAGE as well.
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view variable(*entry);
            if (!variable.starts_with("XDG_DATA_") && !variable.starts_with("LANG") &&
                !variable.starts_with("LC_")) {
                environment.emplace_back(variable);
            }
        }
        // Neither folder is created here. A test can therefore tell from the existence of "data"
        // whether the tool has written anything for the user.
        environment.push_back("XDG_DATA_HOME=" + (folder.path() / "data").string());
        environment.push_back("XDG_DATA_DIRS=" + (folder.path() / "shared").string());
        environment.push_back("LANGUAGE=de");
        environment.push_back("LANG=de_DE.UTF-8");

        // The program comes first because a process expects its own name as argument 0; the same
        // string is the path to start.
        std::vector<std::string> command{program};
        command.insert(command.end(), arguments.begin(), arguments.end());
        // The list points into the strings themselves, so the vector passed in must stay alive and
        // unchanged until the process is spawned. It is taken by non-const reference because argv
        // and envp want char*, and the null pointer at the end is what marks their length.
        const auto pointers = [](std::vector<std::string>& texts) {
            std::vector<char*> list;
            for (auto& text : texts) {
                list.push_back(text.data());
            }
            list.push_back(nullptr);
            return list;
        };
        auto argv = pointers(command);
        auto envp = pointers(environment);

        // The tag keeps children that run at the same time out of each other's output; finish()
        // needs the same tag to find the files again.
        const auto outFile = folder.path() / ("stdout" + tag);
        const auto errFile = folder.path() / ("stderr" + tag);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The output goes to files instead of pipes, so nobody has to read while the child runs,
        // and a child with much to say cannot block on a full pipe while others are being started.
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // The actions are carried out in the order they were added, so the output files are opened
        // before the change of folder. From then on relative names in the arguments, such as
        // "trace.txt", mean files in the test's folder. The program is looked up after the change
        // too, so a relative program path would be sought there.
        posix_spawn_file_actions_addchdir_np(&actions, folder.path().c_str());
        pid_t child = 0;
        // posix_spawn() returns the error number instead of setting errno, which is why the
        // message below is made from its result. It does not search PATH either: the program has
        // to be given as a path.
        const int spawned =
            posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            // ADD_FAILURE lets the function go on to return a value; the fatal assertions of
            // GoogleTest can be used only in functions that return void.
            ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(spawned);
            return 0;
        }
        return child;
    }

    // Waits for the child to end before reading its files, so the texts are complete. The wait
    // also reaps the child, so each one can be finished only once. After a death by signal the
    // status stays -1, but what was written until then is still returned for the failure message.
    Outcome finish(pid_t child, const std::string& tag) const {
        Outcome outcome;
        int wait = 0;
        if (waitpid(child, &wait, 0) == child && WIFEXITED(wait)) {
            outcome.status = WEXITSTATUS(wait);
        }
        outcome.out = bytesOf(folder.path() / ("stdout" + tag));
        outcome.err = bytesOf(folder.path() / ("stderr" + tag));
        return outcome;
    }

    // Only builds the name; nothing is created, so it also serves for files that must be missing.
    std::string path(const std::string& name) const { return (folder.path() / name).string(); }

    // Writes the firmware as object text into the test's folder itself, which is not one of the
    // folders searched for ROMs. A run sees the file only when it is named with --rom or has been
    // put in place with install-rom.
    std::string installROM() const {
        return folder.write("echo.obj", test::toObjectText(KeyEchoFirmware::image())).string();
    }

    TemporaryFolder folder;
};

// The tokens mix key names, characters and key codes: 35, 6, 36, 7, 20 is CLx 6 ENTER 7 × and
// gives 42. Results come with four decimals, while a number still being entered stands as typed,
// as in "-12.". The wait between two keys must not disturb the entry.
TEST_F(QuilletCliTest, DoesHP10CArithmeticFromTokens) {
    struct Case {
        Arguments tokens;
        std::string display;
    };
    // A fresh HP-10C shows "Pr Error", which the first key only clears.
    const std::vector<Case> cases = {
        {{}, "  Pr Error\n"},
        {{"CLx", "2", "ENTER", "3", "+"}, " 5.0000\n"},
        {{"CLx", "7", "ENTER", "2", "÷"}, " 3.5000\n"},
        {{"CLx", "1", "2", "CHS"}, "-12.\n"},
        {{"35", "6", "36", "7", "20"}, " 42.0000\n"},
        {{"CLx", "1", ",", "5", "ENTER", "4", "*"}, " 6.0000\n"},
        {{"CLx", "9", "ENTER", "4", "-"}, " 5.0000\n"},
        {{"CLx", "1", "ENTER", "8", "/"}, " 0.1250\n"},
        {{"CLx", "2", "wait=0.5", "ENTER", "5", "."}, " 5.\n"},
    };
    for (const auto& tc : cases) {
        Arguments arguments{"keys", "hp10c"};
        arguments.insert(arguments.end(), tc.tokens.begin(), tc.tokens.end());
        // No --state is given, so no case sees the stack or the display that an earlier one left
        // behind.
        const auto outcome = run(arguments);
        SCOPED_TRACE(tc.display);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.out, tc.display);
        EXPECT_EQ(outcome.err, "");
    }
}

// The counter 1 + GTO 01 runs for 0.6 s of simulated time, from R/S going down (held 0.1 s,
// then 0.3 s after the key, then the wait) to the next R/S: six lines, two rounds, at 1x.
TEST_F(QuilletCliTest, RunsAProgramAtTheChosenSpeed) {
    struct Case {
        std::optional<std::string> speed;
        std::string display;
    };
    // Six lines in 0.6 s are 0.1 s for a line, and a round of three lines adds 1 to the 0 that CLx
    // left, so 1x shows 2. The other speeds multiply the rounds: 10 gives 20, 100 gives 200, and
    // max gives 20,000, ten thousand times the pace of 1x. Without the option the result must be
    // that of 1.
    const std::vector<Case> cases = {
        {std::nullopt, " 2.0000\n"}, {"1", " 2.0000\n"},        {"10", " 20.0000\n"},
        {"100", " 200.0000\n"},      {"max", " 20,000.0000\n"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.speed.value_or("not given"));
        // The two 43 tokens enclose the lines being keyed in: 1, + and GTO 01. The first R/S
        // starts the program and the second stops it, so that the display holds still at the count
        // reached.
        Arguments arguments{"keys", "hp10c", "CLx", "43",  "1",        "+",  "GTO",
                            "0",    "1",     "43",  "R/S", "wait=0.2", "R/S"};
        if (tc.speed) {
            // The option goes in behind "keys" and the model, ahead of the first key.
            arguments.insert(arguments.begin() + 2, {"--speed", *tc.speed});
        }
        const auto outcome = run(arguments);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.out, tc.display);
    }
}

// The expected text is built from the constant in ProgramInfo.h, so a new version number needs no
// change here.
TEST_F(QuilletCliTest, PrintsTheBuildsVersion) {
    const auto outcome = run({"--version"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "quillet-cli " + std::string(programVersion) + "\n");
    EXPECT_EQ(outcome.err, "");
}

TEST_F(QuilletCliTest, RunsOurFirmwareOnEveryFirmwareModelThroughRom) {
    const auto rom = installROM();
    for (const std::string model : {"hp11c", "hp12c", "hp15c", "hp16c"}) {
        SCOPED_TRACE(model);
        // The ON tap of a first start shows ON's scan code; a key shows its own.
        EXPECT_EQ(run({"keys", model, "--rom", rom}).out, showing("18"));
        // The display shows only the last key, STO, with code C8. --segments adds a line with one
        // group for each of the eleven places: nine dark ones, then 0039 with the four segments of
        // C and 007f with the seven of 8.
        const auto outcome = run({"keys", model, "--rom", rom, "ENTER", "STO", "--segments"});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.out,
                  showing("C8") + "0000 0000 0000 0000 0000 0000 0000 0000 0000 0039 007f\n");
    }
}

TEST_F(QuilletCliTest, KeepsContinuousMemoryAcrossRuns) {
    const auto state = path("hp10c.state");
    // The state file does not exist yet, which counts as a fresh start. ENTER copies 42 into Y, so
    // the single + of the next run gives 84 only if the whole stack came back, not just the number
    // on show.
    ASSERT_EQ(run({"keys", "hp10c", "--state", state, "CLx", "4", "2", "ENTER"}).out, " 42.0000\n");
    ASSERT_TRUE(std::filesystem::is_regular_file(state));
    const auto second = run({"keys", "hp10c", "--state", state, "+"});
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, " 84.0000\n");

    // The firmware's snapshot brings back the display without the ON tap of a first start.
    const auto rom = installROM();
    const auto firmwareState = path("hp15c.state");
    // RCL's code 88 differs from the 18 of a first start, so the run without keys below tells a
    // restored display from a new start.
    ASSERT_EQ(run({"keys", "hp15c", "--rom", rom, "--state", firmwareState, "RCL"}).out,
              showing("88"));
    EXPECT_EQ(run({"keys", "hp15c", "--rom", rom, "--state", firmwareState}).out, showing("88"));
}

TEST_F(QuilletCliTest, SavesAProgramAndLoadsItIntoAFreshCalculator) {
    const auto library = path("mine.txt");
    // A value in a register is enough to make something worth saving. --save takes the file and a
    // name, and creates the file when it is missing.
    const auto saved = run({"keys", "hp10c", "CLx", "5", "STO", "1", "--save", library + ":Five"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(saved.out, " 5.0000\n");
    // A second save into the same file adds to it: the new program gets the next number, 2, and
    // the first one stays.
    ASSERT_EQ(run({"keys", "hp10c", "CLx", "7", "STO", "2", "--save", library + ":Seven"}).status,
              0);
    const auto programs = ProgramLibrary::parse(bytesOf(library), ProgramMemory::hp10c());
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_EQ(programs[0].number, 1);
    EXPECT_EQ(programs[0].name, "Five");
    EXPECT_EQ(programs[1].number, 2);
    EXPECT_EQ(programs[1].name, "Seven");

    // The program is loaded before the keys are pressed, and CLx empties X, so the 5 can only come
    // from register 1. Program 2 holds its 7 in register 2, hence the 0 when register 1 is
    // recalled after loading it.
    const auto loaded = run({"keys", "hp10c", "--load", library + ":1", "CLx", "RCL", "1"});
    EXPECT_EQ(loaded.status, 0) << loaded.err;
    EXPECT_EQ(loaded.out, " 5.0000\n");
    EXPECT_EQ(run({"keys", "hp10c", "--load", library + ":2", "CLx", "RCL", "1"}).out, " 0.0000\n");

    const auto listed = run({"programs", "hp10c", library});
    EXPECT_EQ(listed.status, 0);
    // The listing has the format of the library file, so for a file the tool wrote itself the two
    // agree byte for byte.
    EXPECT_EQ(listed.out, bytesOf(library));
    EXPECT_EQ(listed.err, "");
}

TEST_F(QuilletCliTest, SavesStartedAtOnceAreAllInTheFileUnderNumbersOfTheirOwn) {
    const auto library = path("shared.txt");
    constexpr int savers = 24;
    std::vector<pid_t> children;
    for (int saver = 0; saver < savers; ++saver) {
        const auto name = "Saver " + std::to_string(saver);
        // The remainder plus one runs from 1 to 9: saver 8 stores 9 and saver 9 stores 1 again. A
        // token "10" would be read as a key code, and a stored 0 is what a cleared register holds
        // anyway.
        children.push_back(start({"keys", "hp10c", "CLx", std::to_string(saver % 9 + 1), "STO", "1",
                                  "--save", library + ":" + name},
                                 std::to_string(saver)));
    }
    int succeeded = 0;
    // The waiting starts only after the last child has been started, so that the saves can overlap
    // on the one file.
    for (int saver = 0; saver < savers; ++saver) {
        ASSERT_GT(children[saver], 0);
        const auto outcome = finish(children[saver], std::to_string(saver));
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        succeeded += outcome.status == 0 ? 1 : 0;
    }

    const auto programs = ProgramLibrary::parse(bytesOf(library), ProgramMemory::hp10c());
    // Measured against the saves that reported success, so a program that was lost although its
    // run returned 0 shows up here, apart from runs that failed openly.
    EXPECT_EQ(programs.size(), static_cast<std::size_t>(succeeded));
    const auto distinct = test::distinctIn(programs);
    EXPECT_EQ(distinct.numbers, programs.size());
    EXPECT_EQ(distinct.names, programs.size());
}

TEST_F(QuilletCliTest, MovesAProgramThroughFirmwareMemory) {
    const auto rom = installROM();
    const auto library =
        folder.write("in.txt", "HP11C\nPROGRAM 1\nNAME Data\nE0  00000012345678\nEND\n");
    const auto copy = path("out.txt");
    // Without any keys, the data goes from the library into the firmware's memory and from there
    // into the copy. Its name comes from --save, not from the program loaded.
    const auto outcome = run({"keys", "hp11c", "--rom", rom, "--load", library.string() + ":1",
                              "--save", copy + ":Copy"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const auto programs = ProgramLibrary::parse(bytesOf(copy), ProgramMemory::hp11c());
    ASSERT_EQ(programs.size(), 1u);
    // A register is written with its highest digit first, while digits() counts from the lowest.
    // The text 00000012345678 therefore reads 8, 7, 6 and so on down to the six zeros.
    EXPECT_EQ(programs[0].name, "Copy");
    EXPECT_EQ(programs[0].content.digits(0xE0),
              (ProgramContent::Digits{8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0}));
}

// The program keyed in, and one loaded into firmware memory, come out after the display as the
// step lines a library file writes for them.
TEST_F(QuilletCliTest, ListsTheProgramInTheCalculatorAfterTheKeys) {
    const auto keyed =
        run({"keys", "hp10c", "CLx", "43", "1", "+", "GTO", "0", "1", "43", "--list"});
    ASSERT_EQ(keyed.status, 0) << keyed.err;
    // The rest of the nine lines the HP-10C always has are GTO 00.
    std::string expected = "001  1         1\n002  40        +\n003  22 01     GTO 01\n";
    // The steps stay below ten, so two zeros in front make the three-digit line number.
    for (int step = 4; step <= 9; ++step) {
        expected += "00" + std::to_string(step) + "  22 00     GTO 00\n";
    }
    EXPECT_EQ(keyed.out, " 0.0000\n" + expected);

    const auto rom = installROM();
    const auto library = folder.write(
        "in.txt", "HP11C\nPROGRAM 1\nNAME Steps\nFC  0000000000A121\nFE  000000000001FC\nEND\n");
    const auto loaded =
        run({"keys", "hp11c", "--rom", rom, "--load", library.string() + ":1", "--list"});
    ASSERT_EQ(loaded.status, 0) << loaded.err;
    // The expected lines come from the library code, applied to the same file, so the test
    // compares the path through firmware memory with the direct one.
    const auto programs = ProgramLibrary::parse(bytesOf(library), ProgramMemory::hp11c());
    ASSERT_EQ(programs.size(), 1u);
    std::string lines;
    for (const auto& line :
         ProgramLibrary::stepLines(programs[0].content, ProgramMemory::hp11c())) {
        lines += line + '\n';
    }
    // Without this check a program that yields no lines would match an empty listing and prove
    // nothing.
    ASSERT_FALSE(lines.empty());
    // Cuts off the display line, which comes first. Should there be no line break at all, npos + 1
    // is 0 and the whole output is compared.
    EXPECT_EQ(loaded.out.substr(loaded.out.find('\n') + 1), lines);
}

TEST_F(QuilletCliTest, ListsALibraryWithItsReadErrorsInEnglish) {
    const auto library = folder.write(
        "bad.txt", "HP10C\nPROGRAM 1\nNAME Good\nEND\nPROGRAM 2\nNAME Bad\nE0  zz\nEND\n");
    const auto outcome = run({"programs", "hp10c", library.string()});
    EXPECT_EQ(outcome.status, 0);
    // The program with the bad line is still listed, with empty content, and the status stays 0: a
    // read error is reported but does not make the listing fail.
    EXPECT_EQ(outcome.out,
              ProgramLibrary::format({{1, "Good", {}, std::nullopt}, {2, "Bad", {}, std::nullopt}},
                                     ProgramMemory::hp10c()));
    EXPECT_EQ(outcome.err, "program 2: bad line “E0  zz”\n");
}

// The steps before the bad one are the program, listed as written.
TEST_F(QuilletCliTest, NamesAStepTheModelHasNotOnStandardError) {
    const auto library =
        folder.write("steps.txt", "HP10C\nPROGRAM 3\nNAME Steps\n001  42 11  x²\n002  FOO\nEND\n");
    const auto outcome = run({"programs", "hp10c", library.string()});
    EXPECT_EQ(outcome.status, 0);
    // The leading line break ties the match to the start of a line. Step 002 could not be read, so
    // it appears as the GTO 00 that fills unused lines. The error names the program by its number
    // in the file, 3, although it is the only one there.
    EXPECT_NE(outcome.out.find("\n001  42 11     x²\n002  22 00     GTO 00\n"), std::string::npos)
        << outcome.out;
    EXPECT_EQ(outcome.err, "program 3: bad line “002  FOO”\n");
}

TEST_F(QuilletCliTest, InstallsAROMFileIntoTheUsersFolderWhereTheSearchFindsIt) {
    const auto rom = installROM();
    // The installed file is named after the model, not after the source: echo.obj becomes 15c.obj.
    // The folders above it do not exist yet, so the first install has to create them.
    const auto installed = folder.path() / "data" / "Quillet" / "15c.obj";
    const auto first = run({"install-rom", "hp15c", rom});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "installed " + installed.string() + "\n");
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(bytesOf(installed), bytesOf(rom));
    // No --rom needed any more.
    EXPECT_EQ(run({"keys", "hp15c"}).out, showing("18"));

    // Installed already: refused without --replace, and the file stays.
    const auto dark = folder.write("dark.obj", "0000:000\n").string();
    // The file given here differs from the installed one, so the comparison of the bytes below
    // would reveal an overwrite.
    const auto again = run({"install-rom", "hp15c", dark});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.err, "quillet-cli: the HP-15C has a ROM file already: \"" + installed.string() +
                             "\"; --replace replaces it\n");
    EXPECT_EQ(bytesOf(installed), bytesOf(rom));

    // Replaced; a file the model stays dark with goes in with a warning.
    const auto replaced = run({"install-rom", "hp15c", "--replace", dark});
    EXPECT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_EQ(replaced.out, "installed " + installed.string() + "\n");
    EXPECT_EQ(replaced.err,
              "quillet-cli: warning: the HP-15C's display stays off with \"" + dark + "\"\n");
    EXPECT_EQ(bytesOf(installed), "0000:000\n");

    // What is no file where the ROM goes is left alone, also with --replace.
    std::filesystem::remove(installed);
    // The pipe can only be made once the installed file is gone from its place. A plain open of it
    // for reading would wait for a writer, so the final check looks at its type and not at its
    // content.
    test::makePipe(installed);
    const auto blocked = run({"install-rom", "hp15c", "--replace", rom});
    EXPECT_EQ(blocked.status, 2);
    EXPECT_EQ(blocked.out, "");
    EXPECT_EQ(blocked.err, "quillet-cli: \"" + installed.string() +
                               "\" is not a regular file; it is left as it is\n");
    EXPECT_EQ(std::filesystem::symlink_status(installed).type(), std::filesystem::file_type::fifo);
}

TEST_F(QuilletCliTest, RefusesEveryMistakeWithOneLineAndItsStatus) {
    const auto rom = installROM();
    const auto notARom = folder.write("text.obj", "no words here\n").string();
    const auto library = folder.write(
        "lib.txt",
        "HP10C\nPROGRAM 1\nNAME Bad\nE0  zz\nEND\nPROGRAM 2\nNAME Ten\nFE  000000000003FB\nEND\n");
    std::filesystem::create_directory(folder.path() / "folder");
    const auto aFolder = path("folder");
    const auto data = path("data");
    // The field usage says whether the usage text must follow the first line; when it is false,
    // that line has to be all there is.
    struct Case {
        Arguments arguments;
        int status;
        std::string firstLine;
        bool usage;
    };
    // The status sorts the mistakes: 2 for a command line or a file that cannot be used, 1 for
    // something the calculator refuses or has nothing to give for, 3 for a model left without a
    // usable ROM. The same text file therefore gives 3 with --rom but 2 with install-rom.
    const std::vector<Case> cases = {
        {{}, 2, "quillet-cli: no command given", true},
        {{"press", "hp10c", "1"}, 2, "quillet-cli: unknown command \"press\"", true},
        {{"keys", "hp99c", "1"}, 2, "quillet-cli: unknown model \"hp99c\"", true},
        {{"keys", "hp10c", "--fast", "1"}, 2, "quillet-cli: unknown option \"--fast\"", true},
        {{"keys", "hp10c", "--speed", "1000", "1"},
         2,
         "quillet-cli: --speed takes 1, 10, 100 or max, not \"1000\"",
         false},
        {{"keys", "hp10c", "1", "PMT"},
         2,
         "quillet-cli: \"PMT\" is not a key of the HP-10C",
         false},
        {{"keys", "hp10c", "--state", aFolder, "1"},
         2,
         "quillet-cli: cannot read \"" + aFolder + "\": it is a folder",
         false},
        {{"keys", "hp15c", "--rom", path("none.obj")},
         2,
         "quillet-cli: cannot read \"" + path("none.obj") + "\": there is no such file",
         false},
        {{"keys", "hp10c", "--load", path("none.txt") + ":1"},
         2,
         "quillet-cli: cannot read \"" + path("none.txt") + "\": there is no such file",
         false},
        {{"programs", "hp10c", aFolder},
         2,
         "quillet-cli: cannot read \"" + aFolder + "\": it is a folder",
         false},
        {{"keys", "hp10c", "--load", library.string() + ":9"},
         2,
         "quillet-cli: there is no program 9 of \"" + library.string() + "\"",
         false},
        {{"keys", "hp10c", "--load", library.string() + ":1"},
         2,
         "quillet-cli: program 1 of \"" + library.string() +
             "\" cannot be loaded: bad line “E0  zz”",
         false},
        // Ten program lines are no allocation the HP-10C can make.
        {{"keys", "hp10c", "--load", library.string() + ":2"},
         1,
         "quillet-cli: the HP-10C did not take program 2 of \"" + library.string() + "\"",
         false},
        {{"keys", "hp10c", "CLx", "--save", path("new.txt") + ":Nothing"},
         1,
         "quillet-cli: There is nothing to save.",
         false},
        {{"keys", "hp15c", "1"},
         3,
         // Not the folder it runs in; beside itself, as it runs from its build tree.
         "quillet-cli: no usable 15c.obj for the HP-15C; searched in: " + data + "/Quillet, " +
             path("shared") + "/Quillet, " +
             (std::filesystem::path(QUILLET_CLI).parent_path() / ".." / "Resources").string(),
         false},
        {{"keys", "hp16c", "--rom", notARom},
         3,
         "quillet-cli: \"" + notARom + "\" holds no ROM image",
         false},
        {{"install-rom", "hp15c", notARom},
         2,
         "quillet-cli: \"" + notARom + "\" is not a ROM object file",
         false},
        {{"install-rom", "hp15c", aFolder},
         2,
         "quillet-cli: \"" + aFolder + "\" is not a regular file",
         false},
        {{"install-rom", "hp11c", path("none.obj")},
         2,
         "quillet-cli: cannot read \"" + path("none.obj") + "\": there is no such file",
         false},
        {{"install-rom", "hp10c", rom},
         2,
         "quillet-cli: the HP-10C runs without a ROM file",
         false},
        {{"install-rom", "hp15c"},
         2,
         "quillet-cli: install-rom needs one FILE after the MODEL",
         true},
        {{"install-rom", "hp15c", rom, rom},
         2,
         "quillet-cli: install-rom needs one FILE after the MODEL",
         true},
        {{"install-rom", "hp15c", "--force", rom},
         2,
         "quillet-cli: install-rom takes no option \"--force\"",
         true},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.firstLine);
        const auto outcome = run(tc.arguments);
        EXPECT_EQ(outcome.status, tc.status);
        const auto end = outcome.err.find('\n');
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(outcome.err.substr(0, end), tc.firstLine);
        // The usage text has to begin right after the first line break. "quillet-cli: no command
        // given" has 29 characters, so end is 29 and the text must be found at 30. If it is
        // missing, find() returns npos, which is never end + 1 once a line break has been found.
        EXPECT_EQ(outcome.err.find("usage: quillet-cli") == end + 1, tc.usage) << outcome.err;
        if (!tc.usage) {
            EXPECT_EQ(outcome.err.size(), end + 1) << outcome.err;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(path("new.txt")));
    // Every refusal came before the calculator could write anything of its own.
    EXPECT_FALSE(std::filesystem::exists(data));
}

TEST_F(QuilletCliTest, RomsListsAROMObjectFileWithItsInstructionsAndTargets) {
    const auto rom = folder.write("tiny.obj", test::toObjectText(test::assemble(R"(
        .org 0
loop:   ldi 0x2a
        c=c+1 x
        jnc loop
        call 0x0123
)")));
    const auto outcome = run({"--disassemble", rom.string()}, QUILLET_ROMS);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // Six words make four lines, as LDI and the call take two each. The jump's upper seven bits in
    // 3eb are -3, which leads from 0003 back to 0000. In 08d 004 the address 0123 is split into
    // its low byte 23 and its high byte 01, each shifted left by two bits.
    EXPECT_EQ(outcome.out, "0000  130 02a  LDI 02a\n"
                           "0002  226      C=C+1 X\n"
                           "0003  3eb      JNC 0000\n"
                           "0004  08d 004  ?NC XQ 0123\n");
    EXPECT_EQ(outcome.err, "");
    const auto help = run({"--help"}, QUILLET_ROMS);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--disassemble FILE"), std::string::npos) << help.out;
}

TEST_F(QuilletCliTest, RomsRefusesWhatIsNoROMObjectFileWithoutWaiting) {
    // Opening a pipe for reading normally blocks until somebody writes to it, and nobody does
    // here. The tool has to recognize the pipe instead of waiting on it.
    test::put(test::NotAFile::pipe, path("pipe.obj"));
    std::filesystem::create_directory(path("folder.obj"));
    folder.write("text.obj", "no words here\n");
    struct Case {
        Arguments arguments;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"--disassemble", "pipe.obj"}, "quillet-roms: \"pipe.obj\" is not a regular file\n"},
        {{"--disassemble", "folder.obj"},
         "quillet-roms: \"folder.obj\" is a folder, not a ROM object file\n"},
        {{"--disassemble", "text.obj"}, "quillet-roms: \"text.obj\" is not a ROM object file\n"},
        {{"--disassemble", "none.obj"},
         "quillet-roms: cannot read \"none.obj\": there is no such file\n"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.arguments.back());
        const auto started = std::chrono::steady_clock::now();
        const auto outcome = run(tc.arguments, QUILLET_ROMS);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err, tc.err);
        EXPECT_EQ(outcome.out, "");
    }
    // An option without its file is a mistake in the command line, so here the usage text itself
    // opens the error output.
    const auto wrong = run({"--disassemble"}, QUILLET_ROMS);
    EXPECT_EQ(wrong.status, 2);
    EXPECT_TRUE(wrong.err.starts_with("usage: quillet-roms")) << wrong.err;
}

TEST_F(QuilletCliTest, TracesTheFirmwareFromAnAddressForAsManyLinesAsAsked) {
    const auto rom = installROM();
    // ENTER's code 84 arrives in C three digits from the right, and RCR 1 moves it one digit
    // further right, from 84000 to 8400. The old value of N is still 18000, with the code of the
    // ON tap at the start, so the trace begins with the key given and not with that tap.
    const std::string trace = "0006  220      C=KEY        C: 00000000000000 → 00000000084000\n"
                              "0007  070      N=C          N: 00000000018000 → 00000000084000\n"
                              "0008  33c      RCR 1        C: 00000000084000 → 00000000008400\n";
    const Arguments options = {"--trace-from", "6", "--trace-limit", "3", "ENTER"};
    Arguments toOut = {"keys", "hp11c", "--rom", rom, "--trace", "-"};
    toOut.insert(toOut.end(), options.begin(), options.end());
    const auto outcome = run(toOut);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // With "-" the trace shares standard output with the display, which comes last.
    EXPECT_EQ(outcome.out, trace + showing("84"));

    // Through a link, which stays a link, into the file it names, which loses what it held.
    folder.write("trace.txt", std::string(5000, 'x'));
    std::filesystem::create_symlink("trace.txt", path("link.txt"));
    Arguments toFile = {"keys", "hp11c", "--rom", rom, "--trace", "link.txt"};
    toFile.insert(toFile.end(), options.begin(), options.end());
    const auto written = run(toFile);
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, showing("84"));
    EXPECT_EQ(bytesOf(path("trace.txt")), trace);
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.txt")));
}

TEST_F(QuilletCliTest, TracesHP10CProgramLinesWithTheirKeysAndX) {
    const auto outcome =
        run({"keys", "hp10c", "--trace", "-", "--trace-from", "3", "--trace-limit", "2", "CLx",
             "43", "1", "+", "GTO", "0", "1", "43", "R/S", "wait=0.2", "R/S"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "003  22 01     GTO 01       X: 1\n"
                           "001  1         1            X: 1\n"
                           " 2.0000\n");
}

TEST_F(QuilletCliTest, RefusesATraceFileThatIsNoRegularFileWithoutWaitingOrRunning) {
    const auto rom = installROM();
    test::put(test::NotAFile::pipe, path("pipe.txt"));
    test::put(test::NotAFile::linkToPipe, path("piped.txt"));
    std::filesystem::create_directory(path("folder.txt"));
    for (const std::string name : {"pipe.txt", "piped.txt", "folder.txt"}) {
        SCOPED_TRACE(name);
        const auto started = std::chrono::steady_clock::now();
        const auto outcome = run({"keys", "hp11c", "--rom", rom, "--trace", name, "ENTER"});
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        EXPECT_EQ(outcome.status, 2);
        // Only the start of the message is compared, because the reason after the colon depends on
        // what stands in the file's place. The empty standard output below shows that no keys were
        // run.
        EXPECT_TRUE(outcome.err.starts_with("quillet-cli: cannot write \"" + name + "\": "))
            << outcome.err;
        EXPECT_EQ(outcome.out, "");
    }
    // The pipe and the folder must still be what they were, not replaced by a new trace file.
    EXPECT_TRUE(std::filesystem::is_fifo(path("pipe.txt")));
    EXPECT_TRUE(std::filesystem::is_directory(path("folder.txt")));
}

TEST_F(QuilletCliTest, ATraceThatDoesNotFitOnTheDiskFailsTheRun) {
    const auto rom = installROM();
    // The limit is set before the child is started. A trace line takes about 65 bytes, so some
    // sixty lines fill the 4096 and the next write fails.
    const test::FileSizeLimit limit(4096);
    const auto outcome = run({"keys", "hp11c", "--rom", rom, "--trace", "trace.txt", "ENTER"});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, "quillet-cli: cannot write \"trace.txt\": File too large\n");
}

TEST_F(QuilletCliTest, RefusesATraceIntoAFileTheCommandLineUsesForSomethingElse) {
    const auto rom = installROM();
    // Neither text is a valid state or library, so the refusal expected below also shows that the
    // trace's target is checked before these files are read.
    folder.write("memory.bin", "kept");
    folder.write("library.txt", "kept too");
    std::filesystem::create_symlink("library.txt", path("link.txt"));
    struct Case {
        Arguments arguments;
        std::string trace;
        std::string option;
    };
    // Two of the cases name one file in two ways: a link against its target, and the target with
    // "./" against the link. The comparison has to find the file behind a name, while the message
    // repeats the name as it was given.
    const std::vector<Case> cases = {
        {{"keys", "hp11c", "--rom", rom}, rom, "--rom"},
        {{"keys", "hp10c", "--state", "memory.bin"}, "memory.bin", "--state"},
        {{"keys", "hp10c", "--save", "library.txt:Mine", "1"}, "link.txt", "--save"},
        {{"keys", "hp10c", "--load", "link.txt:1"}, "./library.txt", "--load"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.option);
        Arguments arguments = tc.arguments;
        arguments.insert(arguments.end(), {"--trace", tc.trace});
        const auto outcome = run(arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err, "quillet-cli: the trace cannot go into \"" + tc.trace +
                                   "\", the file of " + tc.option + "\n");
    }
    // Opening a trace file empties it, so the unchanged contents show that the refusal came first.
    EXPECT_EQ(bytesOf(path("memory.bin")), "kept");
    EXPECT_EQ(bytesOf(path("library.txt")), "kept too");
    EXPECT_EQ(bytesOf(rom), test::toObjectText(KeyEchoFirmware::image()));
}

TEST_F(QuilletCliTest, RefusesATraceFileAnotherRunIsWritingInto) {
    const auto rom = installROM();
    const auto trace = folder.write("trace.txt", "the other run's lines\n");
    // A descriptor for reading is enough for flock(), and it leaves the file's content alone.
    // O_CLOEXEC keeps it from being passed on to the child, which has to meet the lock as a
    // stranger.
    const int held = ::open(trace.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // LOCK_NB makes the test fail at once, instead of hanging, if the lock cannot be had.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const auto outcome = run({"keys", "hp11c", "--rom", rom, "--trace", "trace.txt", "ENTER"});
    ::close(held);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err,
              "quillet-cli: cannot write \"trace.txt\": another program keeps the file locked\n");
    // The tool must find the lock before it empties the file, or the other run's lines would be
    // gone despite the refusal.
    EXPECT_EQ(bytesOf(trace), "the other run's lines\n");
}

} // namespace
} // namespace quillet
