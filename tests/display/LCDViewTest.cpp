/*
 * Draws the LCD widget into transparent images and reads back their alpha to tell ink from bare
 * glass. Positions to probe come from the view's own display and its shapes, multiplied by the
 * scale the widget was resized to. Repaint tests instead install an event filter that records
 * paint events, and run the event loop after a change so that pending paints arrive before
 * anything is compared. The natural size, scale 1.0, is 656 by 408.
 */
#include "display/LCDView.h"

#include "core/lcd/DisplayStyle.h"
#include "core/lcd/LCDContent.h"
#include "core/lcd/Photo.h"
#include "display/CalculatorFace.h"
#include "display/LCDDisplay.h"
#include "display/Palette.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QSizeF>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace quillet {
namespace {

// Sets the seven low bits of one cell and leaves the others as a new LCDContent has them. With
// nothing else lit, tests can take shape 0 of the display as this digit's top bar and shape 6 as
// its middle bar. The cell must be a valid index, as the cast turns a negative number into a huge
// one.
LCDContent eightInCell(int cell) {
    LCDContent content;
    content.segments[static_cast<std::size_t>(cell)] = 0x07F;
    return content;
}

// What the view paints itself, without the window background that rendering would add.
QImage renderView(LCDView& view) {
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; without this fill, leftover memory could pass for
    // ink.
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A view as the calculator view holds it: a child laid over another widget.
struct ViewOverPhoto {
    // Declared first because the view's initialiser takes its address. As the Qt parent it also
    // deletes the view, so nothing else has to delete the raw pointer.
    QWidget photo;
    LCDView* view = new LCDView(&photo);
};

int alphaAt(const QImage& image, double x, double y) {
    return qAlpha(image.pixel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))));
}

// Counts the paint events a widget receives and gathers the area they repaint.
class PaintCounter : public QObject {
public:
    int paints = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        // The base class returns false, which lets the event go on to the widget, so counting does
        // not suppress the painting.
        return QObject::eventFilter(watched, event);
    }
};

// Sets the ten low bits in every cell, the seven of a digit included.
LCDContent everythingLit() {
    LCDContent content;
    content.segments.fill(0x3FF);
    return content;
}

TEST(LCDViewTest, IsPhotoSizedAndLetsClicksThrough) {
    LCDView view;
    EXPECT_EQ(view.sizeHint(), QSize(656, 408));
    EXPECT_EQ(view.size(), QSize(656, 408));
    EXPECT_TRUE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(view.autoFillBackground());
}

TEST(LCDViewTest, StartsBlankInTheOriginalStyle) {
    ViewOverPhoto over;
    LCDView& view = *over.view;
    EXPECT_EQ(view.display(), LCDDisplay(LCDContent::blank, Photo::lcd(DisplayStyle::original)));
    const QImage image = renderView(view);
    QImage empty(image.size(), image.format());
    empty.fill(Qt::transparent);
    EXPECT_EQ(image, empty);
}

