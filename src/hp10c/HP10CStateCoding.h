// The HP-10C snapshot as JSON text, in the shape kept in the settings store.
#pragma once

#include "hp10c/HP10C.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillet {

struct HP10CStateCoding {
    static std::string encode(const HP10C::State& state);
    // Nothing when the text is not a snapshot; error then says why.
    static std::optional<HP10C::State> decode(std::string_view json, std::string* error = nullptr);
};

} // namespace quillet
