/*
 * Builds every calculator first and only then subscribes to their notifications, which the bank
 * passes on through two notifiers of its own. Calls meant for all calculators walk the map, while
 * a single model is looked up by its id. Replacing one calculator hands its memory over through
 * the settings store: the old one saves before the new one is built and reads it.
 */
#include "host/CalculatorBank.h"

#include "host/HP10CCalculator.h"
#include "host/MicrocodeCalculator.h"

namespace quillet {

CalculatorBank::CalculatorBank(const Platform& platform) : platform_(platform) {
    for (const auto& model : CalculatorModel::all()) {
        calculators_.emplace(model.id, build(model));
    }
    // The subscriptions die with the bank, so neither hook can reach a bank that is gone.
    willTerminate_ = platform_.willTerminate.subscribe([this] { saveContinuousMemory(); });
    for (const auto& [id, calculator] : calculators_) {
        forwarding_[id] = forward(*calculator);
    }
}

std::unique_ptr<Calculator> CalculatorBank::build(const CalculatorModel& model) const {
    if (model.emulation == Emulation::manual) {
        return std::make_unique<HP10CCalculator>(model, platform_);
    }
    return std::make_unique<MicrocodeCalculator>(model, platform_);
}

// The callbacks capture this, so the subscriptions must not outlive the bank; the caller keeps
// them in forwarding_ under the model's id.
std::vector<Subscription> CalculatorBank::forward(Calculator& calculator) {
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(calculator.changes().subscribe([this] { changes_.notify(); }));
    subscriptions.push_back(
        calculator.memoryChanges().subscribe([this] { memoryChanges_.notify(); }));
    return subscriptions;
}

void CalculatorBank::rebuild(const CalculatorModel& model) {
    auto& slot = calculators_.at(model.id);
    // Read now, because the slot is emptied before the new calculator can take the value over.
    const bool active = slot->isActive();
    slot->keyUp();
    slot->saveContinuousMemory();
    // The old calculator stops and is never heard from again before the new one starts.
    forwarding_.erase(model.id);
    slot.reset();
    slot = build(model);
    forwarding_[model.id] = forward(*slot);
    slot->setActive(active);
    // The new calculator showed its first display while being built, before its forwarding
    // existed, so observers are told here.
    changes_.notify();
}

Calculator& CalculatorBank::operator[](const CalculatorModel& model) const {
    return *calculators_.at(model.id);
}

void CalculatorBank::activate(const CalculatorModel& selected) {
    // The walk goes in id order, so the selected calculator may become active before the previous
    // one is made inactive.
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
