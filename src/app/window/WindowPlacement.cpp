#include "app/window/WindowPlacement.h"

namespace quillet {

WindowPlacement windowPlacementFor(std::string_view platformName) {
    // "wayland" and its variants ("wayland-egl", "wayland-xcomposite-glx", ...).
    return platformName.starts_with("wayland") ? WindowPlacement::byCompositor
                                               : WindowPlacement::byApplication;
}

} // namespace quillet
