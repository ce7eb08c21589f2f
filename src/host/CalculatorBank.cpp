#include "host/CalculatorBank.h"

#include "host/HP10CCalculator.h"
#include "host/MicrocodeCalculator.h"

namespace quillet {

CalculatorBank::CalculatorBank(const Platform& platform) {
    for (const auto& model : CalculatorModel::all()) {
        std::unique_ptr<Calculator> calculator;
        if (model.emulation == Emulation::manual) {
            calculator = std::make_unique<HP10CCalculator>(model, platform);
        } else {
            calculator = std::make_unique<MicrocodeCalculator>(model, platform);
        }
        calculators_.emplace(model.id, std::move(calculator));
    }
    // The subscriptions die with the bank, so neither hook can reach a bank that is gone.
    subscriptions_.push_back(platform.willTerminate.subscribe([this] { saveContinuousMemory(); }));
    for (const auto& [id, calculator] : calculators_) {
        subscriptions_.push_back(calculator->changes().subscribe([this] { changes_.notify(); }));
        subscriptions_.push_back(
            calculator->memoryChanges().subscribe([this] { memoryChanges_.notify(); }));
    }
}

Calculator& CalculatorBank::operator[](const CalculatorModel& model) const {
    return *calculators_.at(model.id);
}

void CalculatorBank::activate(const CalculatorModel& selected) {
    for (const auto& [id, calculator] : calculators_) {
        calculator->keyUp();
        calculator->setActive(calculator->model() == selected);
    }
}

void CalculatorBank::setSpeedFactor(double factor) {
    for (const auto& [id, calculator] : calculators_) {
        calculator->setSpeedFactor(factor);
    }
}

void CalculatorBank::saveContinuousMemory() {
    for (const auto& [id, calculator] : calculators_) {
        calculator->saveContinuousMemory();
    }
}

} // namespace quillet
