// Where a companion window (the listing, the inspector) opens: beside the calculator window, not
// over it. To the right where the screen has room, else to the left; where neither side has
// room for its width, on the wider side, narrowed to fit there but not below a least width;
// only a screen too small for even that puts it as far right as the screen allows. Its top is
// at the calculator's top, kept on the screen. Companions already open beside the calculator
// (taken) count as part of it, so a second one opens beside them rather than over them.
#pragma once

#include <QRect>
#include <QSize>
#include <vector>

namespace quillet {

// The gap between the two windows.
inline constexpr int sideGap = 8;

QRect besideCalculator(const QRect& calculator, const QSize& companion, int leastWidth,
                       const QRect& screen, const std::vector<QRect>& taken = {});

} // namespace quillet
