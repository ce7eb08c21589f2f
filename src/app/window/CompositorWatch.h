// Whether a compositing manager runs on the window's X11 screen, followed as one starts or
// stops. It runs while some client owns the selection _NET_WM_CM_S<screen>; XFixes tells of
// every change of that owner as an event, so nothing is polled. Without X11 the window system
// composites itself and the watch says so.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>

class QWidget;
struct xcb_connection_t;

namespace quillet {

class CompositorWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // The screen is the one the top-level window is on; on X11 the window gets its native
    // window at once.
    explicit CompositorWatch(QWidget& window, QObject* parent = nullptr);
    ~CompositorWatch() override;
    CompositorWatch(const CompositorWatch&) = delete;
    CompositorWatch& operator=(const CompositorWatch&) = delete;

    bool isRunning() const { return running_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void runningChanged(bool running);

private:
    xcb_connection_t* connection_ = nullptr;
    // An unmapped window of our own that the owner changes are reported to.
    std::uint32_t listener_ = 0;
    std::uint32_t selection_ = 0;
    // The response type of XFixes' selection notify; 0 without XFixes.
    std::uint8_t notifyType_ = 0;
    bool running_ = true;
};

} // namespace quillet
