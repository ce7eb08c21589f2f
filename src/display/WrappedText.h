// A short text drawn wrapped and centred in a box, at the largest letter size from a limit down
// to a smallest one at which it fits; below that it is drawn at the smallest. Lines break at
// newlines and between words.
#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace quillet {

struct WrappedText {
    // Sizes in pixels of the painter's device.
    static void paint(QPainter& painter, const QRectF& box, const QString& text, double largest,
                      double smallest, const QColor& colour);
    // The letter size paint() chooses.
    static double fittingSize(QPainter& painter, const QRectF& box, const QString& text,
                              double largest, double smallest);
};

} // namespace quillet
