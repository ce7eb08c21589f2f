// Runs one of the calculators without a window: presses keys given on the command line and
// prints the display, or lists a program library file. See CliOptions::usage().
#include "cli/CliRunner.h"
#include "core/platform/ResourceFolders.h"
#include "core/settings/Language.h"
#include "core/settings/Localization.h"
#include "core/settings/MemorySettingsStore.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace quillet;
    // The user's settings stay untouched: the tool keeps its own only while it runs.
    MemorySettingsStore store;
    SettingsStore::setStandard(&store);
    // Messages go to scripts and logs, so they are English whatever the user's language.
    Localization::shared().setLanguage(Language::english);
    // A process may be started without even its own name.
    const std::vector<std::string> arguments(argc > 1 ? argv + 1 : argv,
                                             argc > 1 ? argv + argc : argv);
    const char* self = argc > 0 ? argv[0] : "";
    const ResourceFolders folders = ResourceFolders::forProcess(self);
    // install-rom writes into the user's own folder, the first one searched, as the window does.
    CliRunner runner(folders.searchOrder(), folders.userFolder, std::cout, std::cerr);
    return runner.main(arguments);
}
