#include "core/settings/SettingsStore.h"

#include "core/settings/MemorySettingsStore.h"

namespace quillet {

namespace {

SettingsStore*& installed() {
    static SettingsStore* store = nullptr;
    return store;
}

} // namespace

SettingsStore& SettingsStore::standard() {
    if (installed() == nullptr) {
        static MemorySettingsStore fallback;
        installed() = &fallback;
    }
    return *installed();
}

void SettingsStore::setStandard(SettingsStore& store) {
    installed() = &store;
}

} // namespace quillet
