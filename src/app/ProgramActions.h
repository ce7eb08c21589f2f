// The program entries of the menu bar's program menu and of the context menu: load a saved
// program, save the memory as a new program or over one (an empty memory deletes it), and show
// the program folder. The entries are built from the store for the model current at that moment.
#pragma once

#include "app/ProgramDialogs.h"
#include "core/AppSettings.h"
#include "core/CalculatorModel.h"
#include "host/CalculatorBank.h"
#include "programs/CalculatorProgram.h"
#include "programs/UserPrograms.h"

#include <QMenu>
#include <QObject>
#include <QWidget>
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
    // Freshly read lists, also of files changed outside the program.
    std::vector<CalculatorProgram> currentPrograms(const CalculatorModel& model);

    CalculatorBank& bank_;
    AppSettings& settings_;
    UserPrograms& store_;
    std::unique_ptr<ProgramDialogs> dialogs_;
};

} // namespace quillet
