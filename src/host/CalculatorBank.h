// The one owner of the calculators: one per model of the table, built at start and kept for the
// whole run. It forwards every calculator's display changes to its own observers and saves all
// continuous memory when the application ends.
#pragma once

#include "core/calculator/Calculator.h"
#include "core/calculator/ChangeNotifier.h"
#include "core/calculator/Subscription.h"
#include "core/platform/Platform.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quillet {

class CalculatorBank {
public:
    // Builds the calculators in table order: the HP-10C engine's host for a model emulated by
    // hand, the firmware host for every other.
    explicit CalculatorBank(const Platform& platform);
    CalculatorBank(const CalculatorBank&) = delete;
    CalculatorBank& operator=(const CalculatorBank&) = delete;

    // Every model of the table has a calculator, so the lookup cannot miss.
    Calculator& operator[](const CalculatorModel& model) const;
    const std::map<std::string, std::unique_ptr<Calculator>>& calculators() const {
        return calculators_;
    }

    // Makes the selected model's calculator the only active one; every calculator first lets
    // go of any key it holds.
    void activate(const CalculatorModel& selected);
    // Every calculator runs at this factor of real time (Calculator::setSpeedFactor).
    void setSpeedFactor(double factor);
    // Writes every calculator's continuous memory.
    void saveContinuousMemory();
    // Builds the model's calculator anew, as at start, after its ROM file changed: the old one
    // first writes its memory, the new one restores it (or taps ON) and takes over its activity.
    // Told to the observers as a display change.
    void rebuild(const CalculatorModel& model);

    // Told whenever any calculator's display changes, active or not.
    ChangeNotifier& changes() { return changes_; }
    // Told whenever any calculator's continuous memory may have changed.
    ChangeNotifier& memoryChanges() { return memoryChanges_; }

private:
    std::unique_ptr<Calculator> build(const CalculatorModel& model) const;
    // Forwards the calculator's notifications as the bank's own.
    std::vector<Subscription> forward(Calculator& calculator);

    Platform platform_;
    std::map<std::string, std::unique_ptr<Calculator>> calculators_;
    ChangeNotifier changes_;
    ChangeNotifier memoryChanges_;
    Subscription willTerminate_;
    // Each calculator's forwarding, replaced with it.
    std::map<std::string, std::vector<Subscription>> forwarding_;
};

} // namespace quillet
