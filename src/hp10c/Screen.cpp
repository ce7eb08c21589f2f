#include "hp10c/Screen.h"

#include <cstddef>

namespace quillet {

LCDContent Screen::segments() const {
    LCDContent content;
    if (blank) {
        return content;
    }
    if (minus) {
        content.segments[0] = segMiddle;
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        uint16_t mask = glyph(cell.character);
        // A comma tail hangs under its point, so a comma always lights the point too.
        if (cell.point || cell.comma) {
            mask |= segPoint;
        }
        if (cell.comma) {
            mask |= segComma;
        }
        content.segments[i + 1] = mask;
    }
    for (const int position : annunciators) {
        if (position >= 1 && position < LCDContent::positions) {
            content.segments[static_cast<std::size_t>(position)] |= segAnnunciator;
        }
    }
    return content;
}

} // namespace quillet
