/*
 * Checks that step lines in a library text and the memory images of programs turn into each other
 * without loss, on five calculator models. Most tests build a text, parse it with ProgramLibrary
 * and compare the content and error of the programs found; ProgramReader then takes steps or bytes
 * back out of the image. ProgramAssembler supplies the capacity limits and the images for the
 * round trip over all opcodes. Two tests give both step lines and register lines, to settle which
 * of them decides the result.
 */
#include "core/memory/ProgramMemory.h"
#include "core/model/ModelId.h"
#include "core/text/Strings.h"
#include "programs/CodeTables.h"
#include "programs/ProgramAssembler.h"
#include "programs/ProgramCodes.h"
#include "programs/ProgramLibrary.h"
#include "programs/ProgramReader.h"
#include "support/ProgramFixtures.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace quillet {
namespace {

using test::contentOf;

// The body must be empty or end with a line break, because END is joined straight on to it.
std::string programText(const std::string& body) {
    return "PROGRAM 1\nNAME Steps\n" + body + "END\n";
}

// The memory images below are what the calculator holds after the program is keyed in, as the
// program transfer reads it: bytes from the start of the layout, the end set after the last.
TEST(LibraryStepsTest, StepLinesAreAssembledIntoTheMemoryImage) {
    struct Case {
        const char* name;
        ModelId model;
        const char* steps;
        ProgramContent content;
    };
    // In hp11c three one-byte steps fill register FC from the right as 0A, BA, C0, and the end 3FC
    // lies three bytes into FC. In hp15c the middle step takes two bytes, BF and 3A, so four bytes
    // are used and the end is 4FF.
    const auto hp10c = contentOf({{0xFC, "00000000000069"}, {0xFE, "000000000002FB"}});
    const auto hp11c = contentOf({{0xFC, "00000000C0BA0A"}, {0xFE, "000000000003FC"}});
    const auto hp12c = contentOf({{0xFE, "1F000000000D00"}, {0xFD, "000000000000A3"}});
    const auto hp15c = contentOf({{0xFF, "000000C23ABF0A"}, {0x16, "000000000004FF"}});
    const auto hp16c = contentOf({{0xFC, "00000000C8F10A"}, {0xFE, "000000000003FC"}});
    // Cases that share an image spell the same program in different ways: codes, names or both,
    // with other spacing or letter case. Steps count in the order of their lines, so 007, 003,
    // 1000 still gives three steps in a row. On the 12C, six GTO 00 lines after the two real steps
    // must leave the image as it is without them.
    const std::vector<Case> cases = {
        {"10C both", ModelId::hp10c, "001  42 11     x²\n002  22 00     GTO 00\n", hp10c},
        {"10C codes", ModelId::hp10c, "001 42 11\n002 22 00\n", hp10c},
        {"10C names", ModelId::hp10c, "001 x²\n002 gto 00\n", hp10c},
        {"11C both", ModelId::hp11c, "001  42 21 11  LBL A\n002  43 11  x²\n003  31  R/S\n", hp11c},
        {"11C codes", ModelId::hp11c, "001 42 21 11\n002 43 11\n003 31\n", hp11c},
        {"11C names any case", ModelId::hp11c, "001 lbl a\n002 x²\n003 r/s\n", hp11c},
        {"11C tabs and runs of spaces", ModelId::hp11c,
         "001\t42\t21  11\t LBL   A\n  002 \t 43 11\n003\t\tR/S\t\n", hp11c},
        {"11C numbers only mark the line", ModelId::hp11c, "007 LBL A\n003 x²\n1000 R/S\n", hp11c},
        {"12C both", ModelId::hp12c, "001  1         1\n002  31        R/S\n", hp12c},
        {"12C blank steps as listed", ModelId::hp12c,
         "001 1\n002 R/S\n003 GTO 00\n004 GTO 00\n005 GTO 00\n006 GTO 00\n007 GTO 00\n"
         "008 GTO 00\n",
         hp12c},
        {"15C two-byte step", ModelId::hp15c, "001 42 21 11 LBL A\n002 u 45 11 u RCL A\n003 R/S\n",
         hp15c},
        {"15C codes", ModelId::hp15c, "001 42 21 11\n002 u 45 11\n003 31\n", hp15c},
        {"16C names", ModelId::hp16c, "001 LBL A\n002 1\n003 R/S\n", hp16c},
        {"16C both", ModelId::hp16c, "001  43 22 A   LBL A\n002  1  1\n003  31 R/S\n", hp16c},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto programs =
            ProgramLibrary::parse(programText(c.steps), ProgramMemory::of(c.model));
        ASSERT_EQ(programs.size(), 1u);
        // Checked apart from the content, since a program with an error still keeps the steps read
        // before it.
        EXPECT_EQ(programs[0].error, std::nullopt);
        EXPECT_EQ(programs[0].content, c.content);
    }
}

TEST(LibraryStepsTest, AsciiOperatorsStandForTheCalculatorsSigns) {
    const auto& memory = ProgramMemory::hp11c();
    const auto typed = ProgramLibrary::parse(programText("001 -\n002 *\n003 /\n004 +\n"), memory);
    // These are the Unicode minus, multiplication and division signs, not their ASCII look-alikes;
    // only the plus is the same in both texts.
    const auto printed = ProgramLibrary::parse(programText("001 −\n002 ×\n003 ÷\n004 +\n"), memory);
    ASSERT_EQ(typed.size(), 1u);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(typed[0].error, std::nullopt);
    EXPECT_EQ(typed[0].content, printed[0].content);
    // Two empty images would also be equal, so the count shows that all four lines became steps.
    EXPECT_EQ(ProgramReader::steps(memory, typed[0].content).size(), 4u);
}

// Codes and names that disagree, or that the model has not, make the line the program's error;
// the steps before it are the program.
TEST(LibraryStepsTest, AStepTheModelHasNotIsTheProgramsError) {
    struct Case {
        const char* name;
        ModelId model;
        // A std::string, because one case is put together at run time with 20000 extra characters.
        std::string line;
    };
    const std::vector<Case> cases = {
        {"unknown name", ModelId::hp11c, "002  FOO"},
        {"far too long for a step", ModelId::hp11c, "002  42 21 11" + std::string(20000, 'x')},
        {"unknown codes", ModelId::hp11c, "002  99 99"},
        {"codes and name disagree", ModelId::hp11c, "002  43 11  LBL A"},
        {"name of another model", ModelId::hp12c, "002  LBL A"},
        {"ambiguous without case", ModelId::hp12c, "002  gto I"},
        {"nothing after the number", ModelId::hp16c, "002"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& memory = ProgramMemory::of(c.model);
        // The bad line stands between a good step and two further good lines, a step and a
        // register, so the result shows both what is kept and where reading stops.
        const auto programs = ProgramLibrary::parse(
            programText("001  1\n" + c.line + "\n003  1\nE0  00000000000001\n"), memory);
        ASSERT_EQ(programs.size(), 1u);
        // A step line that cannot be read gives the same kind of error as a bad register line,
        // made from the line as written.
        EXPECT_EQ(programs[0].error, ProgramError::badRegisterLine(c.line));
        const auto steps = ProgramReader::steps(memory, programs[0].content);
        // front() on an empty vector is undefined, so the test has to stop here if no step was
        // kept.
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.front().text(), "1");
        // The register line after the bad one sets E0 to 1, yet E0 must still hold
        // value-initialised digits: nothing after the error is taken in.
        EXPECT_EQ(programs[0].content.digits(0xE0), ProgramContent::Digits{});
    }
}

// The longest programs the calculators keep, in one-byte steps.
TEST(LibraryStepsTest, AProgramLongerThanTheMemoryIsTheProgramsError) {
    struct Case {
        ModelId model;
        std::size_t longest;
    };
    constexpr std::array<Case, 5> cases{{{ModelId::hp10c, 79},
                                         {ModelId::hp11c, 203},
                                         {ModelId::hp12c, 99},
                                         {ModelId::hp15c, 448},
                                         {ModelId::hp16c, 203}}};
    for (const auto& c : cases) {
        const auto& memory = ProgramMemory::of(c.model);
        SCOPED_TRACE(memory.header);
        // Capacity is counted in bytes; it equals the number of steps here because each step "1"
        // takes one byte.
        EXPECT_EQ(ProgramAssembler::capacity(memory), c.longest);
        std::string steps;
        std::string last;
        // Runs exactly one step past the limit, so that last ends up holding the line that does
        // not fit: on the 12C, with 99 steps, that is "100  1".
        for (std::size_t k = 1; k <= c.longest + 1; ++k) {
            auto number = std::to_string(k);
            // Pads to three digits, so 7 becomes 007. The min keeps the unsigned subtraction from
            // wrapping round if a number ever has more than three digits.
            number.insert(0, 3 - std::min<std::size_t>(3, number.size()), '0');
            // Kept without its line break, since the expected error is made from the bare line.
            last = number + "  1";
            steps += last + "\n";
        }
        const auto programs = ProgramLibrary::parse(programText(steps), memory);
        ASSERT_EQ(programs.size(), 1u);
        EXPECT_EQ(programs[0].error, ProgramError::tooLong(last));
        // The steps that fit are not thrown away: the image is filled to the last byte.
        EXPECT_EQ(ProgramReader::programBytes(memory, programs[0].content).size(), c.longest);
        EXPECT_EQ(programs[0].error->text(), Strings::programTooLong(last));
    }
}

// A user who edits the listing of a saved program changes its program; its data stay.
TEST(LibraryStepsTest, EditedStepsReplaceTheProgramAndKeepTheDataRegisters) {
    // The register lines still hold the older program of eight bytes, 0A and seven times F1, which
    // ends at 1FB. The step lines describe another one of three bytes, so the two disagree.
    const auto edited = ProgramLibrary::parse(programText("001  42 21 11  LBL A\n"
                                                          "002  43 11     x²\n"
                                                          "003  31        R/S\n"
                                                          "\n"
                                                          "E0  00000000000123\n"
                                                          "FB  000000000000F1\n"
                                                          "FC  F1F1F1F1F1F10A\n"
                                                          "FE  000000000001FB\n"),
                                              ProgramMemory::hp11c());
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0].error, std::nullopt);
    // The steps win: FC is rebuilt, the F1 left over in FB is cleared and the end moves back to
    // 3FC. E0 lies outside the program and keeps its 123.
    EXPECT_EQ(edited[0].content, contentOf({{0xE0, "00000000000123"},
                                            {0xFB, "00000000000000"},
                                            {0xFC, "00000000C0BA0A"},
                                            {0xFE, "000000000003FC"}}));
}

