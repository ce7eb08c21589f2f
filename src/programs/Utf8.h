// Text from outside made fit to show: bytes that are not UTF-8 become U+FFFD, one for each
// maximal part of an ill-formed sequence, as decoders commonly do, so that one bad byte costs
// one character.
#pragma once

#include <string>
#include <string_view>

namespace quillet {

struct Utf8 {
    static std::string wellFormed(std::string_view text);
};

} // namespace quillet
