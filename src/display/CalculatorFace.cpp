/*
 * Draws a calculator's face in two stages. The constructor picks the palette and legends for the
 * model and fits each text into its box once, keeping the results with their colours in labels_.
 * paint() then works from back to front, with body, band, window, plate and keys, and puts the
 * prepared labels on top; image() runs the same painting into a new picture. Legends and caps meet
 * because the constructor and paintKey() both derive their boxes from keyRect(). Painting changes
 * no member, so a face can be drawn repeatedly and at different scales.
 */
#include "display/CalculatorFace.h"

#include "core/keys/KeyCode.h"
#include "core/lcd/Photo.h"
#include "core/model/CalculatorModel.h"
#include "display/ModelFace.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdint>
#include <optional>

namespace quillet {

namespace {

constexpr QRectF bodyRect{0.0, 0.0, Photo::size.width, Photo::size.height};
constexpr double bodyRadius = 22.0;
// Covers y 12 to 110; the plate begins at 118, so 8 units of the body show between them.
constexpr QRectF bandRect{12.0, 12.0, 632.0, 98.0};
constexpr double bandRadius = 12.0;
// Begins 12 units right of the bezel, whose right edge is at 94 + 342 = 436, and ends at 632,
// inside the band's 644. Nothing computes one from the other, so a wider bezel needs this box
// moved as well.
constexpr QRectF nameBox{448.0, 34.0, 184.0, 52.0};
constexpr QRectF plateRect{22.0, 118.0, 612.0, 280.0};
constexpr double plateRadius = 9.0;

// A key: its dark socket reaches beyond the key's rectangle, its cap fills it, and the upper
// face of the cap ends this far above the key's bottom, leaving the front for the g legend.
constexpr double socketSide = 2.0;
constexpr double socketTop = 1.5;
constexpr double socketBottom = 2.5;
constexpr double capRadius = 3.5;
constexpr double frontHeight = 13.0;
constexpr double faceInset = 1.2;

// The f legend's box above the key; each legend's size and the least it may shrink to.
constexpr double fBoxWidth = 54.0;
constexpr double fBoxHeight = 15.0;
constexpr double fBoxGap = 1.5;
struct Sizes {
    double size;
    double minimum;
};
constexpr Sizes fSizes{8.5, 6.5};
constexpr Sizes gSizes{8.5, 6.0};
constexpr Sizes primarySizes{11.5, 7.0};
// A cap with a single character, such as a digit, shows it larger.
constexpr Sizes glyphSizes{15.0, 9.0};
constexpr Sizes nameSizes{26.0, 14.0};

// Fine horizontal lines give the band its brushed look.
constexpr double streakHeight = 0.5;
constexpr double streakOpacity = 0.07;

QColor colour(QRgb rgb) {
    return QColor::fromRgb(rgb);
}

QColor withAlpha(Qt::GlobalColor base, double alpha) {
    QColor result(base);
    result.setAlphaF(static_cast<float>(alpha));
    return result;
}

QPainterPath rounded(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// The gradient is fixed to the coordinates of rect, not to the shape being filled, so the brush
// has to be built from the same rectangle that is then drawn.
QLinearGradient vertical(const QRectF& rect, QRgb top, QRgb bottom) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, colour(top));
    gradient.setColorAt(1, colour(bottom));
    return gradient;
}

// Light along the top edge, shade along the bottom one: raised when light is on top.
void bevel(QPainter& painter, const QRectF& rect, double radius, double light, double shade,
           double width) {
    QLinearGradient edge(rect.topLeft(), rect.bottomLeft());
    edge.setColorAt(0, withAlpha(Qt::white, light));
    edge.setColorAt(0.35, withAlpha(Qt::white, 0));
    edge.setColorAt(0.65, withAlpha(Qt::black, 0));
    edge.setColorAt(1, withAlpha(Qt::black, shade));
    // A stroke lies half on each side of its path. Drawing the path half a width further in keeps
    // it within rect: a width of 2.5 moves it 1.25 inwards and turns a radius of 22 into 20.75.
    const double half = width / 2;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(edge), width));
    painter.drawRoundedRect(rect.adjusted(half, half, -half, -half), radius - half, radius - half);
}

