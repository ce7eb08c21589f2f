// The parts of X11 startup notification that need no connection: the launch time a startup id
// carries, and the "remove" message that tells the launcher a launch is over, in the 20-byte
// pieces of client messages it travels in. A start that hands over to the running Quillet ends
// without a window of its own, so the running one ends its launch; without that the launcher
// shows it as starting until it gives up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

struct StartupNotification {
    static constexpr std::size_t pieceSize = 20;
    using Piece = std::array<char, pieceSize>;

    // The number after the id's last "_TIME", the X server time of the click that launched it;
    // absent when there is none, it is 0 (which launchers write when they know no time) or it is
    // no 32-bit number.
    static std::optional<std::uint32_t> launchTime(std::string_view startupId);
    // "remove: ID=" and the id, quoted where it holds a space, a quote or a backslash.
    static std::string removeMessage(std::string_view startupId);
    // The message and its closing zero byte, cut into pieces, the last one padded with zeros.
    static std::vector<Piece> pieces(std::string_view message);
};

} // namespace quillet
