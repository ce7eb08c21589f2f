#include "app/window/WindowActivation.h"

#include "app/startup/StartupNotification.h"
#include "app/window/CalculatorWindow.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <xcb/xcb.h>

namespace quillet {

namespace {

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
    const ReplyPointer<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window) {
    const ReplyPointer<xcb_query_tree_reply_t> reply(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
    return reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
}

// Tells the window manager the launch this window now answers, asks it to activate the window
// as of the launch's time, and ends the launch.
void completeLaunch(xcb_connection_t* connection, xcb_window_t window,
                    const std::string& startupId) {
    const xcb_window_t root = rootOf(connection, window);
    if (root == XCB_WINDOW_NONE) {
        return;
    }
    // Read while the launch is still known; mutter activates a shown window on it.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        atomNamed(connection, "_NET_STARTUP_ID"),
                        atomNamed(connection, "UTF8_STRING"), 8,
                        static_cast<std::uint32_t>(startupId.size()), startupId.data());
    if (const auto time = StartupNotification::launchTime(startupId)) {
        xcb_client_message_event_t activate{};
        activate.response_type = XCB_CLIENT_MESSAGE;
        activate.format = 32;
        activate.window = window;
        activate.type = atomNamed(connection, "_NET_ACTIVE_WINDOW");
        // From an application, as of the click that launched it.
        activate.data.data32[0] = 1;
        activate.data.data32[1] = *time;
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&activate));
    }
    const xcb_atom_t begin = atomNamed(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atomNamed(connection, "_NET_STARTUP_INFO");
    bool first = true;
    for (const auto& piece :
         StartupNotification::pieces(StartupNotification::removeMessage(startupId))) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 8;
        message.window = root;
        message.type = std::exchange(first, false) ? begin : more;
        std::memcpy(message.data.data8, piece.data(), piece.size());
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&message));
    }
    xcb_flush(connection);
}

} // namespace

void WindowActivation::bringForward(CalculatorWindow& window, const StartupTokens& tokens) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Qt's Wayland platform activates with the token it finds in the environment and takes it
    // out; it is taken out here too, so that no program started later inherits a used token.
    if (!x11 && !tokens.waylandToken().empty()) {
        qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(tokens.waylandToken()));
    }
    window.bringToFront();
    qunsetenv("XDG_ACTIVATION_TOKEN");
    if (x11 && !tokens.startupId.empty()) {
        completeLaunch(x11->connection(), static_cast<xcb_window_t>(window.winId()),
                       tokens.startupId);
    }
}

} // namespace quillet
