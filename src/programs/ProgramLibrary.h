// A model's program library file: every saved program with a step listing for people to read
// and its memory image as one hexadecimal line per register, which is all that is read back.
#pragma once

#include "core/memory/ProgramMemory.h"
#include "core/settings/Language.h"
#include "programs/CalculatorProgram.h"
#include "programs/ProgramEntry.h"
#include "programs/ProgramStep.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillet {

struct ProgramLibrary {
    // The file text, its fixed comment lines in the language (automatic: the interface's); the
    // programs' errors are not written.
    static std::string format(const std::vector<CalculatorProgram>& programs,
                              const ProgramMemory& memory, Language language = Language::automatic);
    // Whether the text is what format() writes for these programs in one of the languages, so
    // that a rewrite loses nothing of it.
    static bool isFormatted(std::string_view text, const std::vector<CalculatorProgram>& programs,
                            const ProgramMemory& memory);
    // The programs in file order. Never fails: a line that cannot be read becomes the error of
    // its program, a program without END is dropped, anything outside a program is skipped.
    static std::vector<CalculatorProgram> parse(std::string_view text, const ProgramMemory& memory);
    // The step lines the file writes for the program in the content, one per step: the step
    // number, the codes cut or padded to their column and the key names. None when the image
    // holds no program.
    static std::vector<std::string> stepLines(const ProgramContent& content,
                                              const ProgramMemory& memory);
    // One such line, for the step of this number.
    static std::string stepLine(std::size_t number, const ProgramStep& step,
                                const ProgramMemory& memory);
    // A pasted listing read as the one program of a file: its lines with or without their step
    // numbers, blank lines skipped. Its error names the line that could not be read.
    static CalculatorProgram parseListing(std::string_view text, const ProgramMemory& memory);
    // The same programs as parse() without their memory images, and where each stands in the
    // text.
    static std::vector<ProgramEntry> list(std::string_view text, const ProgramMemory& memory);
};

} // namespace quillet
