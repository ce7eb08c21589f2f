// Tests run over an empty in-memory settings store of their own, never the user's settings.
#pragma once

#include "core/settings/MemorySettingsStore.h"
#include "core/settings/SettingsStore.h"

namespace quillet::test {

// Installs the store the shared settings objects of the whole test program use.
inline void installTestSettings() {
    static MemorySettingsStore store;
    SettingsStore::setStandard(&store);
}

} // namespace quillet::test
