// The photo's key grid as Qt rectangles, for the key areas and their pressed faces.
#pragma once

#include "core/Photo.h"

#include <QRectF>

namespace quillet {

struct KeyGrid {
    // The area of a key of Keyboard::allCodes, without the inset.
    static constexpr QRectF keyRect(int code) {
        const Rect rect = Photo::keyRect(code);
        return {rect.x, rect.y, rect.width, rect.height};
    }
};

} // namespace quillet
