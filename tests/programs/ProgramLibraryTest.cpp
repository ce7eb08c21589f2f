/*
 * Checks the text file that holds a collection of calculator programs, in both directions: format
 * writes the header, comments, step listing and registers, and parse reads the programs back. The
 * registers carry the program; the listed steps are for the reader and are ignored on the way in.
 * A ProgramMemory passed to both decides which addresses and digits count. Most of the parsing
 * tests feed hand-made text, because such files can be edited, and the last one feeds very large
 * and random input. One test changes the language shared by the whole process and has to put it
 * back.
 */
#include "programs/ProgramLibrary.h"

#include "core/model/CalculatorModel.h"
#include "core/settings/Localization.h"
#include "core/text/Strings.h"
#include "programs/ProgramReader.h"
#include "support/ProgramFixtures.h"
#include "support/UnicodeSpaces.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {
namespace {

using test::contentOf;
using test::reg;

using Digits = ProgramContent::Digits;

// Keeps empty lines, and text that ends in a line break yields a final empty string; that is why
// the expected listings below end with one.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find('\n', start);
        // On the last line end is npos, and npos - start is far more than what is left; substr
        // cuts the count down to the end of the text.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 1;
    }
}

// German wording of the comment lines on what gets loaded, kept here as literals so that a changed
// text shows up as a failure.
constexpr std::string_view fileComment1 =
    "# Geladen wird das Speicherabbild (Register und 14 Ziffern hexadezimal, Stelle 13 zuerst;";
constexpr std::string_view fileComment2 = "# fehlende Register sind null). Die Schritte sind aus "
                                          "den Programmcodes ermittelt, nur zum Lesen.";

TEST(ProgramLibraryTest, FormatsTheLibraryLineByLine) {
    // In FE the digits 2FC mean two bytes used in register FC. FC ends in A60A and is read from
    // the low end: 0A is LBL A, then A6 is RCL Σ+. The registers are given out of order, with E1
    // all zero, to show the sorting and the omission of zero registers. The second program's error
    // has no place in the file.
    const std::vector<CalculatorProgram> programs = {
        {1, "Demo",
         contentOf({{0xFE, "000000000002FC"},
                    {0xFC, "0000000000A60A"},
                    {0xE0, "00000000000123"},
                    {0xE1, "00000000000000"}}),
         std::nullopt},
        {2, "Empty", {}, ProgramError::badRegisterLine("not written")},
    };
    // Key codes are padded to eight columns, so the names line up. A program without steps has no
    // listing block, only the blank line after its name.
    const std::vector<std::string> expected = {
        "HP11C",
        "",
        std::string(fileComment1),
        std::string(fileComment2),
        "# E0-E9 = R0-R9, EA-F3 = R.0-R.9, F4-FC Programm (wächst von FC abwärts, ab Zeile 64 in "
        "die",
        "# Datenregister ab R.9), FE Programmende, FF aktuelle Zeile. RI, RAN#, Stack und Flags "
        "bleiben.",
        "",
        "PROGRAM 1",
        "NAME Demo",
        "",
        "001  42 21 11  LBL A",
        "002  45 49     RCL \u03A3+",
        "",
        "E0  00000000000123",
        "FC  0000000000A60A",
        "FE  000000000002FC",
        "END",
        "",
        "PROGRAM 2",
        "NAME Empty",
        "",
        "END",
        "",
    };
    EXPECT_EQ(split(ProgramLibrary::format(programs, ProgramMemory::hp11c(), Language::german)),
              expected);
}

TEST(ProgramLibraryTest, LibraryWithoutProgramsIsHeaderAndComments) {
    const auto text = ProgramLibrary::format({}, ProgramMemory::hp16c());
    const auto lines = split(text);
    const auto comments = Strings::libraryComments("HP16C", Language::automatic);
    // Header and blank line, the comments, and the empty string after the final line break.
    ASSERT_EQ(lines.size(), 2 + comments.size() + 1);
    EXPECT_EQ(lines[0], "HP16C");
    EXPECT_EQ(lines[4], "# " + comments.at(2));
    EXPECT_EQ(lines.back(), "");
}

