#include "app/window/SidePlacement.h"

#include <algorithm>

namespace quillet {

QPoint besidePosition(const QRect& calculator, const QSize& companion, const QRect& screen) {
    const int right = calculator.x() + calculator.width() + sideGap;
    const int left = calculator.x() - sideGap - companion.width();
    const int screenEnd = screen.x() + screen.width();
    int x = right;
    if (right + companion.width() > screenEnd) {
        x = left >= screen.x() ? left : std::max(screen.x(), screenEnd - companion.width());
    }
    const int lowest = std::max(screen.y(), screen.y() + screen.height() - companion.height());
    return {x, std::clamp(calculator.y(), screen.y(), lowest)};
}

} // namespace quillet
