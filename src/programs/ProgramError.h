// Why a program of a library file was read only in part: the line that could not be read.
#pragma once

#include <string>
#include <utility>

namespace quillet {

struct ProgramError {
    // The whole line that was rejected, as it stood in the file.
    std::string line;

    friend bool operator==(const ProgramError&, const ProgramError&) = default;

    static ProgramError badRegisterLine(std::string line) { return {std::move(line)}; }

    // The message in the interface language.
    std::string text() const;
};

} // namespace quillet
