#include "core/DisplaySettings.h"

#include <string>

namespace quillet {

namespace {

constexpr char key[] = "displayStyle";

DisplayStyle storedStyle(const SettingsStore& store) {
    const auto text = store.text(key);
    return text == rawValue(DisplayStyle::large) ? DisplayStyle::large : DisplayStyle::original;
}

} // namespace

DisplaySettings::DisplaySettings(SettingsStore& store)
    : store_(store), style_(storedStyle(store)) {}

void DisplaySettings::setStyle(DisplayStyle style) {
    style_ = style;
    store_.setText(key, std::string(rawValue(style_)));
    changes_.notify();
}

DisplaySettings& DisplaySettings::shared() {
    // Never destroyed, so nothing torn down at exit can reach a dead object.
    static DisplaySettings* const settings = new DisplaySettings(SettingsStore::standard());
    return *settings;
}

} // namespace quillet
