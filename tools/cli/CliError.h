// A mistake in what the command line asked for, or a refusal while carrying it out: the one line
// the tool prints for it and the exit status it ends with.
#pragma once

#include <string>

namespace quillet {

struct CliError {
    // The calculator refused: nothing to save, no transfer possible now, a refused load.
    static constexpr int refused = 1;
    // The command line or a file named on it is wrong.
    static constexpr int badInput = 2;
    // A firmware model has no usable ROM.
    static constexpr int noROM = 3;

    int status = badInput;
    std::string message;
    // The short usage follows the message.
    bool showUsage = false;

    friend bool operator==(const CliError&, const CliError&) = default;
};

} // namespace quillet
