/*
 * Carries the launcher's tokens from the environment into a message and back out of one. The table
 * of fields drives all three functions, so a name and its member are paired in one place. Each of
 * them asks isToken first, so a refused value is neither stored nor sent.
 */
#include "app/startup/StartupTokens.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace quillet {

namespace {

constexpr std::string_view activationName = "XDG_ACTIVATION_TOKEN";
constexpr std::string_view startupName = "DESKTOP_STARTUP_ID";

// Each variable with the field that holds it.
constexpr std::array<std::pair<std::string_view, std::string StartupTokens::*>, 2> fields{{
    {activationName, &StartupTokens::activationToken},
    {startupName, &StartupTokens::startupId},
}};

// A newline lies outside the range, so an accepted value cannot break the message's line format.
// Bytes from 0x80 up fail whether char is signed or not.
bool isToken(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

} // namespace

StartupTokens StartupTokens::fromEnvironment() {
    StartupTokens tokens;
    for (const auto& [name, field] : fields) {
        if (const char* value = std::getenv(std::string(name).c_str()); value && isToken(value)) {
            tokens.*field = value;
        }
    }
    return tokens;
}

std::string StartupTokens::message() const {
    std::string text;
    for (const auto& [name, field] : fields) {
        if (isToken(this->*field)) {
            text.append(name).append("=").append(this->*field).append("\n");
        }
    }
    return text;
}

StartupTokens StartupTokens::fromMessage(std::string_view message) {
    StartupTokens tokens;
    if (message.size() > maximumMessage) {
        return tokens;
    }
    while (!message.empty()) {
        const std::size_t end = std::min(message.find('\n'), message.size());
        const std::string_view line = message.substr(0, end);
        // The last line may lack its newline; end + 1 would then lie past the end, where
        // remove_prefix must not go.
        message.remove_prefix(std::min(end + 1, message.size()));
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        // Only the first equals sign splits the line, so "A=b=c" has the value "b=c".
        const std::string_view value = line.substr(equals + 1);
        for (const auto& [name, field] : fields) {
            // When a name comes twice, the last valid value wins.
            if (line.substr(0, equals) == name && isToken(value)) {
                tokens.*field = std::string(value);
            }
        }
    }
    return tokens;
}

} // namespace quillet
