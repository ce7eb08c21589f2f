// The services of the platform a calculator host runs on: where its settings and continuous
// memory are kept, the wall clock, repeating timers, the firmware of the models that run it,
// the event that the application is about to end, and the folders of photographs and of the
// user's programs for the parts that show or keep them. The
// application fills it with Qt-backed services; tests and the command-line tool with in-memory and
// manual ones.
#pragma once

#include "core/calculator/ChangeNotifier.h"
#include "core/platform/Clock.h"
#include "core/platform/FirmwareSource.h"
#include "core/platform/TimerService.h"
#include "core/settings/SettingsStore.h"

#include <filesystem>
#include <vector>

namespace quillet {

struct Platform {
    SettingsStore& settings;
    const Clock& clock;
    TimerService& timers;
    const FirmwareSource& firmware;
    // Raised by the front end when the application ends (quit, or a signal to terminate);
    // whatever must be saved at the end subscribes to it.
    ChangeNotifier& willTerminate;
    // In search order; none where nothing is shown.
    std::vector<std::filesystem::path> photoFolders;
    // The user's own data folder, which keeps the saved programs and installed ROM files; empty
    // where no programs are kept.
    std::filesystem::path userFolder;
};

} // namespace quillet
