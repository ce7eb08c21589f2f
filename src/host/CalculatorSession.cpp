/*
 * Keeps the bank's active calculator and speed in step with the settings. Two subscriptions taken
 * in the constructor lead to settingsDidChange() and speedDidChange(). The first compares with
 * model_, the model last seen, so only a real change of model reaches the bank and the observers.
 */
#include "host/CalculatorSession.h"

#include "core/model/Speed.h"

#include <utility>

namespace quillet {

CalculatorSession::CalculatorSession(const Platform& platform, AppSettings& settings,
                                     std::function<void()> flush, double saveInterval)
    : platform_(platform), settings_(settings), bank_(platform_),
      saver_(bank_, platform_.timers, std::move(flush), saveInterval) {
    model_ = settings_.model().modelId;
    speedDidChange();
    subscriptions_.push_back(settings_.changes().subscribe([this] { settingsDidChange(); }));
    subscriptions_.push_back(settings_.speedChanges().subscribe([this] { speedDidChange(); }));
}

void CalculatorSession::chooseStartModel() {
    // Quillet ships no firmware: a first start without the HP-11C's ROM opens on the HP-10C.
    settings_.chooseStart(
        [this](const CalculatorModel& model) { return bank_[model].isAvailable(); });
    // Brought up to date so that the next settings change is compared with the start model, not
    // with the one seen at construction.
    model_ = settings_.model().modelId;
}

void CalculatorSession::start() {
    bank_.activate(settings_.model());
}

void CalculatorSession::settingsDidChange() {
    const ModelId model = settings_.model().modelId;
    if (model == model_) {
        return;
    }
    model_ = model;
    bank_.activate(settings_.model());
    modelChanges_.notify();
}

void CalculatorSession::speedDidChange() {
    bank_.setSpeedFactor(speedFactor(settings_.speed()));
}

} // namespace quillet
