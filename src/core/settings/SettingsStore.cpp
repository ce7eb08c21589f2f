#include "core/settings/SettingsStore.h"

#include <cstdlib>
#include <iostream>

namespace quillet {

namespace {

SettingsStore*& installed() {
    static SettingsStore* store = nullptr;
    return store;
}

} // namespace

SettingsStore& SettingsStore::standard() {
    if (installed() == nullptr) {
        // A programming error: whatever is made now would never see the real settings.
        std::cerr << "quillet: the settings are used before their store is installed\n";
        std::abort();
    }
    return *installed();
}

void SettingsStore::setStandard(SettingsStore* store) {
    installed() = store;
}

} // namespace quillet
