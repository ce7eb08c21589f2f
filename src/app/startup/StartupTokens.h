// What a launcher gives a start to bring its window forward with: the Wayland activation token
// (XDG_ACTIVATION_TOKEN) and the X11 startup notification id (DESKTOP_STARTUP_ID). A start that
// finds Quillet running hands them over, since the running one's window is the one to come
// forward; without them the compositor or window manager may refuse to raise a window of a
// program in the background.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillet {

struct StartupTokens {
    std::string activationToken;
    std::string startupId;

    bool operator==(const StartupTokens&) const = default;

    // Longer messages are not read: whoever sends one is not a start of Quillet.
    static constexpr std::size_t maximumMessage = 4096;

    // This process's, from its environment; before the Qt application exists, since Qt's X11
    // platform takes DESKTOP_STARTUP_ID out of it.
    static StartupTokens fromEnvironment();
    // What to activate with under Wayland: the activation token, or else the startup id, in
    // which launchers on GLib before 2.76 (GNOME 43's among them) pass it.
    const std::string& waylandToken() const {
        return activationToken.empty() ? startupId : activationToken;
    }
    // As sent over the instance socket: one NAME=value line each, absent ones left out.
    std::string message() const;
    // Back from a message. A token is printable ASCII; a line that is none, a name it does not
    // know, or a message longer than maximumMessage gives no token.
    static StartupTokens fromMessage(std::string_view message);
};

} // namespace quillet