// Carries no size, since FittedLabel takes that separately. The style hint steers Qt to another
// sans serif face where the family is not installed.
QFont legendFont() {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setStretch(QFont::SemiCondensed);
    font.setWeight(QFont::Bold);
    return font;
}

QFont nameFont() {
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Bold);
    return font;
}

// Where the view lays the key's area, so the drawn key lies under it.
QRectF keyRect(KeyCode code) {
    const Rect rect = Photo::keyRect(code);
    return {rect.x + Photo::inset.x, rect.y + Photo::inset.y, rect.width, rect.height};
}

// The top inset is taken off the height too, so the face ends exactly frontHeight above the key's
// bottom, where frontFace() begins. A key 30 high gets a face of 30 - 13 - 0.84 = 16.16. A key has
// to be higher than 13.84 for any face to remain.
QRectF upperFace(const QRectF& key) {
    return {key.x() + faceInset, key.y() + faceInset * 0.7, key.width() - 2 * faceInset,
            key.height() - frontHeight - faceInset * 0.7};
}

QRectF frontFace(const QRectF& key) {
    return {key.x() + faceInset, key.bottom() - frontHeight, key.width() - 2 * faceInset,
            frontHeight - faceInset};
}

// The width is fixed and centred on the key, so a legend may be wider than its key: one 40 wide
// has 7 units more on either side. The gap equals socketTop, so the box ends where the socket
// starts.
QRectF fBox(const QRectF& key) {
    return {key.center().x() - fBoxWidth / 2, key.y() - fBoxGap - fBoxHeight, fBoxWidth,
            fBoxHeight};
}

struct KeyColours {
    QRgb top;
    QRgb bottom;
    QRgb front;
    QRgb legend;
};

// Prefix keys only: any other key is drawn in the ordinary colours.
KeyColours keyColours(const FacePalette& palette, std::optional<KeyCode> code) {
    // An empty optional equals no key code, so std::nullopt fails both tests and gets the ordinary
    // colours.
    if (code == KeyCode::f) {
        return {palette.fKeyTop, palette.fKeyBottom, palette.fKeyFront, palette.prefixLegend};
    }
    if (code == KeyCode::g) {
        return {palette.gKeyTop, palette.gKeyBottom, palette.gKeyFront, palette.prefixLegend};
    }
    return {palette.keyTop, palette.keyBottom, palette.keyFront, palette.legend};
}

// The HP-10C has no g key; its key in that place is an ordinary one.
bool isPrefixKey(const KeyLegend& legend) {
    return (legend.code == KeyCode::f && legend.primary == "f") ||
           (legend.code == KeyCode::g && legend.primary == "g");
}

FittedLabel primaryLabel(const KeyLegend& legend, const QRectF& key) {
    const QString text = QString::fromStdString(legend.primary);
    const QRectF face = upperFace(key).adjusted(2.5, 1.5, -2.5, -1.0);
    if (legend.code == KeyCode::enter) {
        return FittedLabel::stacked(text, legendFont(), primarySizes.size, face);
    }
    // Counted after the conversion to QString, in UTF-16 units: "÷" is two bytes in UTF-8 but has
    // size 1 here and gets the larger glyph size, while "√x" has size 2.
    const Sizes sizes = text.size() == 1 ? glyphSizes : primarySizes;
    return FittedLabel::fit(text, legendFont(), sizes.size, sizes.minimum, face);
}

} // namespace