TEST(LCDViewTest, ThePhotoShowsThroughWhereNothingIsLit) {
    ViewOverPhoto over;
    over.photo.resize(656, 408);
    const QColor glass(90, 110, 95);
    QPalette palette = over.photo.palette();
    palette.setColor(QPalette::Window, glass);
    over.photo.setPalette(palette);
    over.photo.setAutoFillBackground(true);
    over.view->setContent(eightInCell(1));

    QImage image(over.photo.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Rendering the parent with the default flags draws its background first and then the child on
    // top, unlike renderView.
    over.photo.render(&image);
    const auto middleBar = over.view->display().shapes().at(6);
    // Halfway between vertices 0 and 3, at the height of vertex 0, the bar must cover the glass
    // colour.
    const double x = (middleBar.vertices[0].x + middleBar.vertices[3].x) / 2;
    const double y = middleBar.vertices[0].y;
    EXPECT_NE(image.pixelColor(static_cast<int>(x), static_cast<int>(y)), glass);
    EXPECT_EQ(image.pixelColor(20, 20), glass);
    EXPECT_EQ(image.pixelColor(500, 300), glass);
    EXPECT_EQ(image.pixelColor(static_cast<int>(x) + 27, static_cast<int>(y)), glass);
}

TEST(LCDViewTest, ScalesTheDisplayToItsSize) {
    ViewOverPhoto over;
    LCDView& view = *over.view;
    view.setContent(eightInCell(1));
    const auto middleBar = view.display().shapes().at(6);
    const double x = (middleBar.vertices[0].x + middleBar.vertices[3].x) / 2;
    const double y = middleBar.vertices[0].y;
    view.resize(1312, 816);
    const QImage image = renderView(view);
    EXPECT_EQ(alphaAt(image, 2 * x, 2 * y), 255);
    // At twice the size the bar's middle has moved from (x, y) to (2x, 2y). An empty pixel at the
    // old place rules out a digit drawn at its natural size.
    EXPECT_EQ(alphaAt(image, x, y), 0);
}

// The smallest rectangle holding every pixel drawn more than half opaque within an area.
QRect drawnBox(const QImage& image, const QRect& area) {
    // Stays empty when no pixel qualifies; uniting an empty rectangle with another gives the
    // other.
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 127) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

TEST(LCDViewTest, SegmentsAndLabelsGrowWithTheView) {
    LCDContent content = eightInCell(1);
    content.segments[5] = segAnnunciator;
    // The digit lies above the labels' row, the label below it.
    const auto boxesAt = [&](double scale) {
        ViewOverPhoto over;
        over.view->setContent(content);
        // 656 by 408 times 1.25, 1.5 and 2.0 gives 820 by 510, 984 by 612 and 1312 by 816, so the
        // casts cut nothing off.
        over.view->resize(static_cast<int>(656 * scale), static_cast<int>(408 * scale));
        const QImage image = renderView(*over.view);
        const double split = over.view->display().layout().annunciatorY * scale;
        const int width = image.width();
        const int rows = static_cast<int>(split);
        // The upper box ends at row rows - 1 and the lower one starts at rows, so no pixel counts
        // for both.
        return std::pair{drawnBox(image, QRect(0, 0, width / 3, rows)),
                         drawnBox(image, QRect(0, rows, width, image.height() - rows))};
    };
    const auto [digit, label] = boxesAt(1.0);
    // Without ink the boxes would be empty at each scale, and the comparisons below would agree
    // about nothing.
    ASSERT_FALSE(digit.isEmpty());
    ASSERT_FALSE(label.isEmpty());
    for (const double scale : {1.25, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        const auto [scaledDigit, scaledLabel] = boxesAt(scale);
        // Within the pixel that antialiasing and rounding leave open at each edge.
        const auto expectScaled = [scale](const QRect& scaled, const QRect& natural) {
            EXPECT_NEAR(scaled.left(), natural.left() * scale, scale + 1);
            EXPECT_NEAR(scaled.top(), natural.top() * scale, scale + 1);
            // An edge may be one pixel off in the natural image, which grows to scale pixels, plus
            // one in the scaled image. A size has two such natural edges: at 2.0 an edge may
            // differ by 3 pixels and a size by 5.
            EXPECT_NEAR(scaled.width(), natural.width() * scale, 2 * scale + 1);
            EXPECT_NEAR(scaled.height(), natural.height() * scale, 2 * scale + 1);
        };
        expectScaled(scaledDigit, digit);
        expectScaled(scaledLabel, label);
    }
}

TEST(LCDViewTest, TheLayoutDecidesTheStyle) {
    ViewOverPhoto over;
    LCDView& view = *over.view;
    view.setContent(eightInCell(2));
    view.setLayout(Photo::lcd(DisplayStyle::large));
    EXPECT_EQ(view.display(), LCDDisplay(eightInCell(2), Photo::lcd(DisplayStyle::large)));
    const QImage image = renderView(view);
    // The large digits reach above the original ones' top at 44.25.
    const auto topBar = view.display().shapes().at(0);
    const double x = (topBar.vertices[0].x + topBar.vertices[1].x) / 2;
    EXPECT_EQ(alphaAt(image, x, 40.5), 255);
    // At alpha 255 premultiplication leaves colours unchanged, so the raw pixel can be compared
    // with the palette's value.
    EXPECT_EQ(image.pixel(static_cast<int>(x), 40), Palette::lcdFlat);
}

TEST(LCDViewTest, RepaintsOnlyWhenWhatItShowsChanges) {
    QWidget photo;
    photo.resize(656, 408);
    auto* view = new LCDView(&photo);
    PaintCounter counter;
    view->installEventFilter(&counter);
    photo.show();
    // Delivers the paints caused by showing the window, so that they are not taken for the first
    // step's.
    QApplication::processEvents();

    struct Step {
        const char* what;
        bool content;
        LCDContent newContent;
        LCDLayout newLayout;
        bool repaints;
    };
    // The order matters, as each step is judged against what the previous one left. The repeated
    // digit is a separately built equal object, so the view has to compare contents, not identity.
    const std::array<Step, 6> steps{{
        {"same blank content", true, LCDContent::blank, {}, false},
        {"a digit", true, eightInCell(3), {}, true},
        {"the same digit again", true, eightInCell(3), {}, false},
        {"the large layout", false, {}, Photo::lcd(DisplayStyle::large), true},
        {"the large layout again", false, {}, Photo::lcd(DisplayStyle::large), false},
        {"back to blank", true, LCDContent::blank, {}, true},
    }};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        counter.paints = 0;
        if (step.content) {
            view->setContent(step.newContent);
        } else {
            view->setLayout(step.newLayout);
        }
        QApplication::processEvents();
        // Whether it painted is what counts, as one change may arrive as several paint events.
        EXPECT_EQ(counter.paints > 0, step.repaints);
    }
}

// Dark pixels inside and outside the display glass, at the view's scale.
std::pair<int, int> inkInAndOutsideTheGlass(const QImage& image, double scale) {
    const QRectF glass(CalculatorFace::glass.topLeft() * scale,
                       CalculatorFace::glass.size() * scale);
    std::pair<int, int> ink{0, 0};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                // The pixel's centre decides its side; the conditional picks which of the two
                // counters is incremented.
                ++(glass.contains(x + 0.5, y + 0.5) ? ink.first : ink.second);
            }
        }
    }
    return ink;
}

