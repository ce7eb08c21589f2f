// The services a calculator host is built with, all in memory: a temporary folder for ROM files,
// an in-memory settings store, a clock and timers the test moves by hand, and the end-of-run
// event.
#pragma once

#include "core/ChangeNotifier.h"
#include "core/ManualClock.h"
#include "core/ManualTimerService.h"
#include "core/MemorySettingsStore.h"
#include "core/Platform.h"
#include "support/NutAssembler.h"
#include "support/TemporaryFolder.h"

#include <string>
#include <vector>

namespace quillet::test {

struct TestPlatform {
    // Installs the image as the ROM object file of the model with this ROM file name.
    void installFirmware(const std::string& romFile, const std::vector<uint16_t>& image) {
        folder.write(romFile + ".obj", toObjectText(image));
    }

    // The same services over another store.
    Platform over(SettingsStore& store) {
        return {store, clock, timers, {folder.path()}, willTerminate};
    }

    TemporaryFolder folder;
    MemorySettingsStore store;
    ManualClock clock{1000.0};
    ManualTimerService timers;
    ChangeNotifier willTerminate;
    Platform platform = over(store);
};

} // namespace quillet::test
