// A companion window opens beside the calculator: right, else left, else as far right as the
// screen goes, never above or below the screen.
#include "app/window/SidePlacement.h"

#include <array>
#include <gtest/gtest.h>

namespace quillet::test {
namespace {

struct Case {
    const char* what;
    QRect calculator;
    QSize companion;
    QPoint expected;
};

const QRect screen(0, 0, 1920, 1080);

TEST(SidePlacementTest, OpensBesideTheCalculatorAndOnTheScreen) {
    const std::array cases{
        Case{"room on the right", {100, 200, 656, 408}, {520, 560}, {100 + 656 + sideGap, 200}},
        Case{"exactly room on the right",
             {1920 - 520 - sideGap - 656, 0, 656, 408},
             {520, 560},
             {1920 - 520, 0}},
        Case{"room only on the left",
             {1200, 100, 656, 408},
             {520, 560},
             {1200 - sideGap - 520, 100}},
        Case{"room on neither side", {500, 100, 1000, 408}, {520, 560}, {1920 - 520, 100}},
        Case{"wider than the screen", {0, 0, 656, 408}, {2400, 560}, {0, 0}},
        Case{"calculator low on the screen",
             {100, 900, 656, 408},
             {520, 560},
             {100 + 656 + sideGap, 1080 - 560}},
        Case{"calculator above the screen's top",
             {100, -50, 656, 408},
             {520, 560},
             {100 + 656 + sideGap, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(besidePosition(c.calculator, c.companion, screen), c.expected);
    }
    // A second screen to the right of the first counts from its own origin.
    EXPECT_EQ(besidePosition({1920 + 1200, 100, 656, 408}, {520, 560}, {1920, 0, 1920, 1080}),
              QPoint(1920 + 1200 - sideGap - 520, 100));
}

} // namespace
} // namespace quillet::test
