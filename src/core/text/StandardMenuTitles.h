// The titles of the platform's standard menus (File, Edit, Window, Help) in the interface
// language: which title a menu must carry, whatever language it was built in.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quillet {

struct StandardMenuTitles {
    struct Pair {
        std::string_view german;
        std::string_view english;

        friend bool operator==(const Pair&, const Pair&) = default;
    };

    static constexpr std::array<Pair, 4> pairs{{
        {"Datei", "File"},
        {"Bearbeiten", "Edit"},
        {"Fenster", "Window"},
        {"Hilfe", "Help"},
    }};

    // The title a menu titled so must get in this language; nothing when the title is no
    // standard menu's or is already right.
    static std::optional<std::string> retitled(std::string_view title, bool german);
};

} // namespace quillet
