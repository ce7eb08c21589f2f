// The program entries of the menu bar's program menu and of the context menu: load a saved
// program, save the memory as a new program or over one (an empty memory deletes it), and show
// the program folder. The entries are built from the store for the model current at that moment.
// A save that finds another writer holding the library file waits on the event loop, so the
// calculator keeps running, and can be cancelled.
#pragma once

#include "app/dialogs/ProgramDialogs.h"
#include "core/memory/ProgramMemory.h"
#include "core/model/CalculatorModel.h"
#include "core/settings/AppSettings.h"
#include "host/CalculatorBank.h"
#include "programs/CalculatorProgram.h"
#include "programs/LibraryFile.h"
#include "programs/ProgramListing.h"
#include "programs/UserPrograms.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QMenu>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

namespace quillet {

class ProgramActions : public QObject {
    Q_OBJECT

public:
    // How often a save that finds the library file locked tries again.
    static constexpr std::chrono::milliseconds lockRetryInterval{50};

    // Asks its questions in modal windows over the parent.
    ProgramActions(CalculatorBank& bank, AppSettings& settings, UserPrograms& store,
                   QWidget* dialogParent);
    // A save gives up when the file stays locked for lockPatience.
    ProgramActions(CalculatorBank& bank, AppSettings& settings, UserPrograms& store,
                   std::unique_ptr<ProgramDialogs> dialogs,
                   std::chrono::milliseconds lockPatience = LibraryFile::lockPatience);
    // Gives up a save that still waits.
    ~ProgramActions() override;

    // The most programs a load or save submenu lists; a longer list ends in an entry that opens
    // the chooser of all of them.
    static constexpr std::size_t menuLimit = 300;
    // As many of them as fit one column of menu's screen with that entry below them: Qt wraps a
    // taller menu into columns, which run off the screen and hide the entry.
    static std::size_t entriesThatFit(const QMenu& menu);

    // Appends the program menu's content for the current model: the load and save submenus,
    // a separator and the folder entry.
    void addTo(QMenu& menu);
    void addTo(QMenu& menu, const CalculatorModel& model);
    // Empties the menu, submenus included, and fills it again with addTo.
    void rebuild(QMenu& menu);
    // Appends the context menu's entries for the current model: a separator, the load and
    // save submenus, whose items carry the enabled states, and the copy and paste entries.
    void addContextItems(QMenu& menu);
    void addContextItems(QMenu& menu, const CalculatorModel& model);

    // Empty for a model without program memory.
    std::vector<CalculatorProgram> userPrograms(const CalculatorModel& model);
    bool isAvailable(const CalculatorModel& model) const;

    void load(const CalculatorProgram& program, const CalculatorModel& model);
    // The calculator's program as its step listing onto the clipboard; a beep when the
    // calculator cannot give it.
    void copyProgram(const CalculatorModel& model);
    // The clipboard's listing, with or without step numbers, loaded as a saved program is. A
    // listing that cannot be read is not loaded and the alert names its line.
    void pasteProgram(const CalculatorModel& model);
    // Over no program saves a new one. While another save waits, only beeps.
    void save(const CalculatorModel& model, const std::optional<CalculatorProgram>& over);
    // Whether a save waits for another writer to release the library file.
    bool isWaiting() const { return waiting_.has_value(); }
    // Gives up a save that waits, saying so in the log; the file stays as it was. Quitting the
    // application does this too, so that the quit goes on at once.
    void abandonSave();
    // Creates the program folder and opens it in the file browser.
    void showFolder();
    // Appends the one entry that shows the program folder, in the interface language; the
    // program menu and the context menu share it.
    void addFolderItem(QMenu& menu);

private:
    // The load and save submenus over the store's current listing, also of a file changed
    // outside the program.
    void addSubmenus(QMenu& menu, const CalculatorModel& model, bool context);
    using EntryAction = void (ProgramActions::*)(const ProgramListing&, std::size_t,
                                                 const CalculatorModel&);
    // The first programs of the listing, then the entry that opens the chooser of all of them;
    // choosing one uses it. Programs with an error are disabled unless withErrors. The title is
    // the chooser's.
    void addEntries(QMenu& submenu, const std::string& title,
                    const std::shared_ptr<const ProgramListing>& listing,
                    const CalculatorModel& model, bool enabled, bool withErrors, EntryAction use);
    void loadEntry(const ProgramListing& listing, std::size_t index, const CalculatorModel& model);
    void saveOverEntry(const ProgramListing& listing, std::size_t index,
                       const CalculatorModel& model);
    // The whole program of an entry, read when it is chosen; a beep when it is gone.
    std::optional<CalculatorProgram> programOf(const ProgramListing& listing, std::size_t index,
                                               const CalculatorModel& model);
    // One try at changing the library file, without waiting for its lock.
    using Attempt = std::function<std::error_code()>;
    struct Waiting {
        Attempt attempt;
        QDeadlineTimer deadline;
        std::filesystem::path file;
    };

    // Tries at once and, while another writer holds the file, again on the event loop.
    void write(const ProgramMemory& memory, Attempt attempt);
    void retry();
    void stopWaiting();
    void report(const std::error_code& error);

    CalculatorBank& bank_;
    AppSettings& settings_;
    UserPrograms& store_;
    std::unique_ptr<ProgramDialogs> dialogs_;
    std::chrono::milliseconds lockPatience_;
    QTimer retryTimer_;
    std::optional<Waiting> waiting_;
    QAction* folder_;
};

} // namespace quillet
