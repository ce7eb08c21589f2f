// One run of the application's calculators, apart from any window: the bank of calculators,
// the model that starts and the one the settings choose after, the speed they all run at, the
// continuous memory written while running and at the end. The window shows the current
// calculator and hands it the keys; whatever plays a key asks the session which one that is.
#pragma once

#include "core/calculator/Calculator.h"
#include "core/calculator/ChangeNotifier.h"
#include "core/calculator/Subscription.h"
#include "core/platform/Platform.h"
#include "core/settings/AppSettings.h"
#include "host/CalculatorBank.h"
#include "host/ContinuousMemorySaver.h"

#include <functional>
#include <vector>

namespace quillet {

class CalculatorSession {
public:
    // Builds the bank; the calculators run at the settings' speed from here on, and none is
    // active before start(). flush brings the store to the disk after each save while running.
    CalculatorSession(const Platform& platform, AppSettings& settings,
                      std::function<void()> flush = {},
                      double saveInterval = ContinuousMemorySaver::saveInterval);
    CalculatorSession(const CalculatorSession&) = delete;
    CalculatorSession& operator=(const CalculatorSession&) = delete;

    CalculatorBank& bank() { return bank_; }
    const CalculatorBank& bank() const { return bank_; }
    // The calculator of the model the settings choose, looked up at the moment of use, so a
    // key always reaches the model selected then.
    Calculator& current() const { return bank_[settings_.model()]; }
    Calculator& operator[](const CalculatorModel& model) const { return bank_[model]; }

    // For the application's start: moves the settings to the start model without storing it;
    // without a stored choice the HP-10C when the default model's ROM is missing.
    void chooseStartModel();
    // The window appears: the current model's calculator becomes the only active one.
    void start();
    // Told after a model change has moved the active calculator, not before.
    ChangeNotifier& modelChanges() { return modelChanges_; }

    // The application goes to the background, after which the system may end it unasked:
    // what changed is written now.
    void didEnterBackground() { saver_.saveNow(); }
    // The application ends, whichever way: every calculator's memory is written.
    void end() { platform_.willTerminate.notify(); }

private:
    void settingsDidChange();
    void speedDidChange();

    Platform platform_;
    AppSettings& settings_;
    CalculatorBank bank_;
    ContinuousMemorySaver saver_;
    ChangeNotifier modelChanges_;
    // The model as last seen in the settings.
    ModelId model_;
    std::vector<Subscription> subscriptions_;
};

} // namespace quillet
