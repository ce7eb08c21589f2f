// A message covering the HP-10C's display: "Error n" or "Pr Error".
#pragma once

namespace quillet {

struct Message {
    enum class Kind { error, prError };

    Kind kind = Kind::prError;
    int number = 0; // the error number of Kind::error

    static constexpr Message error(int number) { return {Kind::error, number}; }
    static constexpr Message prError() { return {Kind::prError, 0}; }

    friend bool operator==(const Message&, const Message&) = default;
};

} // namespace quillet
