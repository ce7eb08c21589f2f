// Installs a firmware model's ROM object file into the user's data folder, the first folder the
// ROM search tries: the file is checked before anything is written (a regular file that parses
// as a ROM object file with at least one word, and whether the model switches on with it), then
// its text is written under the model's ROM name in one atomic step. An installed file is
// replaced only when asked to.
#pragma once

#include "core/model/CalculatorModel.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace quillet {

class ROMInstaller {
public:
    enum class Problem { none, missing, notRegular, unreadable, notROM };

    struct Candidate {
        Problem problem = Problem::none;
        // Why a file that is there could not be read.
        std::error_code error;
        // The file's text and its image, when it is a ROM object file.
        std::string text;
        std::vector<uint16_t> image;
        // Whether the model's display came on after one tap of ON.
        bool switchesOn = false;
    };

    // noFolder: the user has no data folder to install into.
    enum class Outcome { installed, alreadyInstalled, notRegular, noFolder, failed };

    struct Result {
        Outcome outcome = Outcome::failed;
        // Where the file is, or would have gone.
        std::filesystem::path file;
        // Why it failed, or what stands there for notRegular.
        std::error_code error;
    };

    explicit ROMInstaller(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }
    // Where the model's file goes: the folder and the model's ROM name with ".obj".
    std::filesystem::path destination(const CalculatorModel& model) const;
    // Something, even a dangling link, stands where the model's file would go.
    bool isInstalled(const CalculatorModel& model) const;
    // Why what stands there cannot be replaced: a folder, a pipe, a device, a dangling link or a
    // link to one of them; empty for nothing or a regular file, also behind links.
    std::error_code blocked(const CalculatorModel& model) const;

    // Reads and checks a file for a firmware model; reading never blocks on a pipe or device.
    static Candidate check(const std::filesystem::path& file, const CalculatorModel& model);
    // Writes a candidate without a problem; an installed file only when replace is true, and
    // never over anything but a regular file (a link to one is written through). Without
    // replace, a file that appears while writing is kept as well.
    Result install(const Candidate& candidate, const CalculatorModel& model, bool replace) const;

    // Whether the model's display comes on after one tap of ON, on a calculator of its own
    // with empty memory.
    static bool switchesOn(const CalculatorModel& model, std::vector<uint16_t> image);

private:
    std::filesystem::path folder_;
};

} // namespace quillet
