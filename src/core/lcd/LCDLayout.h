// The whole geometry of the drawn display in photo coordinates: where the cells sit, how large
// the digits, points and annunciators are, and whether the display is drawn raised or flat.
#pragma once

#include "core/geometry/Point.h"
#include "core/geometry/Size.h"

namespace quillet {

struct LCDLayout {
    // Top-left corner of the box of the leftmost cell.
    Point origin;
    // From one cell's left edge to the next one's.
    double pitch = 0;
    // The unslanted box of one seven-segment digit.
    Size digitSize;
    // Stroke of a segment as a fraction of the digit width, not in points.
    double thickness = 0;
    // Clearance between two segments where they meet.
    double gap = 0;
    // A point d above the digit's bottom edge moves right by slant × d.
    double slant = 0;
    // From the cell's left edge to the left edge of the decimal point.
    double pointOffset = 0;
    // Side of the square decimal point, also the unit of the comma's tail.
    double pointSize = 0;
    // Top of the annunciator labels.
    double annunciatorY = 0;
    // Font size of the annunciator labels.
    double annunciatorSize = 0;
    // true: raised and shaded; false: flat in a single colour.
    bool floating = true;

    friend bool operator==(const LCDLayout&, const LCDLayout&) = default;
};

} // namespace quillet
