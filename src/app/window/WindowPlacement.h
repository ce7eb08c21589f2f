// Who decides where the calculator window is. On X11 (and wherever Qt can read and set a
// window's position) the application does: it opens the window where it was last put, stores
// each move, and keeps a window that changes size about its centre. A Wayland compositor places
// its windows itself and tells no client where they are, so there the application neither moves
// the window nor stores a position; the one an X11 session stored is left for the next.
#pragma once

#include <string_view>

namespace quillet {

enum class WindowPlacement {
    byApplication,
    byCompositor,
};

// For a Qt platform plugin name, as QGuiApplication::platformName() gives it.
WindowPlacement windowPlacementFor(std::string_view platformName);

} // namespace quillet
