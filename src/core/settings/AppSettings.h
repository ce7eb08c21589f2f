// The current model and the speed the calculators run at, kept in the settings store under
// "model" and "speed". The menus choose them; the views and the calculator bank observe them.
#pragma once

#include "core/calculator/ChangeNotifier.h"
#include "core/model/CalculatorModel.h"
#include "core/model/Speed.h"
#include "core/settings/SettingsStore.h"

#include <functional>
#include <string>

namespace quillet {

class AppSettings {
public:
    // Reads the stored id once; the default model's when nothing is stored.
    explicit AppSettings(SettingsStore& store);
    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;

    // Kept as stored, also when it names no model.
    const std::string& modelID() const { return modelID_; }
    // Every assignment, also of the current id, is stored and told to the observers.
    void setModelID(const std::string& modelID);

    // Whether a model's calculator can run, asked only on a first start.
    using Availability = std::function<bool(const CalculatorModel&)>;
    // The id to start on: the stored one as the constructor reads it; with nothing stored the
    // default model, or the HP-10C, which needs no firmware, when the default's ROM is not found.
    static std::string startModelID(const SettingsStore& store, const Availability& isAvailable);
    // Moves to startModelID() without writing it, so a first start stores nothing until the
    // user picks a model.
    void chooseStart(const Availability& isAvailable);

    // The model with that id, the default model for an id that names none.
    const CalculatorModel& model() const { return CalculatorModel::with(modelID_); }

    // Told of model changes only.
    ChangeNotifier& changes() { return changes_; }

    // Read once: a stored text that is no speed's counts as the real speed and stays in the
    // store as it is.
    Speed speed() const { return speed_; }
    // Every assignment, also of the current speed, is stored and told to speedChanges().
    void setSpeed(Speed speed);
    ChangeNotifier& speedChanges() { return speedChanges_; }

    // The application's one instance over SettingsStore::standard(), made on first use and
    // never destroyed.
    static AppSettings& shared();

private:
    SettingsStore& store_;
    std::string modelID_;
    ChangeNotifier changes_;
    Speed speed_;
    ChangeNotifier speedChanges_;
};

} // namespace quillet
