// Enumerations that are stored and chosen by a text name. Each one lists its cases with their
// texts in RawValues<E>::table, in case order; the functions here answer from that table.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace quillet {

template <typename E>
struct RawValues;

template <typename E>
concept HasRawValues = requires {
    RawValues<E>::table;
};

// Every case, in table order.
template <HasRawValues E>
inline constexpr auto allCases = [] {
    constexpr auto& table = RawValues<E>::table;
    std::array<E, table.size()> cases{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        cases[i] = table[i].first;
    }
    return cases;
}();

// The case's text; empty for a value that is no case, so a stray cast cannot crash.
template <HasRawValues E>
constexpr std::string_view rawValue(E value) {
    for (const auto& [member, text] : RawValues<E>::table) {
        if (member == value) {
            return text;
        }
    }
    return {};
}

// The identifier of a case is its text.
template <HasRawValues E>
constexpr std::string_view id(E value) {
    return rawValue(value);
}

// The case whose text is exactly this one (capitals count); nothing for any other text.
template <HasRawValues E>
constexpr std::optional<E> fromRaw(std::string_view text) {
    for (const auto& [member, name] : RawValues<E>::table) {
        if (name == text) {
            return member;
        }
    }
    return std::nullopt;
}

} // namespace quillet