TEST(LCDViewTest, AHintIsDrawnDimmedInsideTheGlassOnlyWhileSet) {
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        ViewOverPhoto over;
        over.view->resize(static_cast<int>(Photo::size.width * scale),
                          static_cast<int>(Photo::size.height * scale));
        EXPECT_EQ(inkInAndOutsideTheGlass(renderView(*over.view), scale), std::make_pair(0, 0));

        over.view->setHint(QStringLiteral("ROM file 11c.obj missing\nright-click \u203A Install"));
        const QImage hinted = renderView(*over.view);
        const auto [inside, outside] = inkInAndOutsideTheGlass(hinted, scale);
        EXPECT_GT(inside, 100);
        EXPECT_EQ(outside, 0);
        // Dimmed: no pixel is drawn fully dark.
        int darkest = 0;
        for (int y = 0; y < hinted.height(); ++y) {
            for (int x = 0; x < hinted.width(); ++x) {
                darkest = std::max(darkest, qAlpha(hinted.pixel(x, y)));
            }
        }
        EXPECT_LT(darkest, 200);

        // An empty string takes the hint away again, and the view must return to drawing nothing.
        over.view->setHint({});
        EXPECT_EQ(inkInAndOutsideTheGlass(renderView(*over.view), scale), std::make_pair(0, 0));
    }
}

