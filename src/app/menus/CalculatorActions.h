// The three ON-key combinations of a model's calculator, and their menu items, enabled only for
// a calculator that is available.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

class QMenu;

namespace quillet {

class Calculator;
class ClearMemoryPrompt;
class ROMInstallActions;
struct CalculatorModel;

class CalculatorActions {
public:
    using Calculators = std::function<Calculator&(const CalculatorModel&)>;
    // Tells the user a message that names a folder, and offers to show the folder.
    using FolderNotice =
        std::function<void(const std::string& message, const std::filesystem::path& folder)>;

    // userFolder is where a missing ROM file belongs, which the menus' entry for the missing
    // file names in its notice.
    CalculatorActions(Calculators calculators, ClearMemoryPrompt& prompt,
                      std::filesystem::path userFolder = {}, FolderNotice notice = {});

    bool isAvailable(const CalculatorModel& model) const;
    void toggleDecimal(const CalculatorModel& model) const;
    void selfTest(const CalculatorModel& model) const;
    // Only after the prompt agrees.
    void clearMemory(const CalculatorModel& model) const;
    // Creates the folder where the model's ROM file belongs and tells where it is.
    void explainMissingROM(const CalculatorModel& model) const;
    // Where the menus' entry that installs a firmware model's ROM file comes from.
    void setROMInstall(ROMInstallActions& install) { romInstall_ = &install; }

    // For the context menu: a separator, the ROM entries, then the three items.
    void addItems(QMenu& menu, const CalculatorModel& model) const;
    // For the menu bar: the ROM entries, then the three items with a divider before clearing.
    void addMenuBarItems(QMenu& menu, const CalculatorModel& model) const;

private:
    // For a firmware model: an entry naming a missing file, which tells where it belongs, and
    // the entry that installs the file.
    void addROMItems(QMenu& menu, const CalculatorModel& model) const;
    using Action = void (CalculatorActions::*)(const CalculatorModel&) const;
    void addItem(QMenu& menu, const CalculatorModel& model, const std::string& title,
                 Action action) const;

    Calculators calculators_;
    ClearMemoryPrompt& prompt_;
    std::filesystem::path userFolder_;
    FolderNotice notice_;
    ROMInstallActions* romInstall_ = nullptr;
};

} // namespace quillet
