// One annunciator label ready to draw: its text in its font, and the point of the text's box
// that is pinned to a position in drawing coordinates.
#pragma once

#include "core/geometry/Point.h"

#include <QFont>
#include <QString>

namespace quillet {

struct AnnunciatorText {
    enum class Anchor { topCentre, topRight };

    QString text;
    // Its point size counts drawing units, whatever the resolution of the surface.
    QFont font;
    Point position;
    Anchor anchor = Anchor::topCentre;

    friend bool operator==(const AnnunciatorText&, const AnnunciatorText&) = default;
};

} // namespace quillet
