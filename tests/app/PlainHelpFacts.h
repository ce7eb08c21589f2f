// What the about window shows, reduced to short placeholders, for tests that only need the help
// windows to open.
#pragma once

#include "app/dialogs/AboutWindow.h"

namespace quillet::test {

inline AboutWindow::Facts plainHelpFacts() {
    return {.version = "1",
            .licence = "L",
            .resourceFolders = {},
            .userFolder = {},
            .settingsFile = "",
            .qtVersion = "6"};
}

} // namespace quillet::test