// Every step of every table written by the library reads back from its line alone, and the
// whole written file reads back to the same images.
TEST(LibraryStepsTest, EveryWrittenListingReadsBack) {
    for (const auto model :
         {ModelId::hp10c, ModelId::hp11c, ModelId::hp12c, ModelId::hp15c, ModelId::hp16c}) {
        const auto& memory = ProgramMemory::of(model);
        SCOPED_TRACE(memory.header);
        const ProgramCodes codes(CodeTables::of(model));
        std::vector<CalculatorProgram> programs;
        std::vector<int> bytes;
        // Turns the collected bytes into the next program, numbered from 1, and empties the buffer
        // for the one after. The registers are assembled from nothing, so no data from outside the
        // steps gets in.
        const auto flush = [&] {
            programs.push_back({static_cast<int>(programs.size()) + 1, "all",
                                ProgramAssembler::assemble(memory, bytes, {}), std::nullopt});
            bytes.clear();
        };
        // Tries each one-byte and two-byte value and skips those for which the model's table has
        // no codes.
        for (int opcode = 0; opcode <= 0xFFFF; ++opcode) {
            if (!codes.codes(opcode)) {
                continue;
            }
            const std::size_t size = opcode > 0xFF ? 2 : 1;
            // Tested before either byte is added, so a two-byte step is never split between
            // programs. With the 11C capacity of 203, one-byte steps flush once 195 are held, as
            // 195 + 1 + 8 is 204.
            if (bytes.size() + size + 8 > ProgramAssembler::capacity(memory)) {
                flush();
            }
            if (size == 2) {
                // The high byte goes first, so 0xBF3A is stored as BF, then 3A.
                bytes.push_back(opcode >> 8);
            }
            bytes.push_back(opcode & 0xFF);
        }
        // The loop flushes only when a program is full; without this call the last steps would go
        // untested.
        flush();
        const auto text = ProgramLibrary::format(programs, memory);
        // Compares whole programs, so numbers, names and the absence of errors must survive as
        // well as the images.
        EXPECT_EQ(ProgramLibrary::parse(text, memory), programs);

        // Without its register lines the file gives the same programs.
        const auto read = ProgramLibrary::parse(test::withoutRegisterLines(text), memory);
        // Stops on a different count, because the loop uses the same index in both vectors.
        ASSERT_EQ(read.size(), programs.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].error, std::nullopt);
            EXPECT_EQ(ProgramReader::programBytes(memory, read[i].content),
                      ProgramReader::programBytes(memory, programs[i].content));
        }
    }
}

// A file whose steps match its registers reads as its registers, even the bytes beyond the end
// that assembling the steps would clear.
TEST(LibraryStepsTest, StepsEqualToTheRegistersChangeNothing) {
    // Three steps end at 3FC, so the four F1 bytes to their left in FC lie beyond the end.
    // Assembling the same steps anew would give 00000000C0BA0A there, as in the edited listing
    // above.
    const auto registers =
        contentOf({{0xE0, "00000000000123"}, {0xFC, "F1F1F1F1C0BA0A"}, {0xFE, "000000000003FC"}});
    const auto text =
        ProgramLibrary::format({{1, "Kept", registers, std::nullopt}}, ProgramMemory::hp11c());
    const auto programs = ProgramLibrary::parse(text, ProgramMemory::hp11c());
    ASSERT_EQ(programs.size(), 1u);
    // Holds only if the registers are taken as written when the steps agree with them; rebuilding
    // the image in every case would lose the F1 bytes.
    EXPECT_EQ(programs[0].content, registers);
}

} // namespace
} // namespace quillet
