#include "app/window/SidePlacement.h"

#include <algorithm>

namespace quillet {

QRect besideCalculator(const QRect& calculatorFrame, const QSize& companion, int leastWidth,
                       const QRect& screen, const std::vector<QRect>& taken) {
    // A companion beside the calculator, at the height of its frame, widens what to stand beside;
    // one elsewhere on the screen is the user's to place.
    QRect calculator = calculatorFrame;
    for (bool grown = true; grown;) {
        grown = false;
        for (const QRect& other : taken) {
            const bool level =
                other.top() <= calculator.bottom() && other.bottom() >= calculator.top();
            // Within two gaps: a window manager's frame may take a few pixels of one.
            const bool touching = other.left() <= calculator.right() + 2 * sideGap &&
                                  other.right() + 2 * sideGap >= calculator.left();
            if (level && touching && !calculator.contains(other)) {
                calculator = calculator.united(other);
                grown = true;
            }
        }
    }
    const int screenEnd = screen.x() + screen.width();
    const int roomRight = screenEnd - (calculator.x() + calculator.width() + sideGap);
    const int roomLeft = calculator.x() - sideGap - screen.x();
    const int lowest = std::max(screen.y(), screen.y() + screen.height() - companion.height());
    const int y = std::clamp(calculator.y(), screen.y(), lowest);
    const auto right = [&](int width) {
        return QRect(calculator.x() + calculator.width() + sideGap, y, width, companion.height());
    };
    const auto left = [&](int width) {
        return QRect(calculator.x() - sideGap - width, y, width, companion.height());
    };
    if (roomRight >= companion.width()) {
        return right(companion.width());
    }
    if (roomLeft >= companion.width()) {
        return left(companion.width());
    }
    const int room = std::max(roomLeft, roomRight);
    if (room >= std::min(leastWidth, companion.width())) {
        return roomRight >= roomLeft ? right(room) : left(room);
    }
    const int width = std::min(companion.width(), screen.width());
    return {std::max(screen.x(), screenEnd - width), y, width, companion.height()};
}

} // namespace quillet
