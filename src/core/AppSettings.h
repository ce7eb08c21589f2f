// The current model, kept in the settings store under "model". The menus choose it; the views
// observe it.
#pragma once

#include "core/CalculatorModel.h"
#include "core/ChangeNotifier.h"
#include "core/SettingsStore.h"

#include <functional>
#include <string>

namespace quillet {

class AppSettings {
public:
    // Reads the stored id once; "hp11c" when nothing is stored.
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
    // HP-11C, or the HP-10C, which needs no firmware, when the HP-11C's ROM is not found.
    static std::string startModelID(const SettingsStore& store, const Availability& isAvailable);
    // Moves to startModelID() without writing it, so a first start stores nothing until the
    // user picks a model.
    void chooseStart(const Availability& isAvailable);

    // The model with that id, the HP-11C for an id that names none.
    const CalculatorModel& model() const { return CalculatorModel::with(modelID_); }

    ChangeNotifier& changes() { return changes_; }

    // The application's one instance over SettingsStore::standard(), made on first use and
    // never destroyed.
    static AppSettings& shared();

private:
    SettingsStore& store_;
    std::string modelID_;
    ChangeNotifier changes_;
};

} // namespace quillet