CalculatorFace::CalculatorFace(const CalculatorModel& model)
    : palette_(ModelFace::of(model.modelId).palette), legends_(KeyLegend::of(model)) {
    labels_.emplace_back(FittedLabel::fit(QString::fromStdString(model.name), nameFont(),
                                          nameSizes.size, nameSizes.minimum, nameBox),
                         colour(palette_.name));
    // Adds up to three labels a key, in the order primary, f, g. Empty legends add none, so a
    // position in labels_ does not tell which key a label belongs to.
    for (const KeyLegend& legend : legends_) {
        const QRectF key = keyRect(legend.code);
        // The same choice as in paintKey(), and the two have to agree: otherwise the dark prefix
        // legend could land on an ordinary dark cap.
        const KeyColours colours =
            keyColours(palette_, isPrefixKey(legend) ? std::optional(legend.code) : std::nullopt);
        if (!legend.primary.empty()) {
            labels_.emplace_back(primaryLabel(legend, key), colour(colours.legend));
        }
        if (!legend.f.empty()) {
            labels_.emplace_back(FittedLabel::fit(QString::fromStdString(legend.f), legendFont(),
                                                  fSizes.size, fSizes.minimum, fBox(key)),
                                 colour(palette_.fLegend));
        }
        if (!legend.g.empty()) {
            labels_.emplace_back(FittedLabel::fit(QString::fromStdString(legend.g), legendFont(),
                                                  gSizes.size, gSizes.minimum,
                                                  frontFace(key).adjusted(1.5, 0, -1.5, 0)),
                                 colour(palette_.gLegend));
        }
    }
}

// The helpers leave their pens and brushes behind, so the state is saved here and handed back to
// the caller unchanged. The labels wait until all keys are drawn, so that no socket or cap can
// cover a neighbour's legend.
void CalculatorFace::paint(QPainter& painter) const {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    paintBody(painter);
    paintBand(painter);
    paintWindow(painter);
    paintPlate(painter);
    for (const KeyLegend& legend : legends_) {
        paintKey(painter, legend);
    }
    for (const auto& [label, labelColour] : labels_) {
        label.paint(painter, labelColour);
    }
    painter.restore();
}

QImage CalculatorFace::image(double pixelRatio) const {
    QImage result(static_cast<int>(std::lround(Photo::size.width * pixelRatio)),
                  static_cast<int>(std::lround(Photo::size.height * pixelRatio)),
                  QImage::Format_ARGB32_Premultiplied);
    // Has to precede the painter, which then scales photo coordinates to the image's pixels by
    // itself.
    result.setDevicePixelRatio(pixelRatio);
    // A new QImage holds undefined pixels, and the corners outside the rounded body are never
    // painted.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    paint(painter);
    return result;
}

std::vector<FittedLabel> CalculatorFace::labels() const {
    std::vector<FittedLabel> result;
    for (const auto& entry : labels_) {
        result.push_back(entry.first);
    }
    return result;
}

void CalculatorFace::paintBody(QPainter& painter) const {
    painter.setPen(Qt::NoPen);
    painter.setBrush(vertical(bodyRect, palette_.bodyTop, palette_.bodyBottom));
    painter.drawPath(rounded(bodyRect, bodyRadius));
    bevel(painter, bodyRect.adjusted(0.5, 0.5, -0.5, -0.5), bodyRadius, 0.32, 0.55, 2.5);
    // Only the pen is set: bevel() has left Qt::NoBrush, without which this outline would fill
    // over the body.
    painter.setPen(QPen(withAlpha(Qt::black, 0.7), 1.0));
    painter.drawRoundedRect(bodyRect.adjusted(0.5, 0.5, -0.5, -0.5), bodyRadius, bodyRadius);
}

