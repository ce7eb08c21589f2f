/*
 * Lays a widget over the whole parent and paints the hint's box at the parent's scale. Presses
 * seen by the application-wide event filter and keys played on the calculator view only call the
 * hint's dismiss(); follow() alone shows or hides the widget, once at construction and again on
 * each change the subscription reports. The same filter keeps the geometry in step with the parent
 * and starts the announcement when the window is activated.
 */
#include "app/window/FirstStartOverlay.h"

#include "app/accessibility/CalculatorAccessibility.h"
#include "app/view/CalculatorView.h"
#include "core/lcd/Photo.h"
#include "core/text/Strings.h"
#include "display/WrappedText.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace quillet {

namespace {

// In photo points.
constexpr double textSize = 16.0;
constexpr double minimumTextSize = 9.0;
constexpr double padding = 14.0;
constexpr double radius = 10.0;

} // namespace

FirstStartOverlay::FirstStartOverlay(FirstStartHint& hint, QWidget* parent)
    : QWidget(parent), hint_(hint) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    changes_ = hint_.changes().subscribe([this] { follow(); });
    qApp->installEventFilter(this);
    // A key the view takes for the calculator never reaches the filter: an event filter made
    // later, the keyboard's, swallows it first.
    if (auto* view = qobject_cast<CalculatorView*>(parent)) {
        connect(view, &CalculatorView::keyPlayed, this, [this] { hint_.dismiss(); });
    }
    // Comes last because it takes the event filter out again if the hint is already hidden at this
    // point.
    follow();
}

QString FirstStartOverlay::text() const {
    return QString::fromStdString(translated(Strings::firstStartHint));
}

void FirstStartOverlay::follow() {
    if (!hint_.isVisible()) {
        qApp->removeEventFilter(this);
        hide();
        return;
    }
    // Needs a parent, whose rectangle is taken in the parent's own coordinates, the ones a child's
    // geometry uses.
    setGeometry(parentWidget()->rect());
    raise();
    show();
}

void FirstStartOverlay::say() {
    auto* view = qobject_cast<CalculatorView*>(parentWidget());
    // Checked again here because say() runs from a posted timer, and the hint may have been
    // dismissed in between.
    if (view == nullptr || !hint_.isVisible()) {
        return;
    }
    view->accessibility().say(text());
}

bool FirstStartOverlay::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        // Dismissed, but the press still does what it does.
        hint_.dismiss();
        break;
    case QEvent::WindowActivate:
        if (watched == window()) {
            // Posted, so that it follows the window's and the focus's own events.
            QTimer::singleShot(0, this, &FirstStartOverlay::say);
        }
        break;
    case QEvent::Resize:
        if (watched == parentWidget()) {
            setGeometry(parentWidget()->rect());
        }
        break;
    default:
        break;
    }
    return false;
}

void FirstStartOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double scale = width() / Photo::size.width;
    // Only the box is scaled, not the widget: at scale 2 it starts at 140, 264 and measures 1032
    // by 300.
    const QRectF area(box.topLeft() * scale, box.size() * scale);
    QPainterPath shape;
    shape.addRoundedRect(area, radius * scale, radius * scale);
    painter.fillPath(shape, QColor(20, 20, 24, 225));

    // At scale 1 the padding takes 28 off each dimension, which leaves 488 by 122 for the text.
    const QRectF inner =
        area.adjusted(padding * scale, padding * scale, -padding * scale, -padding * scale);
    WrappedText::paint(painter, inner, text(), textSize * scale, minimumTextSize * scale,
                       Qt::white);
}

} // namespace quillet
