/*
 * Holds the current model's id in memory and in the store. Choosing a model updates both before
 * the observers run, so they see the new id; choosing the start changes memory alone.
 */
#include "core/AppSettings.h"

namespace quillet {

namespace {

constexpr char key[] = "model";

} // namespace

AppSettings::AppSettings(SettingsStore& store)
    : store_(store), modelID_(store.text(key).value_or(CalculatorModel::hp11c().id)) {}

void AppSettings::setModelID(const std::string& modelID) {
    modelID_ = modelID;
    store_.setText(key, modelID_);
    changes_.notify();
}

std::string AppSettings::startModelID(const SettingsStore& store, const Availability& isAvailable) {
    if (auto stored = store.text(key)) {
        return *stored;
    }
    const CalculatorModel& preferred = CalculatorModel::hp11c();
    return isAvailable(preferred) ? preferred.id : CalculatorModel::hp10c().id;
}

void AppSettings::chooseStart(const Availability& isAvailable) {
    // With nothing stored and no HP-11C available, the constructor set "hp11c" and start is
    // "hp10c", so the id moves and the observers are told.
    const std::string start = startModelID(store_, isAvailable);
    if (start != modelID_) {
        modelID_ = start;
        changes_.notify();
    }
}

AppSettings& AppSettings::shared() {
    // Never destroyed, so nothing torn down at exit can reach a dead object.
    static AppSettings* const settings = new AppSettings(SettingsStore::standard());
    return *settings;
}

} // namespace quillet
