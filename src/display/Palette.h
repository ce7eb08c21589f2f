// The four colours of the drawn display, opaque sRGB; the dark glass behind them is the photo's.
#pragma once

#include <QRgb>

namespace quillet {

struct Palette {
    // The raised face runs from top through middle (at 0.6) to bottom.
    static constexpr QRgb lcdTop = qRgb(42, 48, 52);
    static constexpr QRgb lcdMiddle = qRgb(24, 27, 30);
    static constexpr QRgb lcdBottom = qRgb(4, 5, 7);
    // Everything of the flat rendering.
    static constexpr QRgb lcdFlat = qRgb(18, 20, 22);
};

} // namespace quillet
