/*
 * Places a transparent-edged widget over one key of the photo and reports its presses and releases
 * through two callbacks. The constructor fixes the geometry and the corner offset, which painting
 * and hit testing then share, so the drawn face and the sensitive area coincide. Being pressed and
 * being highlighted are separate states that look the same, and only the mouse triggers the
 * callbacks.
 */
#include "app/PhotoKey.h"

#include "app/KeyGrid.h"
#include "app/PhotoKeyFace.h"
#include "core/Photo.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <utility>

namespace quillet {

PhotoKey::PhotoKey(QRectF rect, std::function<void()> onPress, std::function<void()> onRelease,
                   QWidget* parent)
    : QWidget(parent), keyRect_(rect), onPress_(std::move(onPress)),
      onRelease_(std::move(onRelease)) {
    // Widgets sit on whole points while key edges may fall on half points: the widget covers
    // the rectangle and tests presses against its exact edges.
    const double s = Photo::scale;
    const QRectF placed((rect.x() + Photo::inset.x) * s, (rect.y() + Photo::inset.y) * s,
                        rect.width() * s, rect.height() * s);
    // Rounds outwards so that no part of the key is cut off: edges at 10.5 and 20.5 give a widget
    // from 10 to 21, with a corner offset of 0.5.
    const int left = static_cast<int>(std::floor(placed.left()));
    const int top = static_cast<int>(std::floor(placed.top()));
    const int right = static_cast<int>(std::ceil(placed.right()));
    const int bottom = static_cast<int>(std::ceil(placed.bottom()));
    setGeometry(left, top, right - left, bottom - top);
    cornerOffset_ = placed.topLeft() - QPointF(left, top);
}

void PhotoKey::setImage(const QImage& pressedPhoto) {
    pressedPhoto_ = pressedPhoto;
    // The new picture needs a repaint only while the pressed face is showing; otherwise it waits
    // for the next press or highlight.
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

void PhotoKey::mousePressEvent(QMouseEvent* event) {
    const bool plainLeft =
        event->button() == Qt::LeftButton && !event->modifiers().testFlag(Qt::ControlModifier);
    if (!plainLeft || !area().contains(event->position())) {
        // The context menu and the window drag belong to the view below.
        event->ignore();
        return;
    }
    if (!isPressed_) {
        isPressed_ = true;
        update();
        onPress_();
    }
}

void PhotoKey::mouseReleaseEvent(QMouseEvent* event) {
    // Position is not tested: Qt sends the release to the widget that took the press, so a pointer
    // dragged off the key still ends it.
    if (event->button() != Qt::LeftButton || !isPressed_) {
        event->ignore();
        return;
    }
    isPressed_ = false;
    update();
    onRelease_();
}

void PhotoKey::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Moves the origin from the widget's whole-point corner to the key's exact one.
    painter.translate(cornerOffset_);
    PhotoKeyFace(keyRect_, pressedPhoto_, isPressed_ || highlighted_).paint(painter);
}

QRectF PhotoKey::area() const {
    return {cornerOffset_, keyRect_.size() * Photo::scale};
}

} // namespace quillet
