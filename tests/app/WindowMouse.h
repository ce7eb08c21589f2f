// Sends mouse events to a shown widget's window the way the window system does, so they reach
// the child under the pointer, and a held button keeps going to the child that took the press.
#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointF>
#include <QWidget>
#include <QWindow>

namespace quillet::test {

class WindowMouse {
public:
    explicit WindowMouse(QWidget& widget) : widget_(widget) {}

    void press(QPointF at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        buttons_ |= button;
        send(QEvent::MouseButtonPress, at, button, modifiers);
    }
    void move(QPointF to) { send(QEvent::MouseMove, to, Qt::NoButton, Qt::NoModifier); }
    void release(QPointF at, Qt::MouseButton button = Qt::LeftButton) {
        buttons_ &= ~Qt::MouseButtons(button);
        send(QEvent::MouseButtonRelease, at, button, Qt::NoModifier);
    }
    void click(QPointF at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        press(at, button, modifiers);
        release(at, button);
    }

    // Where a point of the widget is on the screen.
    QPoint global(QPointF at) const { return widget_.mapToGlobal(at).toPoint(); }

private:
    void send(QEvent::Type type, QPointF at, Qt::MouseButton button,
              Qt::KeyboardModifiers modifiers) {
        QWindow* window = widget_.window()->windowHandle();
        const QPointF local = widget_.mapTo(widget_.window(), at);
        QMouseEvent event(type, local, window->mapToGlobal(local), button, buttons_, modifiers);
        QCoreApplication::sendEvent(window, &event);
    }

    QWidget& widget_;
    Qt::MouseButtons buttons_;
};

} // namespace quillet::test
