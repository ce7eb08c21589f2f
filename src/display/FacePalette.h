// The colours of a drawn calculator face, opaque sRGB: one family look, and the HP-12C's warmer
// gold and brown.
#pragma once

#include <QRgb>

namespace quillet {

struct FacePalette {
    QRgb bodyTop;
    QRgb bodyBottom;
    // The brushed band around the display, and the model's name written on it.
    QRgb bandTop;
    QRgb bandBottom;
    QRgb name;
    QRgb bezel;
    // Light, so that the display's dark segments read on it.
    QRgb glassTop;
    QRgb glassBottom;
    QRgb plate;
    QRgb trim;
    // The gap around every key.
    QRgb socket;
    QRgb keyTop;
    QRgb keyBottom;
    QRgb keyFront;
    QRgb legend;
    QRgb fLegend;
    QRgb gLegend;
    QRgb fKeyTop;
    QRgb fKeyBottom;
    QRgb fKeyFront;
    QRgb gKeyTop;
    QRgb gKeyBottom;
    QRgb gKeyFront;
    // The letter on the f and g keys.
    QRgb prefixLegend;

    static constexpr FacePalette family() {
        return {
            .bodyTop = qRgb(48, 49, 52),
            .bodyBottom = qRgb(26, 27, 29),
            .bandTop = qRgb(214, 217, 220),
            .bandBottom = qRgb(158, 163, 168),
            .name = qRgb(40, 42, 46),
            .bezel = qRgb(22, 23, 25),
            .glassTop = qRgb(201, 207, 189),
            .glassBottom = qRgb(180, 188, 168),
            .plate = qRgb(36, 37, 40),
            .trim = qRgb(141, 147, 153),
            .socket = qRgb(7, 7, 8),
            .keyTop = qRgb(92, 94, 99),
            .keyBottom = qRgb(60, 62, 66),
            .keyFront = qRgb(44, 45, 48),
            .legend = qRgb(245, 245, 242),
            .fLegend = qRgb(227, 173, 69),
            .gLegend = qRgb(106, 174, 232),
            .fKeyTop = qRgb(239, 183, 82),
            .fKeyBottom = qRgb(207, 143, 42),
            .fKeyFront = qRgb(168, 111, 28),
            .gKeyTop = qRgb(114, 172, 234),
            .gKeyBottom = qRgb(63, 124, 196),
            .gKeyFront = qRgb(47, 95, 153),
            .prefixLegend = qRgb(21, 21, 21),
        };
    }

    static constexpr FacePalette warm() {
        FacePalette palette = family();
        palette.bodyTop = qRgb(60, 48, 40);
        palette.bodyBottom = qRgb(35, 28, 23);
        palette.bandTop = qRgb(224, 194, 126);
        palette.bandBottom = qRgb(174, 138, 69);
        palette.name = qRgb(59, 42, 16);
        palette.plate = qRgb(45, 37, 31);
        palette.trim = qRgb(192, 154, 82);
        palette.keyTop = qRgb(99, 88, 80);
        palette.keyBottom = qRgb(67, 59, 53);
        palette.keyFront = qRgb(48, 42, 37);
        palette.legend = qRgb(247, 243, 234);
        palette.fLegend = qRgb(234, 176, 74);
        palette.gLegend = qRgb(116, 176, 230);
        return palette;
    }
};

} // namespace quillet
