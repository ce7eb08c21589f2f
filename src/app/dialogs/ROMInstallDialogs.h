// The questions and alerts of installing a ROM file, behind an interface so that tests can
// answer them; QtProgramDialogs shows them as modal windows.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quillet {

class ROMInstallDialogs {
public:
    virtual ~ROMInstallDialogs() = default;

    // The file the user picks, nothing when cancelled.
    virtual std::optional<std::filesystem::path> chooseFile(const std::string& title) = 0;
    // A warning with an explanation and an OK button.
    virtual void alert(const std::string& message, const std::string& info) = 0;
    // A warning with a button that goes on and Cancel, the default; true to go on.
    virtual bool confirm(const std::string& message, const std::string& info,
                         const std::string& proceed) = 0;
};

} // namespace quillet
