// The services a calculator host is built with, all in memory: firmware the test assembled, an
// in-memory settings store, a clock and timers the test moves by hand, and the end-of-run event;
// and a clock that moves as it is read.
#pragma once

#include "core/calculator/ChangeNotifier.h"
#include "core/platform/FixedFirmware.h"
#include "core/platform/ManualClock.h"
#include "core/platform/ManualTimerService.h"
#include "core/platform/Platform.h"
#include "core/settings/MemorySettingsStore.h"
#include "support/NutAssembler.h"

#include <utility>
#include <vector>

namespace quillet::test {

// A clock that moves on by a step each time it is read, as the wall clock does while a tick
// works.
class SteppingClock : public Clock {
public:
    SteppingClock(double start, double step) : now_(start), step_(step) {}
    double now() const override { return std::exchange(now_, now_ + step_); }
    void advance(double seconds) { now_ += seconds; }

private:
    mutable double now_;
    double step_;
};

struct TestPlatform {
    // Installs the image as the model's firmware.
    void installFirmware(ModelId model, const std::vector<uint16_t>& image) {
        firmware.install(model, image);
    }

    // The same services over another store.
    Platform over(SettingsStore& store) {
        return {store, clock, timers, firmware, willTerminate, {}, {}};
    }
    // The same services with another clock.
    Platform timedBy(const Clock& other) {
        return {store, other, timers, firmware, willTerminate, {}, {}};
    }

    FixedFirmware firmware;
    MemorySettingsStore store;
    ManualClock clock{1000.0};
    ManualTimerService timers{clock};
    ChangeNotifier willTerminate;
    Platform platform = over(store);
};

} // namespace quillet::test
