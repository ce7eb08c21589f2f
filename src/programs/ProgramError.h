// Why a program of a library file was read only in part: the line that could not be read, or
// the step that did not fit the model's memory.
#pragma once

#include <string>
#include <utility>

namespace quillet {

struct ProgramError {
    // The whole line that was rejected, as it stood in the file.
    std::string line;
    // The line is a step beyond the model's program memory.
    bool tooLongProgram = false;

    friend bool operator==(const ProgramError&, const ProgramError&) = default;

    static ProgramError badRegisterLine(std::string line) { return {std::move(line)}; }
    static ProgramError tooLong(std::string line) { return {std::move(line), true}; }

    // The message in the interface language.
    std::string text() const;
};

} // namespace quillet
