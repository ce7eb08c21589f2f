// Carries out a quillet-cli command line over in-memory services: builds the calculators of the
// host, drives the chosen one with a manual clock, moves continuous memory and programs between
// it and the files named, and prints the display.
#pragma once

#include "cli/CliError.h"
#include "cli/CliOptions.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace quillet {

class CliRunner {
public:
    static constexpr int ticksPerSecond = 60;
    static constexpr double holdSeconds = 0.1;
    static constexpr double pauseSeconds = 0.3;

    // The folders of the normal ROM search and the user's folder that install-rom writes to;
    // the display goes to out, every mistake to err.
    CliRunner(std::vector<std::filesystem::path> resourceFolders, std::filesystem::path userFolder,
              std::ostream& out, std::ostream& err);

    // The arguments without the program's own name; the exit status.
    int main(const std::vector<std::string>& arguments);
    int run(const CliOptions& options);

private:
    int keys(const CliOptions& options);
    int programs(const CliOptions& options);
    int installROM(const CliOptions& options);
    int fail(const CliError& error);

    std::vector<std::filesystem::path> resourceFolders_;
    std::filesystem::path userFolder_;
    std::ostream& out_;
    std::ostream& err_;
};

} // namespace quillet
