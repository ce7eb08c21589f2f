// The calculator's display as drawn over the photo: lit segments, points, comma tails and
// annunciator labels of one content in one layout, flat or raised.
#pragma once

#include "core/lcd/LCDContent.h"
#include "core/lcd/LCDLayout.h"
#include "display/AnnunciatorText.h"
#include "display/LCDShape.h"

#include <QRectF>
#include <cstdint>
#include <span>
#include <vector>

class QPaintDevice;
class QPainter;

namespace quillet {

class LCDDisplay {
public:
    // The raised rendering, in photo points before scaling: a shadow above, a highlight below.
    static constexpr double shadowOffset = -1.0;
    static constexpr double shadowBlur = 0.8;
    static constexpr double shadowOpacity = 0.9;
    static constexpr double highlightOffset = 0.9;
    static constexpr double highlightBlur = 0.5;
    static constexpr double highlightOpacity = 0.22;

    LCDDisplay(LCDContent content, LCDLayout layout);

    const LCDContent& content() const { return content_; }
    const LCDLayout& layout() const { return layout_; }

    // Every lit shape from the leftmost cell on; within a cell the bars in bit order, then the
    // point, then the comma tail. scale is drawing units per photo point.
    std::vector<LCDShape> shapes(double scale = 1.0) const;
    // The labels of the cells whose annunciator bit is set, from the left.
    std::vector<AnnunciatorText> annunciatorTexts(double scale) const;

    // The same for any list of masks: at most the display's eleven cells are drawn.
    static std::vector<LCDShape> shapes(std::span<const uint16_t> masks, const LCDLayout& layout,
                                        double scale);
    static std::vector<AnnunciatorText> annunciatorTexts(std::span<const uint16_t> masks,
                                                         const LCDLayout& layout, double scale);

    // Every unit that any content of this layout can touch when drawn at the scale onto the
    // device (which sets the labels' font metrics): the lit segments, points, tails and labels
    // of a full display with the shadow's and highlight's blur around them. A display change
    // repaints only this, the glass.
    static QRectF glass(const LCDLayout& layout, double scale, const QPaintDevice* device);

    // Draws scale units per photo point onto whatever transform the painter carries. Drawing
    // at the scale, rather than scaling the painter, lays text out at its real size.
    void paint(QPainter& painter, double scale = 1.0) const;

    friend bool operator==(const LCDDisplay&, const LCDDisplay&) = default;

private:
    LCDContent content_;
    LCDLayout layout_;
};

} // namespace quillet
