#include "app/view/PhotoKey.h"

#include "app/view/KeyGrid.h"
#include "app/view/PhotoKeyFace.h"
#include "app/window/FocusRing.h"
#include "core/lcd/Photo.h"

#include <QColor>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QToolTip>
#include <cmath>
#include <utility>

namespace quillet {

PhotoKey::PhotoKey(QRectF rect, double scale, std::function<void()> onPress,
                   std::function<void()> onRelease, QWidget* parent)
    : QWidget(parent), keyRect_(rect), onPress_(std::move(onPress)),
      onRelease_(std::move(onRelease)) {
    // Tab reaches the keys; a click leaves the focus where it is, as the photograph's keys
    // are played, not edited.
    setFocusPolicy(Qt::TabFocus);
    setScale(scale);
}

void PhotoKey::setScale(double scale) {
    scale_ = scale;
    // Widgets sit on whole pixels while scaled key edges may fall between them: the widget
    // covers the rectangle and tests presses against its exact edges.
    const double s = scale_;
    const QRectF placed((keyRect_.x() + Photo::inset.x) * s, (keyRect_.y() + Photo::inset.y) * s,
                        keyRect_.width() * s, keyRect_.height() * s);
    const int left = static_cast<int>(std::floor(placed.left()));
    const int top = static_cast<int>(std::floor(placed.top()));
    const int right = static_cast<int>(std::ceil(placed.right()));
    const int bottom = static_cast<int>(std::ceil(placed.bottom()));
    setGeometry(left, top, right - left, bottom - top);
    cornerOffset_ = placed.topLeft() - QPointF(left, top);
    update();
}

void PhotoKey::setImage(const QImage& pressedPhoto) {
    pressedPhoto_ = pressedPhoto;
    if (isPressed_ || highlighted_) {
        update();
    }
}

void PhotoKey::setHighlighted(bool highlighted) {
    if (highlighted_ != highlighted) {
        highlighted_ = highlighted;
        update();
    }
}

bool PhotoKey::event(QEvent* event) {
    // The button's release goes to whichever window has the focus now.
    if (event->type() == QEvent::WindowDeactivate && isPressed_) {
        release();
    }
    if (event->type() == QEvent::ToolTip) {
        const QString help = helpText();
        if (help.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), help, this);
        }
        return true;
    }
    return QWidget::event(event);
}

void PhotoKey::press() {
    if (!isPressed_) {
        isPressed_ = true;
        update();
        onPress_();
    }
}

void PhotoKey::release() {
    isPressed_ = false;
    update();
    onRelease_();
}

void PhotoKey::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void PhotoKey::focusOutEvent(QFocusEvent* event) {
    // A key held by Space comes up when the focus leaves it.
    if (isPressed_) {
        release();
    }
    update();
    QWidget::focusOutEvent(event);
}

void PhotoKey::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space || event->modifiers() != Qt::NoModifier) {
        event->ignore();
        return;
    }
    if (!event->isAutoRepeat()) {
        press();
    }
}

void PhotoKey::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space) {
        event->ignore();
        return;
    }
    if (!event->isAutoRepeat() && isPressed_) {
        release();
    }
}

void PhotoKey::mousePressEvent(QMouseEvent* event) {
    const bool plainLeft =
        event->button() == Qt::LeftButton && !event->modifiers().testFlag(Qt::ControlModifier);
    if (!plainLeft || !area().contains(event->position())) {
        // The context menu and the window drag belong to the view below.
        event->ignore();
        return;
    }
    press();
}

void PhotoKey::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isPressed_) {
        event->ignore();
        return;
    }
    release();
}

void PhotoKey::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.translate(cornerOffset_);
    PhotoKeyFace(keyRect_, scale_, pressedPhoto_, isPressed_ || highlighted_).paint(painter);
    if (hasFocus()) {
        // A dark edge under a light ring, so it shows on light and dark keys alike.
        const double width = focusRingWidth * scale_;
        const QRectF ring = QRectF(QPointF(0, 0), keyRect_.size() * scale_)
                                .adjusted(width / 2, width / 2, -width / 2, -width / 2);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0, 0, 0, 160), width + 2 * scale_));
        painter.drawRoundedRect(ring, focusRingRadius * scale_, focusRingRadius * scale_);
        painter.setPen(QPen(FocusRing::colour(), width));
        painter.drawRoundedRect(ring, focusRingRadius * scale_, focusRingRadius * scale_);
    }
}

QRectF PhotoKey::area() const {
    return {cornerOffset_, keyRect_.size() * scale_};
}

} // namespace quillet
