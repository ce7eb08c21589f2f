/*
 * Runs a table of Qt platform names through windowPlacementFor and compares the placement each one
 * gets. Plain wayland and its suffixed variants leave placing to the compositor, while the others,
 * the empty name included, leave it to the application. Merely containing the word is not enough,
 * as xwayland shows.
 */
#include "app/window/WindowPlacement.h"

#include <array>
#include <gtest/gtest.h>
#include <string_view>

namespace quillet {
namespace {

TEST(WindowPlacementTest, OnlyUnderWaylandDoesTheCompositorPlaceTheWindow) {
    struct Case {
        std::string_view platform;
        WindowPlacement placement;
    };
    static constexpr std::array<Case, 9> cases{{
        {"wayland", WindowPlacement::byCompositor},
        {"wayland-egl", WindowPlacement::byCompositor},
        {"wayland-xcomposite-glx", WindowPlacement::byCompositor},
        {"xcb", WindowPlacement::byApplication},
        {"offscreen", WindowPlacement::byApplication},
        {"minimal", WindowPlacement::byApplication},
        {"eglfs", WindowPlacement::byApplication},
        // XWayland is X11 to the application: it can place its windows there.
        {"xwayland", WindowPlacement::byApplication},
        {"", WindowPlacement::byApplication},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        EXPECT_EQ(windowPlacementFor(c.platform), c.placement);
    }
}

} // namespace
} // namespace quillet
