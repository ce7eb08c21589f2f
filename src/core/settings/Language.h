// The language of the interface as the user chose it, stored by its text.
#pragma once

#include "core/memory/RawValues.h"

#include <array>
#include <string_view>
#include <utility>

namespace quillet {

enum class Language { automatic, german, english };

template <>
struct RawValues<Language> {
    static constexpr std::array<std::pair<Language, std::string_view>, 3> table{{
        {Language::automatic, "automatic"},
        {Language::german, "german"},
        {Language::english, "english"},
    }};
};

} // namespace quillet
