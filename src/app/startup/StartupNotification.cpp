/*
 * Reads and builds launch texts as plain strings and bytes, keeping no state between calls. What
 * removeMessage returns can go straight into pieces, which adds the closing zero itself.
 */
#include "app/startup/StartupNotification.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace quillet {

std::optional<std::uint32_t> StartupNotification::launchTime(std::string_view startupId) {
    constexpr std::string_view marker = "_TIME";
    const std::size_t at = startupId.rfind(marker);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view digits = startupId.substr(at + marker.size());
    std::uint64_t time = 0;
    // Parsed in 64 bits, so that a number just too large, such as 4294967296, still parses and is
    // then turned down by the range check. Comparing end refuses trailing text, as in "_TIME12ab".
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), time);
    if (error != std::errc() || end != digits.data() + digits.size() || time == 0 ||
        time > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(time);
}

std::string StartupNotification::removeMessage(std::string_view startupId) {
    std::string message = "remove: ID=";
    if (startupId.find_first_of(" \"\\") == std::string_view::npos) {
        return message.append(startupId);
    }
    message += '"';
    for (const char c : startupId) {
        if (c == '"' || c == '\\') {
            message += '\\';
        }
        message += c;
    }
    return message += '"';
}

std::vector<StartupNotification::Piece> StartupNotification::pieces(std::string_view message) {
    std::vector<Piece> pieces;
    // The closing zero is part of the message.
    const std::size_t length = message.size() + 1;
    // A 19-byte message fills one piece together with its zero; a 20-byte one gets a second piece
    // of zeros only, for which there is nothing to copy.
    for (std::size_t start = 0; start < length; start += pieceSize) {
        Piece piece{};
        const std::size_t end = std::min(start + pieceSize, message.size());
        if (start < end) {
            std::copy(message.begin() + static_cast<std::ptrdiff_t>(start),
                      message.begin() + static_cast<std::ptrdiff_t>(end), piece.begin());
        }
        pieces.push_back(piece);
    }
    return pieces;
}

} // namespace quillet
