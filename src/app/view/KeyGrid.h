// The photo's geometry in Qt types: the key grid for the key areas and their pressed faces, and
// the size the window and its content take at a scale.
#pragma once

#include "core/lcd/Photo.h"

#include <QRectF>
#include <QSize>
#include <cmath>

namespace quillet {

struct KeyGrid {
    // The area of a key of Keyboard::allCodes, without the inset.
    static constexpr QRectF keyRect(KeyCode code) {
        const Rect rect = Photo::keyRect(code);
        return {rect.x, rect.y, rect.width, rect.height};
    }

    // The photo's size at a scale, in whole pixels.
    static QSize photoSize(double scale) {
        return {static_cast<int>(std::lround(Photo::size.width * scale)),
                static_cast<int>(std::lround(Photo::size.height * scale))};
    }
};

} // namespace quillet