// The fixed comment lines follow the interface language; steps and registers do not.
TEST(ProgramLibraryTest, WritesTheCommentLinesInTheInterfaceLanguage) {
    struct Case {
        Language language;
        std::string_view loaded;
        std::string_view layout;
    };
    static constexpr std::array cases = {
        Case{Language::german, fileComment1,
             "# E0-E9 = R0-R9, EA-F3 = R.0-R.9, F4-FC Programm (wächst von FC abwärts, ab Zeile "
             "64 in die"},
        Case{Language::english,
             "# What is loaded is the memory image (register and 14 hexadecimal digits, digit 13 "
             "first;",
             "# E0-E9 = R0-R9, EA-F3 = R.0-R.9, F4-FC program (grows down from FC, from line 64 "
             "into the"},
    };
    // Restores the shared language when the test ends, also when an ASSERT leaves it early. The
    // old value is read here, before the loop sets another; without this, later tests would run in
    // the last language set.
    const struct LanguageKept {
        Language before = Localization::shared().language();
        ~LanguageKept() { Localization::shared().setLanguage(before); }
    } kept;
    const std::vector<CalculatorProgram> programs = {
        {1, "Demo", contentOf({{0xFE, "000000000001FC"}, {0xFC, "0000000000000A"}}), {}}};
    // Filled by the first language and compared with by the next, so the programs' part must come
    // out the same in both.
    std::vector<std::string> programLines;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        Localization::shared().setLanguage(c.language);
        // No language is passed, so the shared setting decides.
        const auto lines = split(ProgramLibrary::format(programs, ProgramMemory::hp11c()));
        // Guards the fixed indices below.
        ASSERT_GT(lines.size(), 5u);
        EXPECT_EQ(lines[2], c.loaded);
        EXPECT_EQ(lines[4], c.layout);
        const auto program = std::find(lines.begin(), lines.end(), "PROGRAM 1");
        ASSERT_NE(program, lines.end());
        if (programLines.empty()) {
            programLines.assign(program, lines.end());
        } else {
            EXPECT_EQ(std::vector<std::string>(program, lines.end()), programLines);
        }
    }
}

TEST(ProgramLibraryTest, EveryModelWithProgramsHasItsCommentLinesInBothLanguages) {
    for (const auto& model : CalculatorModel::all()) {
        if (!model.programMemory) {
            continue;
        }
        SCOPED_TRACE(model.name);
        const auto german = Strings::libraryComments(model.programMemory->header, Language::german);
        const auto english =
            Strings::libraryComments(model.programMemory->header, Language::english);
        // The two lines on what is loaded, then at least one on the model's layout.
        EXPECT_GT(german.size(), 2u);
        EXPECT_GT(english.size(), 2u);
        EXPECT_NE(german, english);
        // The last line belongs to the model's own layout, so the translation has to reach beyond
        // the common lines at the top.
        EXPECT_NE(german.back(), english.back());
    }
}

// Registers go out by address, not in image order: the HP-16C lists 06 after FF.
TEST(ProgramLibraryTest, RegisterLinesAreInAscendingAddressOrder) {
    const std::vector<CalculatorProgram> programs = {
        {4, "Float", contentOf({{0x06, "C0000000000000"}, {0xFF, "00000000000001"}}), {}}};
    // There is no end pointer in FE, hence no steps: the registers follow the name after a single
    // blank line.
    const auto text = ProgramLibrary::format(programs, ProgramMemory::hp16c());
    EXPECT_NE(text.find("NAME Float\n\n06  C0000000000000\nFF  00000000000001\nEND\n"),
              std::string::npos);
}

// The HP-12C's first step is the top byte of FE; the rest of FE holds the end and the line.
TEST(ProgramLibraryTest, ListsTheHP12CFromTheTopOfFE) {
    // The leading 0A of FE is the first step, STO .0. Reading goes on at the low end of FD with
    // A0, the decimal point, and the zero bytes after it list as GTO 00.
    const std::vector<CalculatorProgram> programs = {
        {1, "Two", contentOf({{0xFE, "0A000000000D00"}, {0xFD, "000000000000A0"}}), {}}};
    const auto lines = split(ProgramLibrary::format(programs, ProgramMemory::hp12c()));
    const auto first = std::find(lines.begin(), lines.end(), "001  44 48 0   STO .0");
    // Must hold before the two lines after it are looked at.
    ASSERT_NE(first, lines.end());
    EXPECT_EQ(*(first + 1), "002  48        .");
    EXPECT_EQ(*(first + 2), "003  43 33 00  GTO 00");
}

