/*
 * Turns menu choices into key presses on the calculator of a given model, which the calculators_
 * function looks up anew at each use. Menu items keep only a model's id and a member function, and
 * resolve the model when chosen. The ROM entries take a separate path: they explain where a
 * missing file belongs or hand over to the install actions.
 */
#include "app/menus/CalculatorActions.h"

#include "app/dialogs/ClearMemoryPrompt.h"
#include "app/menus/ROMInstallActions.h"
#include "core/calculator/Calculator.h"
#include "core/keys/KeyCode.h"
#include "core/model/CalculatorModel.h"
#include "core/text/Strings.h"

#include <QAction>
#include <QMenu>
#include <string>
#include <system_error>
#include <utility>

namespace quillet {

CalculatorActions::CalculatorActions(Calculators calculators, ClearMemoryPrompt& prompt,
                                     std::filesystem::path userFolder, FolderNotice notice)
    : calculators_(std::move(calculators)), prompt_(prompt), userFolder_(std::move(userFolder)),
      notice_(std::move(notice)) {}

bool CalculatorActions::isAvailable(const CalculatorModel& model) const {
    return calculators_(model).isAvailable();
}

// Neither this nor the other two combinations check availability; addItem() disables their menu
// items instead, so another caller has to ask isAvailable() first.
void CalculatorActions::toggleDecimal(const CalculatorModel& model) const {
    calculators_(model).pressWithON(KeyCode::point);
}

void CalculatorActions::selfTest(const CalculatorModel& model) const {
    calculators_(model).pressWithON(KeyCode::times);
}

void CalculatorActions::clearMemory(const CalculatorModel& model) const {
    if (prompt_.confirm(model)) {
        calculators_(model).pressWithON(KeyCode::minus);
    }
}

// Does nothing without a folder, without a notice function or for a model that has no ROM file
// name. The first two are the constructor's defaults.
void CalculatorActions::explainMissingROM(const CalculatorModel& model) const {
    const auto fileName = model.romFileName();
    if (userFolder_.empty() || !notice_ || !fileName) {
        return;
    }
    // So that the folder the message names can be found.
    std::error_code ignored;
    // A failure is ignored: the notice still names the path, whether or not the folder could be
    // made.
    std::filesystem::create_directories(userFolder_, ignored);
    notice_(Strings::romMissing(*fileName, userFolder_.string()), userFolder_);
}

void CalculatorActions::addItems(QMenu& menu, const CalculatorModel& model) const {
    menu.addSeparator();
    addROMItems(menu, model);
    addItem(menu, model, translated(Strings::toggleDecimal), &CalculatorActions::toggleDecimal);
    addItem(menu, model, translated(Strings::selfTest), &CalculatorActions::selfTest);
    addItem(menu, model, translated(Strings::clearMemory), &CalculatorActions::clearMemory);
}

void CalculatorActions::addMenuBarItems(QMenu& menu, const CalculatorModel& model) const {
    addROMItems(menu, model);
    addItem(menu, model, translated(Strings::toggleDecimal), &CalculatorActions::toggleDecimal);
    addItem(menu, model, translated(Strings::selfTest), &CalculatorActions::selfTest);
    menu.addSeparator();
    addItem(menu, model, translated(Strings::clearMemory), &CalculatorActions::clearMemory);
}

void CalculatorActions::addROMItems(QMenu& menu, const CalculatorModel& model) const {
    if (!model.romFile) {
        return;
    }
    // The dereference of romFileName() below relies on the romFile check above.
    if (!isAvailable(model)) {
        QAction* hint =
            menu.addAction(QString::fromStdString(Strings::romMissingEntry(*model.romFileName())));
        QObject::connect(hint, &QAction::triggered, hint, [this, id = model.modelId] {
            explainMissingROM(CalculatorModel::of(id));
        });
    }
    // Outside the check for a missing file, so the install entry is also added when the calculator
    // is available.
    if (romInstall_) {
        romInstall_->addItem(menu, model);
    }
}

// The item is the connection's context, so the connection ends with the item. This class is no
// QObject, so nothing disconnects the lambda when it goes: it must outlive the menus it fills.
void CalculatorActions::addItem(QMenu& menu, const CalculatorModel& model, const std::string& title,
                                Action action) const {
    QAction* item = menu.addAction(QString::fromStdString(title));
    item->setEnabled(isAvailable(model));
    // The model as chosen when the menu was built, also if the setting moves on meanwhile.
    QObject::connect(item, &QAction::triggered, item, [this, action, id = model.modelId] {
        (this->*action)(CalculatorModel::of(id));
    });
}

} // namespace quillet