void CalculatorFace::paintBand(QPainter& painter) const {
    const QPainterPath band = rounded(bandRect, bandRadius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(vertical(bandRect, palette_.bandTop, palette_.bandBottom));
    painter.drawPath(band);

    // Confines the clip to the streaks, which are plain rectangles and would otherwise stick out
    // at the band's round corners. The bevel after restore() is drawn unclipped.
    painter.save();
    painter.setClipPath(band);
    // A fixed start gives the same streaks at each painting, so the band does not flicker when
    // redrawn.
    std::uint32_t seed = 0x2545F491u;
    for (double y = bandRect.top(); y < bandRect.bottom(); y += streakHeight) {
        seed = seed * 1664525u + 1013904223u;
        // The top eight bits give a strength from 0 to 1, so a byte of 128 leads to an alpha of
        // about 0.50 × 0.07 = 0.035. Light or dark comes from bit 16, as the lowest bit of this
        // generator merely alternates and would show as regular stripes.
        const double strength = static_cast<double>(seed >> 24) / 255.0;
        const bool light = (seed & 0x10000u) != 0;
        painter.fillRect(QRectF(bandRect.left(), y, bandRect.width(), streakHeight),
                         withAlpha(light ? Qt::white : Qt::black, strength * streakOpacity));
    }
    painter.restore();
    bevel(painter, bandRect, bandRadius, 0.6, 0.45, 1.2);
}

void CalculatorFace::paintWindow(QPainter& painter) const {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour(palette_.bezel));
    painter.drawPath(rounded(bezel, 6.0));
    // Sunk into the band: shade on top, light below.
    QLinearGradient rim(bezel.topLeft(), bezel.bottomLeft());
    rim.setColorAt(0, withAlpha(Qt::black, 0.5));
    rim.setColorAt(0.5, withAlpha(Qt::black, 0));
    rim.setColorAt(0.9, withAlpha(Qt::white, 0));
    rim.setColorAt(1, withAlpha(Qt::white, 0.45));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(rim), 1.0));
    // Half a unit outside the bezel, so the stroke of width 1 lies wholly on the band and touches
    // the bezel without covering it.
    painter.drawRoundedRect(bezel.adjusted(-0.5, -0.5, 0.5, 0.5), 6.5, 6.5);

    painter.setPen(Qt::NoPen);
    painter.setBrush(vertical(glass, palette_.glassTop, palette_.glassBottom));
    painter.drawRoundedRect(glass, 2.0, 2.0);
    QLinearGradient shade(glass.topLeft(), glass.topLeft() + QPointF(0, 4));
    shade.setColorAt(0, withAlpha(Qt::black, 0.22));
    shade.setColorAt(1, withAlpha(Qt::black, 0));
    painter.setBrush(shade);
    painter.drawRoundedRect(QRectF(glass.topLeft(), QSizeF(glass.width(), 4)), 2.0, 2.0);
}

void CalculatorFace::paintPlate(QPainter& painter) const {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour(palette_.plate));
    painter.drawPath(rounded(plateRect, plateRadius));
    // Sunk into the body.
    QLinearGradient edge(plateRect.topLeft(), plateRect.bottomLeft());
    edge.setColorAt(0, withAlpha(Qt::black, 0.6));
    edge.setColorAt(0.3, withAlpha(Qt::black, 0));
    edge.setColorAt(0.9, withAlpha(Qt::white, 0));
    edge.setColorAt(1, withAlpha(Qt::white, 0.18));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(edge), 1.2));
    painter.drawRoundedRect(plateRect.adjusted(0.6, 0.6, -0.6, -0.6), plateRadius, plateRadius);
    QColor trim = colour(palette_.trim);
    trim.setAlphaF(0.75f);
    // The brush is still Qt::NoBrush from the edge above, so this draws a line and leaves the
    // plate visible.
    painter.setPen(QPen(trim, 0.8));
    painter.drawRoundedRect(plateRect.adjusted(4, 4, -4, -4), plateRadius - 3, plateRadius - 3);
}

void CalculatorFace::paintKey(QPainter& painter, const KeyLegend& legend) const {
    const QRectF key = keyRect(legend.code);
    const KeyColours colours =
        keyColours(palette_, isPrefixKey(legend) ? std::optional(legend.code) : std::nullopt);
    // Needed for each key, because the bevel of the key before leaves its gradient pen set and
    // would outline this socket.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour(palette_.socket));
    painter.drawRoundedRect(key.adjusted(-socketSide, -socketTop, socketSide, socketBottom),
                            capRadius + 1, capRadius + 1);

    // The whole cap in the front's colour, then the upper face over it.
    QLinearGradient front(key.topLeft(), key.bottomLeft());
    // The gradient runs over the whole key, but the upper face hides most of it: on a key 30 high,
    // the front shows only from 17/30, about 57 percent, downwards.
    front.setColorAt(0, colour(colours.front).lighter(115));
    front.setColorAt(1, colour(colours.front));
    painter.setBrush(front);
    painter.drawRoundedRect(key, capRadius, capRadius);
    const QRectF face = upperFace(key);
    painter.setBrush(vertical(face, colours.top, colours.bottom));
    painter.drawRoundedRect(face, capRadius - 1, capRadius - 1);
    bevel(painter, face, capRadius - 1, 0.35, 0.3, 0.8);
}

} // namespace quillet
