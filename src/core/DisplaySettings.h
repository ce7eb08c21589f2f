// The display style chosen for the whole application, kept in the settings store under
// "displayStyle". The calculator view and the settings window observe it.
#pragma once

#include "core/ChangeNotifier.h"
#include "core/DisplayStyle.h"
#include "core/SettingsStore.h"

namespace quillet {

class DisplaySettings {
public:
    // Reads the stored style once: only the exact text "large" selects it.
    explicit DisplaySettings(SettingsStore& store);
    DisplaySettings(const DisplaySettings&) = delete;
    DisplaySettings& operator=(const DisplaySettings&) = delete;

    DisplayStyle style() const { return style_; }
    // Every assignment, also of the current style, is stored and told to the observers.
    void setStyle(DisplayStyle style);

    ChangeNotifier& changes() { return changes_; }

    // The application's one instance over SettingsStore::standard(), made on first use and
    // never destroyed.
    static DisplaySettings& shared();

private:
    SettingsStore& store_;
    DisplayStyle style_;
    ChangeNotifier changes_;
};

} // namespace quillet
