// A calculator's face drawn with vector paths in place of a photograph: the body, the display
// window and every key on the photo's key grid with its legends, at any resolution.
#pragma once

#include "display/FacePalette.h"
#include "display/FittedLabel.h"
#include "display/KeyLegend.h"

#include <QImage>
#include <QRectF>
#include <string>
#include <utility>
#include <vector>

class QPainter;

namespace quillet {

struct CalculatorModel;

class CalculatorFace {
public:
    // The light glass under the display's cells and the dark bezel around it, photo coordinates.
    static constexpr QRectF glass{102.0, 29.0, 326.0, 66.0};
    static constexpr QRectF bezel{94.0, 21.0, 342.0, 82.0};

    explicit CalculatorFace(const CalculatorModel& model);

    // Draws in photo coordinates onto whatever transform the painter carries.
    void paint(QPainter& painter) const;
    // The whole face, pixelRatio pixels a point, with that device pixel ratio.
    QImage image(double pixelRatio) const;

    // Every text of the face as placed: the name, then each key's legends.
    std::vector<FittedLabel> labels() const;

private:
    void paintBody(QPainter& painter) const;
    void paintBand(QPainter& painter) const;
    void paintWindow(QPainter& painter) const;
    void paintPlate(QPainter& painter) const;
    void paintKey(QPainter& painter, const KeyLegend& legend) const;

    FacePalette palette_;
    std::vector<KeyLegend> legends_;
    std::vector<std::pair<FittedLabel, QColor>> labels_;
};

} // namespace quillet
