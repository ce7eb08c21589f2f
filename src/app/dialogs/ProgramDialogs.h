// The questions and alerts of the program menu, behind an interface so that tests can answer
// them; QtProgramDialogs shows them as modal windows. The file browser is asked through it too.
#pragma once

#include "programs/ProgramEntry.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

class ProgramDialogs {
public:
    virtual ~ProgramDialogs() = default;

    // A message with an explanation and an OK button; both texts can be selected and copied.
    virtual void alert(const std::string& message, const std::string& info) = 0;
    // A warning offering to delete a program, Cancel the default; true for the delete button.
    virtual bool confirmDelete(const std::string& question, const std::string& info) = 0;
    // The name field with save and cancel: the cleaned name, nothing when cancelled.
    virtual std::optional<std::string> askName(const std::string& title,
                                               const std::string& initial) = 0;
    // Says that a save waits, in a small window that neither blocks the calculator nor takes its
    // keyboard, with a Cancel button that calls cancel. One at a time: a second call replaces it.
    virtual void showWaiting(const std::string& message, std::function<void()> cancel) = 0;
    // Takes the indication away; its cancel is not called.
    virtual void hideWaiting() = 0;
    // A filterable list of all the entries: the index of the one chosen, nothing when cancelled.
    // Entries with an error can be chosen only when withErrors.
    virtual std::optional<std::size_t> chooseProgram(const std::string& title,
                                                     const std::vector<ProgramEntry>& entries,
                                                     bool withErrors) = 0;
    virtual void beep() = 0;
    // Shows the folder in the system's file browser. Where none shows it, an alert says so and
    // names the folder, to be found by hand; that may come after this returns.
    virtual void openFolder(const std::filesystem::path& folder) = 0;
};

} // namespace quillet
