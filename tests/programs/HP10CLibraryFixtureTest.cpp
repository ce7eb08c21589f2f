// The byte each HP-10C op is stored as is a file format: libraries saved by earlier versions
// must keep loading to the same program. fixtures/HP10CPrograms.txt was written once, by the
// program itself, with every op in byte order over three programs of 79 lines.
#include "core/files/RegularFile.h"
#include "core/memory/ProgramMemory.h"
#include "hp10c/HP10CMemoryImage.h"
#include "programs/ProgramLibrary.h"

#include <cctype>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace quillet {
namespace {

// The file without the mnemonics of its steps: a step's number and key codes name its op, while
// a mnemonic is only a name for people and may be worded better one day.
std::string withoutMnemonics(const std::string& text) {
    // "%03d  " and the key codes in ten columns.
    constexpr std::size_t codesEnd = 15;
    std::istringstream lines(text);
    std::string result;
    for (std::string line; std::getline(lines, line);) {
        const bool step = line.size() > codesEnd &&
                          std::isdigit(static_cast<unsigned char>(line[0])) &&
                          line.compare(3, 2, "  ") == 0;
        result += (step ? line.substr(0, codesEnd) : line) + '\n';
    }
    return result;
}

TEST(HP10CLibraryFixtureTest, ALibraryOfEveryOpSavedEarlierLoadsToTheSameProgram) {
    const auto file = RegularFile::read(QUILLET_PROGRAM_FIXTURES "/HP10CPrograms.txt");
    ASSERT_EQ(file.status, RegularFile::Status::read);
    const auto programs = ProgramLibrary::parse(file.bytes, ProgramMemory::hp10c());
    ASSERT_EQ(programs.size(), 3u);
    for (const auto& program : programs) {
        SCOPED_TRACE(program.title());
        EXPECT_FALSE(program.error);
        // The engine takes each program, and stores it as the same bytes again.
        HP10C::State state;
        ASSERT_TRUE(hp10c::loadMemoryImage(state, program.content));
        EXPECT_EQ(state.lines, HP10C::maxLines);
        const ProgramContent stored = hp10c::memoryImage(state);
        for (const auto& [address, digits] : program.content.registers) {
            SCOPED_TRACE(address);
            EXPECT_EQ(stored.digits(address), digits);
        }
    }
    // Written again, the listing shows the same key codes for every step and the same registers.
    // It was written in German.
    EXPECT_EQ(withoutMnemonics(
                  ProgramLibrary::format(programs, ProgramMemory::hp10c(), Language::german)),
              withoutMnemonics(file.bytes));
}

} // namespace
} // namespace quillet