// Every blank separates fields, between keyword and value and within a name; a character that
// only looks like one is part of the field.
TEST(ProgramLibraryTest, EveryUnicodeSpaceSeparatorSeparatesFields) {
    // Puts the given character in each place a blank may stand: after a keyword, twice inside the
    // name, between address and digits, and at the end of a line.
    const auto parse = [](std::string_view blank) {
        const std::string b(blank);
        return ProgramLibrary::parse("PROGRAM" + b + "4\nNAME" + b + "A" + b + b + "B\nE0" + b +
                                         "00000000000001" + b + "\nEND",
                                     ProgramMemory::hp11c());
    };
    for (const auto& blank : test::blanks) {
        SCOPED_TRACE(blank.name);
        // The doubled blank in the name comes back as one ordinary space, whichever character was
        // used.
        EXPECT_EQ(parse(blank.utf8), (std::vector<CalculatorProgram>{
                                         {4, "A B", contentOf({{0xE0, "00000000000001"}}), {}}}));
    }
    for (const auto& other : test::nonBlanks) {
        SCOPED_TRACE(other.name);
        // PROGRAM4 is no keyword, so no program is opened and the lines after it are ignored as
        // well.
        EXPECT_TRUE(parse(other.utf8).empty()) << "PROGRAM and its number run together";
        // Uses real spaces around the fields, so that only the character inside the name is on
        // trial; it must come back byte for byte.
        const auto named = ProgramLibrary::parse(
            "PROGRAM 4\nNAME A" + std::string(other.utf8) + "B\nEND", ProgramMemory::hp11c());
        ASSERT_EQ(named.size(), 1u);
        EXPECT_EQ(named[0].name, "A" + std::string(other.utf8) + "B");
    }
}

