// A companion window opens beside the calculator: right, else left, else narrowed on the wider
// side, and only on a screen too small for that over the calculator at the screen's right edge;
// never above or below the screen.
#include "app/window/SidePlacement.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace quillet::test {
namespace {

struct Case {
    const char* what;
    QRect calculator;
    QSize companion;
    QRect expected;
};

const QRect screen(0, 0, 1920, 1080);
constexpr int least = 360;

TEST(SidePlacementTest, OpensBesideTheCalculatorAndOnTheScreen) {
    const std::array cases{
        Case{"room on the right",
             {100, 200, 656, 408},
             {520, 560},
             {100 + 656 + sideGap, 200, 520, 560}},
        Case{"exactly room on the right",
             {1920 - 520 - sideGap - 656, 0, 656, 408},
             {520, 560},
             {1920 - 520, 0, 520, 560}},
        Case{"room only on the left",
             {1200, 100, 656, 408},
             {520, 560},
             {1200 - sideGap - 520, 100, 520, 560}},
        Case{"narrowed on the right, the wider side",
             {400, 100, 1000, 408},
             {520, 560},
             {1400 + sideGap, 100, 1920 - 1400 - sideGap, 560}},
        Case{"narrowed on the left, the wider side",
             {500, 100, 1000, 408},
             {520, 560},
             {0, 100, 500 - sideGap, 560}},
        Case{"no room for the least width on either side",
             {300, 100, 1300, 408},
             {520, 560},
             {1920 - 520, 100, 520, 560}},
        Case{"wider than the screen",
             {0, 0, 656, 408},
             {2400, 560},
             {656 + sideGap, 0, 1920 - 656 - sideGap, 560}},
        Case{"wider than the screen, no room beside",
             {0, 0, 1800, 408},
             {2400, 560},
             {0, 0, 1920, 560}},
        Case{"calculator low on the screen",
             {100, 900, 656, 408},
             {520, 560},
             {100 + 656 + sideGap, 1080 - 560, 520, 560}},
        Case{"calculator above the screen's top",
             {100, -50, 656, 408},
             {520, 560},
             {100 + 656 + sideGap, 0, 520, 560}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(besideCalculator(c.calculator, c.companion, least, screen), c.expected);
    }
    // A second screen to the right of the first counts from its own origin.
    EXPECT_EQ(
        besideCalculator({1920 + 1200, 100, 656, 408}, {520, 560}, least, {1920, 0, 1920, 1080}),
        QRect(1920 + 1200 - sideGap - 520, 100, 520, 560));
}

// A companion already open beside the calculator counts as part of it; one elsewhere does not.
TEST(SidePlacementTest, OpensBesideTheCompanionsAlreadyBesideTheCalculator) {
    struct TakenCase {
        const char* what;
        QRect calculator;
        std::vector<QRect> taken;
        QRect expected;
    };
    const QRect calculator(312, 336, 656, 408);
    const QRect inspectorRight(968 + sideGap, 336, 520, 560);
    const std::vector<TakenCase> cases{
        {"right of the companion on the right",
         calculator,
         {inspectorRight},
         {1488 + 2 * sideGap, 336, 320, 560}},
        {"left where the companion on the right leaves no room beside it",
         {500, 336, 656, 408},
         {{1156 + sideGap, 336, 520, 560}},
         {500 - sideGap - 320, 336, 320, 560}},
        {"a companion a frame's pixels off still counts",
         calculator,
         {inspectorRight.translated(sideGap - 2, 0)},
         {1488 + sideGap + sideGap - 2 + sideGap, 336, 320, 560}},
        {"a companion moved away counts for nothing",
         calculator,
         {{1400, 0, 400, 200}},
         {968 + sideGap, 336, 320, 560}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(besideCalculator(c.calculator, {320, 560}, least, screen, c.taken), c.expected);
    }
}

} // namespace
} // namespace quillet::test
