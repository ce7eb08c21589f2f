/*
 * Holds the content widget and lays the window buttons over it, both placed by setScale(). An
 * application-wide event filter follows the pointer, since moves over the content go to the
 * widgets there and not to this one. It reduces each move to inside or outside the hover area, and
 * setMouseInButtons() turns a change of that into fades and symbols.
 */
#include "app/window/WindowContainerView.h"

#include "app/view/KeyGrid.h"
#include "core/lcd/Photo.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <cmath>

namespace quillet {

WindowContainerView::WindowContainerView(QWidget* content, double scale, QWidget* parent)
    : QWidget(parent), content_(content) {
    content_->setParent(this);
    // The order is left to right, and setScale() counts places from the end, so the close button
    // must stay last.
    buttons_ = {new WindowButton(WindowButton::Kind::minimise, this),
                new WindowButton(WindowButton::Kind::close, this)};
    for (WindowButton* button : buttons_) {
        button->raise();
    }
    setScale(scale);
    connect(&closeButton(), &QAbstractButton::clicked, this, &WindowContainerView::closeRequested);
    connect(&minimiseButton(), &QAbstractButton::clicked, this,
            &WindowContainerView::minimizeWindow);

    qApp->installEventFilter(this);
}

WindowContainerView::~WindowContainerView() {
    qApp->removeEventFilter(this);
}

void WindowContainerView::setScale(double scale) {
    setFixedSize(KeyGrid::photoSize(scale));
    content_->setGeometry(rect());
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // With two buttons, close is 0 places from the right and minimise 1. The spacing is not
        // multiplied by the scale, since the buttons keep their size at every scale.
        const auto placesFromTheRight = static_cast<double>(buttons_.size() - 1 - i);
        const QPointF centre((closeButtonCenter.x() + Photo::inset.x) * scale -
                                 buttonSpacing * placesFromTheRight,
                             (closeButtonCenter.y() + Photo::inset.y) * scale);
        const QPointF half(WindowButton::extent / 2.0, WindowButton::extent / 2.0);
        buttons_[i]->move((centre - half).toPoint());
    }
}

QRect WindowContainerView::hoverArea() const {
    QRect area;
    for (const WindowButton* button : buttons_) {
        area |= button->geometry();
    }
    return area.adjusted(-hoverMargin, -hoverMargin, hoverMargin, hoverMargin);
}

// The state is reset by hand before the window goes, without a fade. With mouseInButtons_ false
// again, the next move into the area counts as a change and shows the buttons.
void WindowContainerView::minimizeWindow() {
    mouseInButtons_ = false;
    for (WindowButton* button : buttons_) {
        button->setShowsSymbol(false);
        button->fadeTo(0.0, true);
    }
    window()->showMinimized();
}

bool WindowContainerView::eventFilter(QObject* watched, QEvent* event) {
    // An application filter also sees objects that are not widgets, for which the cast below would
    // be invalid.
    if (!watched->isWidgetType()) {
        return false;
    }
    const auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != window()) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        // The event's own position is relative to whichever widget received it, so the global one
        // is mapped here. Rounding is by floor because a plain cast would turn -0.4 into 0, a
        // pixel inside.
        const QPointF here = mapFromGlobal(move->globalPosition());
        // The point of the pixel the pointer is on.
        const QPoint pixel(static_cast<int>(std::floor(here.x())),
                           static_cast<int>(std::floor(here.y())));
        setMouseInButtons(hoverArea().contains(pixel));
        break;
    }
    case QEvent::Leave:
        // The area touches no edge of the window, but a quick pointer can jump out of both.
        if (widget == window()) {
            setMouseInButtons(false);
        }
        break;
    default:
        break;
    }
    return false;
}

void WindowContainerView::setMouseInButtons(bool inside) {
    // Moves arrive in quick succession, and without this return each one would restart the fade.
    if (mouseInButtons_ == inside) {
        return;
    }
    mouseInButtons_ = inside;
    for (WindowButton* button : buttons_) {
        button->setShowsSymbol(inside);
        button->fadeTo(inside ? 1.0 : 0.0);
    }
}

} // namespace quillet
