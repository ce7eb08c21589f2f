// The services a calculator host is built with, all in memory: firmware the test assembled, an
// in-memory settings store, a clock and timers the test moves by hand, and the end-of-run event.
#pragma once

#include "core/ChangeNotifier.h"
#include "core/FixedFirmware.h"
#include "core/ManualClock.h"
#include "core/ManualTimerService.h"
#include "core/MemorySettingsStore.h"
#include "core/Platform.h"
#include "support/NutAssembler.h"

#include <vector>

namespace quillet::test {

struct TestPlatform {
    // Installs the image as the model's firmware.
    void installFirmware(ModelId model, const std::vector<uint16_t>& image) {
        firmware.install(model, image);
    }

    // The same services over another store.
    Platform over(SettingsStore& store) {
        return {store, clock, timers, firmware, willTerminate, {}, {}};
    }

    FixedFirmware firmware;
    MemorySettingsStore store;
    ManualClock clock{1000.0};
    ManualTimerService timers;
    ChangeNotifier willTerminate;
    Platform platform = over(store);
};

} // namespace quillet::test