// A program starts with a numbered PROGRAM line and is handed over only at END. What stands
// outside is skipped in silence, while a bad line inside becomes an error, as a later test shows.
TEST(ProgramLibraryTest, ParsesHandEditedPrograms) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<CalculatorProgram> programs;
    };
    // One sign is allowed, so -3 and +4 are numbers and +-5 is not; 99999999999 does not fit a
    // 32-bit int. A PROGRAM line without a usable number opens nothing, and its registers and END
    // go with it. Extra fields after the number or END do no harm: "PROGRAM 2 of 3" is program 2.
    // A new PROGRAM before END discards the one begun, name and registers included. Numbers need
    // not be unique, and the order of the file is kept.
    const std::vector<Case> cases = {
        {"nothing", "", {}},
        {"only comments and blank lines", "# a\n\n   \n\t# b\n", {}},
        {"lower case and extra spaces",
         "program 7\nname  My   Prog\nend",
         {{7, "My Prog", {}, {}}}},
        {"tabs and no-break spaces separate fields",
         "Program\t8\nName\tA\u00A0B\nE0\t00000000000001\nEnd",
         {{8, "A B", contentOf({{0xE0, "00000000000001"}}), {}}}},
        {"number not decimal", "PROGRAM x\nE0  00000000000001\nEND", {}},
        {"number with signs",
         "PROGRAM -3\nEND\nPROGRAM +4\nEND\nPROGRAM +-5\nEND",
         {{-3, "", {}, {}}, {4, "", {}, {}}}},
        {"number too large", "PROGRAM 99999999999\nEND", {}},
        {"keywords without values", "PROGRAM\nNAME\nEND\nPROGRAM 1\nNAME\nEND", {{1, "", {}, {}}}},
        {"keywords with extra fields", "PROGRAM 2 of 3\nNAME x\nEND now", {{2, "x", {}, {}}}},
        {"lower-case digits",
         "PROGRAM 1\ne0 0000000000abcd\nEND",
         {{1, "", contentOf({{0xE0, "0000000000ABCD"}}), {}}}},
        {"later line for a register wins",
         "PROGRAM 1\nE0  00000000000001\nE0  00000000000002\nEND",
         {{1, "", contentOf({{0xE0, "00000000000002"}}), {}}}},
        {"comments are skipped",
         "PROGRAM 1\n  # note\nFF  00000000000003\nEND",
         {{1, "", contentOf({{0xFF, "00000000000003"}}), {}}}},
        {"lines outside programs are skipped",
         "HP11C\nrubbish\nE0  00000000000001\nPROGRAM 1\nEND\nmore rubbish\nEND",
         {{1, "", {}, {}}}},
        {"second PROGRAM drops the first",
         "PROGRAM 1\nNAME first\nE0  00000000000001\nPROGRAM 2\nE1  00000000000002\nEND",
         {{2, "", contentOf({{0xE1, "00000000000002"}}), {}}}},
        {"missing END at the end",
         "PROGRAM 1\nEND\nPROGRAM 2\nE0  00000000000001",
         {{1, "", {}, {}}}},
        {"duplicate numbers are kept",
         "PROGRAM 5\nEND\nPROGRAM 5\nEND",
         {{5, "", {}, {}}, {5, "", {}, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProgramLibrary::parse(c.text, ProgramMemory::hp11c()), c.programs);
    }
}

TEST(ProgramLibraryTest, LineEndsOfEveryKindReadAlike) {
    const std::string lines[] = {"PROGRAM 3", "NAME Ends", "E0  00000000000001", "END"};
    const std::vector<CalculatorProgram> expected = {
        {3, "Ends", contentOf({{0xE0, "00000000000001"}}), {}}};
    // "\n\r\n" puts an empty line after each line, which must change nothing. The last two are
    // Unicode line ends, several bytes long in UTF-8.
    for (const std::string_view end : {"\n", "\r\n", "\r", "\n\r\n", "\u2028", "\u0085"}) {
        // Printed in escaped form, since bare line breaks would be unreadable in a failure
        // message.
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        std::string text;
        for (const auto& line : lines) {
            text += line;
            text += end;
        }
        EXPECT_EQ(ProgramLibrary::parse(text, ProgramMemory::hp11c()), expected);
    }
}

// Each line here follows a good register and is followed by a name and another register, to show
// what an error stops and what it does not.
TEST(ProgramLibraryTest, BadLineBecomesTheProgramsError) {
    struct Case {
        const char* name;
        const ProgramMemory& memory;
        const char* line;
    };
    // EA exists on the HP-11C but not in the HP-12C's image, so the same line can be good or bad
    // by model. The signed step number matters because lines that start with a plain step number
    // are listing lines and are ignored; +12 is not one of them.
    const std::array<Case, 10> cases{{
        {"non-hexadecimal digit", ProgramMemory::hp11c(), "E0  0000000000000G"},
        {"digits too short", ProgramMemory::hp11c(), "E0  0000000000001"},
        {"digits too long", ProgramMemory::hp11c(), "E0  000000000000001"},
        {"address too long", ProgramMemory::hp11c(), "0E0  00000000000001"},
        {"address not hexadecimal", ProgramMemory::hp11c(), "G0  00000000000001"},
        {"address outside the image", ProgramMemory::hp12c(), "EA  00000000000001"},
        {"three fields", ProgramMemory::hp11c(), "E0  0000000 0000001"},
        {"address alone", ProgramMemory::hp11c(), "E0"},
        {"step number with a sign", ProgramMemory::hp11c(), "+12  42 21 11  LBL A"},
        {"kept as written", ProgramMemory::hp11c(), "  stray\ttext  "},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = "PROGRAM 1\nE1  00000000000001\n" + std::string(c.line) +
                                 "\nNAME after\nE2  00000000000002\nEND";
        const auto programs = ProgramLibrary::parse(text, c.memory);
        ASSERT_EQ(programs.size(), 1u);
        // The error holds the line as it was written, with its tabs and outer blanks.
        EXPECT_EQ(programs[0].error, ProgramError::badRegisterLine(c.line));
        // E1 from before the bad line stays, and E2 after it is not taken in; the name is still
        // read.
        EXPECT_EQ(programs[0].content, contentOf({{0xE1, "00000000000001"}}));
        EXPECT_EQ(programs[0].name, "after");
    }
}

TEST(ProgramLibraryTest, ErrorEndsWithItsProgram) {
    // The first program is spoilt by digits that are neither hexadecimal nor long enough. Its
    // error must be cleared before the second starts, which reads the same address without
    // trouble.
    const auto programs = ProgramLibrary::parse(
        "PROGRAM 1\nE0  G\nEND\nPROGRAM 2\nE0  00000000000001\nEND", ProgramMemory::hp11c());
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_TRUE(programs[0].error);
    EXPECT_FALSE(programs[1].error);
    EXPECT_EQ(programs[1].content, contentOf({{0xE0, "00000000000001"}}));
}

// A register keeps only the digits that belong to the image.
TEST(ProgramLibraryTest, RegisterLinesAreMasked) {
    struct Case {
        const ProgramMemory& memory;
        const char* line;
        int address;
        const char* digits;
    };
    // Each line sets all 14 digits, so what is left is the mask itself: the top four digits of 06
    // on the HP-16C, the top two and low three of FE on the HP-12C, the top eight of 1A on the
    // HP-15C.
    const std::array<Case, 3> cases{{
        {ProgramMemory::hp16c(), "06  FFFFFFFFFFFFFF", 0x06, "FFFF0000000000"},
        {ProgramMemory::hp12c(), "FE  FFFFFFFFFFFFFF", 0xFE, "FF000000000FFF"},
        {ProgramMemory::hp15c(), "1A  FFFFFFFFFFFFFF", 0x1A, "FFFFFFFF000000"},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto programs =
            ProgramLibrary::parse("PROGRAM 1\n" + std::string(c.line) + "\nEND", c.memory);
        ASSERT_EQ(programs.size(), 1u);
        EXPECT_EQ(programs[0].content.digits(c.address), reg(c.digits));
    }
}

TEST(ProgramLibraryTest, RoundTripKeepsNumbersNamesAndRegisters) {
    // A fixed seed gives the same contents on each run, so a failure can be repeated.
    std::mt19937 random(11);
    for (const auto* memory :
         {&ProgramMemory::hp10c(), &ProgramMemory::hp11c(), &ProgramMemory::hp12c(),
          &ProgramMemory::hp15c(), &ProgramMemory::hp16c()}) {
        SCOPED_TRACE(memory->header);
        std::vector<CalculatorProgram> programs;
        std::vector<CalculatorProgram> expected;
        for (int number = 1; number <= 3; ++number) {
            ProgramContent content;
            for (const auto& image : memory->image.registers) {
                // Leaves out about a third of the registers, so that gaps in the image are covered
                // too.
                if (random() % 3 == 0) {
                    continue;
                }
                Digits digits{};
                for (std::size_t i = 0; i < digits.size(); ++i) {
                    // Masked here because parse masks what it reads; other bits would be lost on
                    // the way and the comparison would fail.
                    digits[i] = static_cast<uint8_t>(random() % 16) & image.masks[i];
                }
                content.registers[image.address] = digits;
            }
            ProgramContent read = content;
            // Registers that are all zero are not written, so they are missing after reading. This
            // happens when a mask leaves few digits and the random ones are zero.
            std::erase_if(read.registers,
                          [](const auto& entry) { return entry.second == Digits{}; });
            // The name has surplus blanks and the program an error; the expected value below has
            // single blanks and no error, since neither survives the file.
            programs.push_back({number, "  Prog   " + std::to_string(number) + " ", content,
                                ProgramError::badRegisterLine("x")});
            expected.push_back({number, "Prog " + std::to_string(number), read, {}});
        }
        EXPECT_EQ(ProgramLibrary::parse(ProgramLibrary::format(programs, *memory), *memory),
                  expected);
    }
}

// A name from elsewhere than the save dialog may hold line breaks; they must not open lines
// of their own, which would read back as other programs and lose this one.
TEST(ProgramLibraryTest, NameWithLineBreaksStaysOnItsLine) {
    const std::vector<CalculatorProgram> programs = {
        {1, "a\nEND\nPROGRAM 9\rb", contentOf({{0xE0, "00000000000001"}}), {}}};
    const auto text = ProgramLibrary::format(programs, ProgramMemory::hp11c());
    // Each line break in the name is read back as one blank, and END and PROGRAM 9 stay plain
    // words of the name.
    const std::vector<CalculatorProgram> expected = {
        {1, "a END PROGRAM 9 b", contentOf({{0xE0, "00000000000001"}}), {}}};
    EXPECT_EQ(ProgramLibrary::parse(text, ProgramMemory::hp11c()), expected);
}

TEST(ProgramLibraryTest, NameKeepsBytesThatAreNoUtf8) {
    const auto programs =
        ProgramLibrary::parse("PROGRAM 1\nNAME \xFF\xFE x\xC3\nEND", ProgramMemory::hp11c());
    ASSERT_EQ(programs.size(), 1u);
    EXPECT_EQ(programs[0].name, "\xFF\xFE x\xC3");
}

// None of these may crash or take more than linear time; sizes that a quadratic reading would
// need minutes for.
TEST(ProgramLibraryTest, SurvivesHostileFiles) {
    const auto& memory = ProgramMemory::hp15c();

    // Every register read belongs to the image and keeps only its masked digits.
    const auto expectImageDigits = [&](const std::vector<CalculatorProgram>& programs) {
        for (const auto& program : programs) {
            for (const auto& entry : program.content.registers) {
                const auto& registers = memory.image.registers;
                const auto reg =
                    std::find_if(registers.begin(), registers.end(),
                                 [&](const auto& r) { return r.address == entry.first; });
                ASSERT_NE(reg, registers.end());
                for (std::size_t i = 0; i < entry.second.size(); ++i) {
                    // Any bit outside the mask makes the result non-zero.
                    EXPECT_EQ(entry.second[i] & ~reg->masks[i], 0);
                }
            }
        }
    };

    std::mt19937 random(5);
    std::string noise(1 << 20, '\0');
    for (auto& c : noise) {
        // Keeps the low byte of each random number, so all byte values can occur, zero bytes and
        // broken UTF-8 among them.
        c = static_cast<char>(random());
    }
    expectImageDigits(ProgramLibrary::parse(noise, memory));

    // Pieces of real files in random order, so that every state meets every kind of line.
    constexpr std::array<std::string_view, 12> pieces = {
        "PROGRAM ", "1",  "NAME ",          "END", "\n",          "\r\n", "  ",
        "C0",       "1A", "FFFFFFFFFFFFFF", "# ",  "\xE2\x80\xA8"};
    std::string soup;
    for (int i = 0; i < 400000; ++i) {
        soup += pieces[random() % pieces.size()];
    }
    expectImageDigits(ProgramLibrary::parse(soup, memory));

    std::string many;
    for (int i = 1; i <= 100000; ++i) {
        // Mixes three kinds of line end within each program.
        many += "PROGRAM " + std::to_string(i) + "\nNAME p\r\nC0  00000000000001\rEND\n";
    }
    const auto programs = ProgramLibrary::parse(many, memory);
    // Has to stop on failure, because back() on an empty vector is undefined.
    ASSERT_EQ(programs.size(), 100000u);
    EXPECT_EQ(programs.back().number, 100000);
    EXPECT_EQ(programs.back().content, contentOf({{0xC0, "00000000000001"}}));

    const std::string longDigits = "C0  " + std::string(1 << 20, 'A');
    const auto longLine = ProgramLibrary::parse("PROGRAM 1\n" + longDigits + "\nEND", memory);
    ASSERT_EQ(longLine.size(), 1u);
    // The whole line of more than a million characters is kept in the error, not a shortened form.
    EXPECT_EQ(longLine[0].error, ProgramError::badRegisterLine(longDigits));

    std::string longName = "NAME";
    for (int i = 0; i < (1 << 19); ++i) {
        longName += " a";
    }
    const auto named = ProgramLibrary::parse("PROGRAM 1\n" + longName + "\nEND", memory);
    ASSERT_EQ(named.size(), 1u);
    // 2^19 letters with 2^19 - 1 blanks between them give 2^20 - 1 characters.
    EXPECT_EQ(named[0].name.size(), (1u << 20) - 1);

    const std::string blank(1 << 20, ' ');
    EXPECT_TRUE(ProgramLibrary::parse(blank, memory).empty());
    std::string breaks;
    for (int i = 0; i < (1 << 19); ++i) {
        // Alternates the three line ends, so a CR is directly followed by an LF from the next
        // round as well. However these pair up, only empty lines result.
        breaks += i % 3 == 0 ? "\r" : i % 3 == 1 ? "\n" : "\r\n";
    }
    EXPECT_EQ(ProgramLibrary::parse("PROGRAM 1\n" + breaks + "END\n", memory).size(), 1u);
    // Keywords without values open no program, so each END here has nothing to close.
    EXPECT_TRUE(ProgramLibrary::parse("PROGRAM\nNAME\nEND\nPROGRAM\nEND", memory).empty());
}

} // namespace
} // namespace quillet
