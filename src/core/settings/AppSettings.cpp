/*
 * Keeps the model id and the speed as members beside their stored texts. The constructor reads
 * both once; after that a setter changes the member first, then the store, then tells its own
 * notifier, so an observer that reads back already finds the new value. chooseStart() moves the
 * model without touching the store.
 */
#include "core/settings/AppSettings.h"

namespace quillet {

namespace {

constexpr char key[] = "model";
constexpr char speedKey[] = "speed";

Speed storedSpeed(const SettingsStore& store) {
    const auto text = store.text(speedKey);
    // A missing text and one that names no speed end alike, at the real speed.
    return text ? fromRaw<Speed>(*text).value_or(Speed::real) : Speed::real;
}

} // namespace

AppSettings::AppSettings(SettingsStore& store)
    : store_(store), modelID_(store.text(key).value_or(CalculatorModel::of(defaultModel).id)),
      speed_(storedSpeed(store)) {}

void AppSettings::setModelID(const std::string& modelID) {
    modelID_ = modelID;
    store_.setText(key, modelID_);
    changes_.notify();
}

void AppSettings::setSpeed(Speed speed) {
    speed_ = speed;
    store_.setText(speedKey, std::string(rawValue(speed_)));
    speedChanges_.notify();
}

std::string AppSettings::startModelID(const SettingsStore& store, const Availability& isAvailable) {
    if (auto stored = store.text(key)) {
        // Returned unchecked: with an id stored, isAvailable is not called.
        return *stored;
    }
    const CalculatorModel& preferred = CalculatorModel::of(defaultModel);
    return isAvailable(preferred) ? preferred.id : CalculatorModel::hp10c().id;
}

void AppSettings::chooseStart(const Availability& isAvailable) {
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
