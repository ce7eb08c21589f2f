// The one Qt application every benchmark that draws or builds menus shares; the offscreen
// platform needs no window system.
#pragma once

#include "core/settings/MemorySettingsStore.h"

#include <QApplication>
#include <cstdlib>

namespace quillet::bench {

inline void ensureApplication() {
    static int argc = 1;
    static char name[] = "quillet_bench";
    static char* argv[] = {name, nullptr};
    static const bool platform = (setenv("QT_QPA_PLATFORM", "offscreen", 0), true);
    static QApplication application(argc, argv);
    (void)platform;
    // Measured over a store of their own, never the user's settings.
    static MemorySettingsStore store;
    SettingsStore::setStandard(&store);
}

} // namespace quillet::bench
