// The services of the platform a calculator host runs on: where its settings and continuous
// memory are kept, the wall clock, repeating timers, the firmware of the models that run it,
// and the event that the application is about to end. The
// application fills it with Qt-backed services; tests and the command-line tool with in-memory and
// manual ones.
#pragma once

#include "core/ChangeNotifier.h"
#include "core/Clock.h"
#include "core/FirmwareSource.h"
#include "core/SettingsStore.h"
#include "core/TimerService.h"

namespace quillet {

struct Platform {
    SettingsStore& settings;
    const Clock& clock;
    TimerService& timers;
    const FirmwareSource& firmware;
    // Raised by the front end when the application ends (quit, or a signal to terminate);
    // whatever must be saved at the end subscribes to it.
    ChangeNotifier& willTerminate;
};

} // namespace quillet
