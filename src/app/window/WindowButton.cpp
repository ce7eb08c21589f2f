/*
 * Paints a round button whose visibility comes from two sources: an animated opacity and the
 * keyboard focus, which overrides it. fadeTo() drives the opacity property through setOpacity(),
 * and each real change there asks for a repaint. Opacity affects painting only; the button stays
 * enabled and can be pressed even when nothing is drawn.
 */
#include "app/window/WindowButton.h"

#include "app/window/FocusRing.h"

#include <QPainter>
#include <QPainterPath>

namespace quillet {

namespace {

// Muted enough not to be mistaken for any platform's own buttons.
QColor fillColour(WindowButton::Kind kind, bool pressed) {
    const QColor colour =
        kind == WindowButton::Kind::close ? QColor(214, 84, 72) : QColor(222, 170, 62);
    return pressed ? colour.darker(130) : colour;
}

QPainterPath symbolPath(WindowButton::Kind kind, const QPointF& centre) {
    // The arm is 3.52 points, so the cross is 7.04 wide and the minus, at 1.25 arms to each side,
    // 8.8.
    constexpr double arm = WindowButton::diameter * 0.22;
    QPainterPath path;
    if (kind == WindowButton::Kind::close) {
        path.moveTo(centre + QPointF(-arm, -arm));
        path.lineTo(centre + QPointF(arm, arm));
        path.moveTo(centre + QPointF(arm, -arm));
        path.lineTo(centre + QPointF(-arm, arm));
    } else {
        path.moveTo(centre + QPointF(-arm * 1.25, 0));
        path.lineTo(centre + QPointF(arm * 1.25, 0));
    }
    return path;
}

} // namespace

WindowButton::WindowButton(Kind kind, QWidget* parent)
    : QAbstractButton(parent), kind_(kind), fade_(new QPropertyAnimation(this, "opacity", this)) {
    // Tab gives the button the focus but a click does not, so pressing it with the mouse brings up
    // no ring.
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(extent, extent);
    fade_->setDuration(fadeMilliseconds);
}

void WindowButton::setOpacity(qreal opacity) {
    if (opacity_ != opacity) {
        opacity_ = opacity;
        update();
    }
}

// The running animation is stopped first, or it would go on overwriting the new value. A fade
// starts from the present opacity, so one reversed at 0.4 goes back from 0.4 without a jump.
// target_ changes at once, ahead of opacity_.
void WindowButton::fadeTo(qreal target, bool immediately) {
    target_ = target;
    fade_->stop();
    if (immediately) {
        setOpacity(target);
        return;
    }
    fade_->setStartValue(opacity_);
    fade_->setEndValue(target);
    fade_->start();
}

void WindowButton::setShowsSymbol(bool shows) {
    if (showsSymbol_ != shows) {
        showsSymbol_ = shows;
        update();
    }
}

QSize WindowButton::sizeHint() const {
    return {extent, extent};
}

void WindowButton::focusInEvent(QFocusEvent* event) {
    update();
    QAbstractButton::focusInEvent(event);
}

void WindowButton::focusOutEvent(QFocusEvent* event) {
    update();
    QAbstractButton::focusOutEvent(event);
}

void WindowButton::paintEvent(QPaintEvent*) {
    const bool focused = hasFocus();
    if (opacity_ <= 0.0 && !focused) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(focused ? 1.0 : opacity_);

    // Taken as QRectF because the integer centre of a 24 point square is 11, not 12; the circle
    // then runs from 4 to 20.
    const QPointF centre = QRectF(rect()).center();
    const QRectF circle(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter);
    const bool pressed = isDown();
    painter.setPen(QPen(fillColour(kind_, pressed).darker(140), 0.5));
    painter.setBrush(fillColour(kind_, pressed));
    // Drawn in by half the pen's width, so that the outline stays within the diameter. The focus
    // ring below does the same at the widget's edge.
    painter.drawEllipse(circle.adjusted(0.25, 0.25, -0.25, -0.25));

    if (focused) {
        // The keys' focus ring, around the circle.
        painter.setPen(QPen(FocusRing::colour(), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
    }
    if (showsSymbol_ || focused) {
        QPen pen(QColor(60, 20, 10, 200), 1.5);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(symbolPath(kind_, centre));
    }
}

// The radius is 12: the point 12, 0 lies exactly on the circle and counts, while the corner 0, 0
// gives 288 against 144 and does not.
bool WindowButton::hitButton(const QPoint& position) const {
    const QPointF offset = QPointF(position) - QRectF(rect()).center();
    const double radius = extent / 2.0;
    return offset.x() * offset.x() + offset.y() * offset.y() <= radius * radius;
}

} // namespace quillet
