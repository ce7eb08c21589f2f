// Feeds arbitrary text to the program library reader of one model (chosen by the first byte).
// Whatever is read must write out and read back as the same programs, and the written text must
// be a fixed point: reading and writing it again changes nothing. The same holds for the reading
// that renumbers repeated programs, whose numbers must then be unique, and which reads bytes that
// are not UTF-8 as U+FFFD. A program's written step lines alone read back to its program.
#include "FuzzSupport.h"
#include "core/memory/ProgramMemory.h"
#include "hp10c/HP10C.h"
#include "hp10c/HP10CMemoryImage.h"
#include "programs/LibraryFile.h"
#include "programs/ProgramAssembler.h"
#include "programs/ProgramLibrary.h"
#include "programs/ProgramReader.h"
#include "support/ProgramFixtures.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>

using namespace quillet;
using quillet::fuzz::FuzzSupport;

namespace {

const std::array<const ProgramMemory*, 5>& memories() {
    static const std::array<const ProgramMemory*, 5> all = {
        &ProgramMemory::hp10c(), &ProgramMemory::hp11c(), &ProgramMemory::hp12c(),
        &ProgramMemory::hp15c(), &ProgramMemory::hp16c()};
    return all;
}

// What a written file keeps of programs: no errors, and no register whose digits are all zero.
std::vector<CalculatorProgram> asWritten(std::vector<CalculatorProgram> programs) {
    for (auto& program : programs) {
        program.error.reset();
        std::erase_if(program.content.registers, [](const auto& entry) {
            return std::all_of(entry.second.begin(), entry.second.end(),
                               [](uint8_t digit) { return digit == 0; });
        });
    }
    return programs;
}

void requireRoundTrip(const std::vector<CalculatorProgram>& read, const ProgramMemory& memory) {
    const std::string written = ProgramLibrary::format(read, memory);
    const auto again = ProgramLibrary::parse(written, memory);
    FuzzSupport::require(again == asWritten(read), "the written programs read back differently");
    FuzzSupport::require(ProgramLibrary::format(again, memory) == written,
                         "writing what was read back changes the text");
}

// Read from its step lines alone, a program has its bytes, then perhaps blank steps up to a
// length the model keeps.
void requireStepsReadBack(const std::vector<CalculatorProgram>& read, const ProgramMemory& memory) {
    for (const auto& program : read) {
        const auto bytes = ProgramReader::programBytes(memory, program.content);
        if (bytes.empty() || bytes.size() > ProgramAssembler::capacity(memory)) {
            continue;
        }
        const auto steps = ProgramLibrary::parse(
            quillet::test::withoutRegisterLines(ProgramLibrary::format({program}, memory)), memory);
        FuzzSupport::require(steps.size() == 1 && !steps[0].error,
                             "a written step line does not read back");
        const auto again = ProgramReader::programBytes(memory, steps[0].content);
        FuzzSupport::require(
            again.size() >= bytes.size() && std::equal(bytes.begin(), bytes.end(), again.begin()) &&
                std::all_of(again.begin() + static_cast<long>(bytes.size()), again.end(),
                            [&](int b) { return b == memory.blankStep; }),
            "the written steps read back as another program");
    }
}

// Every image register holds a digit pattern; the mask keeps what the model stores.
ProgramContent patternContent(const ProgramMemory& memory) {
    ProgramContent content;
    for (const auto& reg : memory.image.registers) {
        auto& digits = content.registers[reg.address];
        for (std::size_t i = 0; i < digits.size(); ++i) {
            digits[i] = static_cast<uint8_t>((reg.address + i) % 16) & reg.masks[i];
        }
    }
    return content;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::vector<FuzzSupport::Bytes> seeds;
    for (std::size_t model = 0; model < memories().size(); ++model) {
        const auto& memory = *memories()[model];
        const std::vector<CalculatorProgram> programs = {
            {1, "Pattern", patternContent(memory), std::nullopt},
            {2, "Fresh  HP-10C", hp10c::memoryImage(HP10C().state()), std::nullopt},
            {2, "", {}, std::nullopt},
        };
        seeds.push_back(FuzzSupport::bytesOf(static_cast<char>(model) +
                                             ProgramLibrary::format(programs, memory)));
    }
    seeds.push_back(FuzzSupport::bytesOf("\x01program 7\r\nname  My   Prog\rE0 0000000000abcd\n"
                                         "001  42 21 11  LBL A\nE1 0000000000000G\nend\n"
                                         "PROGRAM +3\nPROGRAM x\nFE 1\nEND\n"));
    seeds.push_back(FuzzSupport::bytesOf("\x01PROGRAM 2\n001\t42 21 11 lbl a\n2000 -\n003  *\n"
                                         "004  43 11  x\xC2\xB2\n005 FOO\nE0  00000000000001\nEND\n"
                                         "PROGRAM 3\n001 1\nFC  000000000000F2\nEND\n"));
    seeds.push_back(FuzzSupport::bytesOf("\x02PROGRAM 1\nNAME Gr\xF6\xDF"
                                         "e \xE2\x82 \xF0\x9F\x98\n"
                                         "E0  00000000000001\nEND\n"));
    FuzzSupport::writeSeedsIfAsked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto& memory = *memories()[data[0] % memories().size()];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const auto read = ProgramLibrary::parse(text, memory);
    for (const auto& program : read) {
        FuzzSupport::require(!program.title().empty(), "a program without a title");
    }
    requireRoundTrip(read, memory);
    requireStepsReadBack(read, memory);

    const auto kept = LibraryFile::programsIn(text, memory);
    std::set<int> numbers;
    for (const auto& program : kept) {
        FuzzSupport::require(numbers.insert(program.number).second, "a repeated program number");
    }
    requireRoundTrip(kept, memory);
    // Bytes that are not UTF-8 were replaced once and for all: what is written is well formed,
    // so reading it again replaces nothing more.
    FuzzSupport::require(LibraryFile::programsIn(ProgramLibrary::format(kept, memory), memory) ==
                             asWritten(kept),
                         "the replaced text reads back differently");
    return 0;
}
