/*
 * Finds the window's screen, turns its number into a selection atom, reads the selection's owner
 * once and then follows it through a native event filter. The helpers wait for the X server's
 * replies, and a failed reply becomes a plain fallback value: screen 0, no atom or no owner. The
 * constructor fixes the connection, the listener window, the atom and the event type; after it,
 * only running_ changes. Where XFixes is absent, neither window nor filter is made, and running_
 * keeps the first reading.
 */
#include "app/window/CompositorWatch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace quillet {

namespace {

// xcb hands out replies allocated with malloc that the caller must release, hence std::free as the
// deleter instead of delete.
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPointer<Reply> owned(Reply* reply) {
    return {reply, &std::free};
}

// The number of the screen whose root the window hangs from; 0 when that cannot be told.
int screenNumber(xcb_connection_t* connection, xcb_window_t window) {
    // The reply names the root of the tree the window is in, however deeply the window is nested.
    const auto tree =
        owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree) {
        return 0;
    }
    int number = 0;
    // The setup lists the screens in number order, so the count of steps taken is the number: a
    // match on the second root gives 1.
    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection)); roots.rem;
         xcb_screen_next(&roots), ++number) {
        if (roots.data->root == tree->root) {
            return number;
        }
    }
    return 0;
}

// Null when the number is past the last screen, since the iterator then runs out of remaining
// screens.
xcb_screen_t* screenAt(xcb_connection_t* connection, int number) {
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < number && roots.rem; ++i) {
        xcb_screen_next(&roots);
    }
    return roots.rem ? roots.data : nullptr;
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const std::string& name) {
    // The 0 asks the server to create the atom if it does not exist yet, so the selection can be
    // watched before any compositor has used its name.
    const auto reply = owned(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool hasOwner(xcb_connection_t* connection, xcb_atom_t selection) {
    const auto reply = owned(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr));
    return reply && reply->owner != XCB_WINDOW_NONE;
}

} // namespace

CompositorWatch::CompositorWatch(QWidget& window, QObject* parent) : QObject(parent) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Leaving here keeps running_ at its initial true, and the null connection_ and zero listener_
    // mean there is nothing to undo later.
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    connection_ = x11->connection();
    const int number = screenNumber(connection_, static_cast<xcb_window_t>(window.winId()));
    selection_ = atomNamed(connection_, "_NET_WM_CM_S" + std::to_string(number));
    xcb_screen_t* screen = screenAt(connection_, number);
    if (selection_ == XCB_ATOM_NONE || screen == nullptr) {
        connection_ = nullptr;
        return;
    }

    // This data belongs to xcb's own cache for the connection and must not be freed, unlike the
    // replies above.
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection_, &xcb_xfixes_id);
    if (xfixes != nullptr && xfixes->present) {
        // A client states the version it speaks before its first XFixes request.
        std::free(xcb_xfixes_query_version_reply(connection_,
                                                 xcb_xfixes_query_version(connection_,
                                                                          XCB_XFIXES_MAJOR_VERSION,
                                                                          XCB_XFIXES_MINOR_VERSION),
                                                 nullptr));
        listener_ = xcb_generate_id(connection_);
        // An input-only window must have border width 0 and no depth of its own; it is never
        // mapped, so its place at -1, -1 is never seen.
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, listener_, screen->root, -1, -1, 1, 1,
                          0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        // Asked before the owner is read, so that no change falls between the two.
        xcb_xfixes_select_selection_input(
            connection_, listener_, selection_,
            XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        // The server assigns extension event numbers at run time, so the type is the extension's
        // first number plus the offset of this event.
        notifyType_ = static_cast<std::uint8_t>(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    // Waiting for this reply also sends the queued requests above, so the listener is registered
    // before the owner is looked up.
    running_ = hasOwner(connection_, selection_);
}

CompositorWatch::~CompositorWatch() {
    // A nonzero listener_ also means that the filter was installed, as the constructor does both
    // in the same branch. The flush is needed because no reply is awaited that would send the
    // queued destroy request.
    if (listener_ != 0) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        xcb_destroy_window(connection_, listener_);
        xcb_flush(connection_);
    }
}

bool CompositorWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (notifyType_ == 0 || eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit only says whether another client sent the event.
    if ((event->response_type & 0x7f) != notifyType_) {
        return false;
    }
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    if (notify->window != listener_ || notify->selection != selection_) {
        return false;
    }
    // A destroyed owner window or a closed owner client leaves no owner, which reads as stopped.
    // When one owner directly replaces another, the value stays true and no signal is sent.
    // running_ is set before the signal, so a slot that calls isRunning() gets the new value.
    const bool running = notify->owner != XCB_WINDOW_NONE;
    if (running != running_) {
        running_ = running;
        emit runningChanged(running);
    }
    // Qt may follow the same selection for its own purposes.
    return false;
}

} // namespace quillet