TEST(LCDViewTest, EverythingAFullDisplayDrawsLiesOnTheGlass) {
    for (const DisplayStyle style : allCases<DisplayStyle>) {
        for (const double scale : {1.0, 1.25, 2.0}) {
            SCOPED_TRACE(std::string(rawValue(style)) + " at " + std::to_string(scale));
            ViewOverPhoto over;
            LCDView& view = *over.view;
            view.resize(static_cast<int>(656 * scale), static_cast<int>(408 * scale));
            view.setLayout(Photo::lcd(style));
            view.setContent(everythingLit());
            const QImage image = renderView(view);
            QRect drawn;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (qAlpha(image.pixel(x, y)) > 0) {
                        drawn |= QRect(x, y, 1, 1);
                    }
                }
            }
            // toAlignedRect rounds outwards to whole pixels, so a pixel the glass covers only in
            // part still counts as on it.
            const QRect glass = LCDDisplay::glass(Photo::lcd(style), scale, &view).toAlignedRect();
            ASSERT_FALSE(drawn.isEmpty());
            EXPECT_TRUE(glass.contains(drawn)) << "drawn " << drawn.x() << "," << drawn.y() << " "
                                               << drawn.width() << "x" << drawn.height();
            // The glass is a strip above the keys, far from the whole window.
            EXPECT_LT(glass.width() * glass.height(), image.width() * image.height() / 5);
            EXPECT_LT(glass.bottom(), 144 * scale) << "above the first row of keys";
        }
    }
}

TEST(LCDViewTest, AChangeRepaintsOnlyTheGlass) {
    QWidget photo;
    photo.resize(656, 408);
    auto* view = new LCDView(&photo);
    view->resize(656, 408);
    photo.show();
    QApplication::processEvents();
    PaintCounter onView;
    PaintCounter onPhoto;
    // Installed only after the first paints are through, since those cover the whole widgets.
    view->installEventFilter(&onView);
    photo.installEventFilter(&onPhoto);

    // The result is in the view's coordinates. The view sits at the photo's top left corner, so
    // the same rectangle serves for both widgets.
    const auto glass = [view](DisplayStyle style, double scale) {
        return LCDDisplay::glass(Photo::lcd(style), scale, view).toAlignedRect();
    };
    const QRect original = glass(DisplayStyle::original, 1.0);
    const QRect large = glass(DisplayStyle::large, 1.0);
    struct Step {
        const char* what;
        bool content;
        LCDContent newContent;
        LCDLayout newLayout;
        // Photo points to pixels, set before the change.
        double scale;
        QRect glass;
    };
    // The last steps show that the glass follows the layout and the size.
    const std::array<Step, 5> steps{{
        {"a digit", true, eightInCell(3), {}, 1.0, original},
        {"another digit", true, eightInCell(9), {}, 1.0, original},
        {"the large layout",
         false,
         {},
         Photo::lcd(DisplayStyle::large),
         1.0,
         original.united(large)},
        {"a digit in the large layout", true, eightInCell(3), {}, 1.0, large},
        {"a digit at twice the size",
         true,
         eightInCell(9),
         {},
         2.0,
         glass(DisplayStyle::large, 2.0)},
    }};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const QSize size = (QSizeF(656, 408) * step.scale).toSize();
        // Only the last step gets here. Both widgets are resized by hand, and the full repaint
        // this causes is delivered before the regions are cleared.
        if (view->size() != size) {
            photo.resize(size);
            view->resize(size);
            QApplication::processEvents();
        }
        onView.painted = {};
        onPhoto.painted = {};
        if (step.content) {
            view->setContent(step.newContent);
        } else {
            view->setLayout(step.newLayout);
        }
        QApplication::processEvents();
        // An empty region would pass the subtractions below without proving anything.
        ASSERT_FALSE(onView.painted.isEmpty());
        // QRegion::contains(QRect) asks for an overlap only; what is left outside must be
        // nothing.
        EXPECT_TRUE(onView.painted.subtracted(step.glass).isEmpty());
        // The photo below is redrawn under the glass only.
        EXPECT_TRUE(onPhoto.painted.subtracted(step.glass).isEmpty());
        // This point is below the glass at both sizes: the test above has the glass end before 144
        // at scale 1.0 and before 288 at 2.0.
        EXPECT_FALSE(onView.painted.contains(QPoint(300, 300)));
    }
}

} // namespace
} // namespace quillet
