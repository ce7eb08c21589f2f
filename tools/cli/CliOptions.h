// What a command line of quillet-cli asks for, read and checked in full before anything runs:
// the command, the model, the files and the key tokens resolved against that model.
#pragma once

#include "cli/CliError.h"
#include "cli/KeyToken.h"
#include "core/model/CalculatorModel.h"
#include "core/model/Speed.h"

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quillet {

struct CliOptions {
    enum class Command { help, version, keys, programs, installROM };

    // --load FILE:N
    struct ProgramInFile {
        std::filesystem::path file;
        int number = 0;

        friend bool operator==(const ProgramInFile&, const ProgramInFile&) = default;
    };
    // --save FILE:NAME
    struct NewProgram {
        std::filesystem::path file;
        std::string name;

        friend bool operator==(const NewProgram&, const NewProgram&) = default;
    };

    // The save dialog's limit on names.
    static constexpr int maxNameLength = 48;
    // The simulated time passes without a real clock to budget against, so the fastest speed
    // is this fixed factor, which gives the same result on every run.
    static constexpr int fastestFactor = 10000;
    static constexpr long long maxTraceLimit = 1'000'000'000'000;

    Command command = Command::help;
    // Only the id counts; help and version have the first model.
    CalculatorModel model = CalculatorModel::all().front();
    std::optional<std::filesystem::path> rom;
    std::optional<std::filesystem::path> state;
    std::optional<ProgramInFile> load;
    std::optional<NewProgram> save;
    bool segments = false;
    // --list: the program in the calculator after the keys, as the library file lists it.
    bool list = false;
    // --speed 1|10|100|max; the real speed when not given.
    std::optional<Speed> speed;
    // --trace FILE, "-" for standard output: one line per instruction or program line run.
    std::optional<std::filesystem::path> trace;
    // --trace-from: the ROM address or, on the HP-10C, the program line the trace starts at,
    // the first time it is reached; --trace-limit: the lines after which it stops.
    std::optional<int> traceFrom;
    std::optional<long long> traceLimit;
    std::vector<KeyToken> tokens;
    // The library file of the programs command.
    std::filesystem::path library;
    // The file install-rom installs, and whether it may replace an installed one.
    std::filesystem::path romToInstall;
    bool replace = false;

    friend bool operator==(const CliOptions&, const CliOptions&) = default;

    // The arguments without the program's own name. Options may stand anywhere after MODEL.
    static std::variant<CliOptions, CliError> parse(const std::vector<std::string>& arguments);
    // A name as the save dialog leaves it: runs of spaces made one, none at either end; nothing
    // when it is empty, too long or holds anything but letters, digits and spaces.
    static std::optional<std::string> programName(const std::string& text);
    // The factor of real time the calculator runs at.
    double speedFactor() const;
    static std::string usage();
    // The line --version prints.
    static std::string versionLine();
};

} // namespace quillet
