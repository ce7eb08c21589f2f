// The current model, kept in the settings store under "model". The menus choose it; the views
// observe it.
#pragma once

#include "core/CalculatorModel.h"
#include "core/ChangeNotifier.h"
#include "core/SettingsStore.h"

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
