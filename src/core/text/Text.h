// One text of the interface in both languages, side by side. A pattern marks its arguments as
// {1}, {2}, ...
#pragma once

#include <string_view>

namespace quillet {

struct Text {
    std::string_view english;
    std::string_view german;

    constexpr std::string_view in(bool german) const { return german ? this->german : english; }

    bool operator==(const Text&) const = default;
};

} // namespace quillet
