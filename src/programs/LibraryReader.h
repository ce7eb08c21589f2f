// Reads the text of a program library file as it arrives, chunk by chunk, so that a large file
// need not be held whole: the programs from each PROGRAM line to its END, with their numbers,
// names and first bad lines, and with their memory images only when asked to keep them. Never
// fails: a line that cannot be read becomes the error of its program, a program without END is
// dropped and anything outside a program is skipped. Names and bad lines keep their bytes as
// they are.
#pragma once

#include "core/memory/ProgramContent.h"
#include "core/memory/ProgramMemory.h"
#include "programs/ProgramEntry.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

class LibraryReader {
public:
    // The image's register at each two-digit address, null where it has none.
    using Registers = std::array<const MemoryImage::Register*, 256>;

    // Without contents the register lines are checked all the same, but their digits are not
    // kept, so that listing a large library takes little memory.
    LibraryReader(const ProgramMemory& memory, bool contents);

    // The next bytes of the text; a line may end in a later chunk.
    void feed(std::string_view bytes);
    // The text has ended: its last line needs no line break.
    void finish();

    // The programs ended so far in file order, numbered as written.
    std::vector<ProgramEntry>& entries() { return entries_; }
    // The memory image of each entry, when contents are kept.
    std::vector<ProgramContent>& contents() { return contents_; }

    // The length of the line break starting at i, 0 when there is none: line feed, carriage
    // return, vertical tab, form feed and the Unicode line separators, in UTF-8.
    static std::size_t lineBreakLength(std::string_view text, std::size_t i);

private:
    // Reads the whole lines of text, looking for breaks from scanFrom on; returns where the
    // first line not yet ended starts.
    std::size_t readLines(std::string_view text, std::size_t scanFrom);
    void readLine(std::string_view line, std::size_t offset);
    void readRegisterLine(std::string_view line);
    void readStepLine(std::string_view line);
    // The program ends: its steps, when it has any that differ from its registers' program,
    // become its program.
    void endProgram();

    const ProgramMemory& memory_;
    Registers registers_;
    bool keepContents_;
    // The start of a line whose break has not come yet, and where in the text it stands.
    std::string pending_;
    std::size_t pendingOffset_ = 0;
    // Kept between lines so that splitting a line allocates nothing.
    std::vector<std::string_view> fields_;

    // The program being read, from its PROGRAM line to its END.
    std::optional<int> number_;
    std::string name_;
    std::optional<ProgramError> error_;
    ProgramContent content_;
    // The bytes of its step lines so far, and whether it has any.
    std::vector<int> steps_;
    bool hasSteps_ = false;
    std::size_t start_ = 0;

    std::vector<ProgramEntry> entries_;
    std::vector<ProgramContent> contents_;
};

} // namespace quillet
