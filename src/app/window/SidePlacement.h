// Where a companion window (the listing, the inspector) opens: beside the calculator window, not
// over it. To the right where the screen has room, else to the left, else as far right as the
// screen allows; its top at the calculator's top, kept on the screen.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace quillet {

// The gap between the two windows.
inline constexpr int sideGap = 8;

QPoint besidePosition(const QRect& calculator, const QSize& companion, const QRect& screen);

} // namespace quillet
