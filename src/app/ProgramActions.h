// The program entries of the menu bar's program menu and of the context menu: load a saved
// program, save the memory as a new program or over one (an empty memory deletes it), and show
// the program folder. The entries are built from the store for the model current at that moment.
#pragma once

#include "app/ProgramDialogs.h"
#include "core/AppSettings.h"
#include "core/CalculatorModel.h"
#include "host/CalculatorBank.h"
#include "programs/CalculatorProgram.h"
#include "programs/ProgramListing.h"
#include "programs/UserPrograms.h"

#include <QMenu>
#include <QObject>
#include <QWidget>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace quillet {

class ProgramActions : public QObject {
    Q_OBJECT

public:
    // Asks its questions in modal windows over the parent.
    ProgramActions(CalculatorBank& bank, AppSettings& settings, UserPrograms& store,
                   QWidget* dialogParent);
    ProgramActions(CalculatorBank& bank, AppSettings& settings, UserPrograms& store,
                   std::unique_ptr<ProgramDialogs> dialogs);
    ~ProgramActions() override;

    // The most programs a load or save submenu lists; a longer list ends in an entry that opens
    // the chooser of all of them.
    static constexpr std::size_t menuLimit = 300;

    // Appends the program menu's content for the current model: the load and save submenus,
    // a separator and the folder entry.
    void addTo(QMenu& menu);
    void addTo(QMenu& menu, const CalculatorModel& model);
    // Empties the menu, submenus included, and fills it again with addTo.
    void rebuild(QMenu& menu);
    // Appends the context menu's entries for the current model: a separator and the load and
    // save submenus, whose items carry the enabled states.
    void addContextItems(QMenu& menu);
    void addContextItems(QMenu& menu, const CalculatorModel& model);

    // Empty for a model without program memory.
    std::vector<CalculatorProgram> userPrograms(const CalculatorModel& model);
    bool isAvailable(const CalculatorModel& model) const;

    void load(const CalculatorProgram& program, const CalculatorModel& model);
    // Over no program saves a new one.
    void save(const CalculatorModel& model, const std::optional<CalculatorProgram>& over);
    // Creates the program folder and opens it in the file browser.
    void showFolder();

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

    CalculatorBank& bank_;
    AppSettings& settings_;
    UserPrograms& store_;
    std::unique_ptr<ProgramDialogs> dialogs_;
};

} // namespace quillet
