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
struct CalculatorModel;

class CalculatorActions {
public:
    using Calculators = std::function<Calculator&(const CalculatorModel&)>;

    // romFolder is where a missing ROM file belongs, named in the menus' hint.
    CalculatorActions(Calculators calculators, ClearMemoryPrompt& prompt,
                      std::filesystem::path romFolder = {});

    bool isAvailable(const CalculatorModel& model) const;
    void toggleDecimal(const CalculatorModel& model) const;
    void selfTest(const CalculatorModel& model) const;
    // Only after the prompt agrees.
    void clearMemory(const CalculatorModel& model) const;

    // For the context menu: a separator, the ROM hint, then the three items.
    void addItems(QMenu& menu, const CalculatorModel& model) const;
    // For the menu bar: the ROM hint, then the three items with a divider before clearing.
    void addMenuBarItems(QMenu& menu, const CalculatorModel& model) const;

private:
    // A disabled entry naming the missing file, only for an unavailable model that needs one.
    void addROMHint(QMenu& menu, const CalculatorModel& model) const;
    using Action = void (CalculatorActions::*)(const CalculatorModel&) const;
    void addItem(QMenu& menu, const CalculatorModel& model, const std::string& title,
                 Action action) const;

    Calculators calculators_;
    ClearMemoryPrompt& prompt_;
    std::filesystem::path romFolder_;
};

} // namespace quillet
