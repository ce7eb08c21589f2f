// The services of the platform a calculator host runs on: where its settings and continuous
// memory are kept, the wall clock, repeating timers, and the folders searched for the files the
// program loads but does not contain. The application fills it with Qt-backed services; tests
// and the command-line tool with in-memory and manual ones.
#pragma once

#include "core/Clock.h"
#include "core/SettingsStore.h"
#include "core/TimerService.h"

#include <filesystem>
#include <vector>

namespace quillet {

struct Platform {
    SettingsStore& settings;
    const Clock& clock;
    TimerService& timers;
    std::vector<std::filesystem::path> resourceFolders;
};

} // namespace quillet
