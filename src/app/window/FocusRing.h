// The colour of the ring that marks where the keyboard focus is on the calculator: light on the
// dark keys and the dark photograph alike.
#pragma once

#include <QColor>

namespace quillet {

struct FocusRing {
    static QColor colour() { return {255, 200, 40}; }
};

} // namespace quillet
