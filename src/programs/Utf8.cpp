/*
 * Walks the text once from left to right. The lead byte fixes how long a sequence must be and
 * which second bytes it may have; complete sequences are copied unchanged, and one that breaks off
 * becomes a single replacement character for the bytes accepted so far. The byte that broke it is
 * then read afresh as a possible lead.
 */
#include "programs/Utf8.h"

namespace quillet {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

} // namespace

// Ill-formed are overlong forms, surrogates, anything above U+10FFFF and stray or missing
// continuation bytes.
std::string Utf8::wellFormed(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            result += text[i++];
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // After E0 a second byte below A0 would be an overlong form, and after ED one above 9F
            // a surrogate.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            result += replacementCharacter;
            ++i;
            continue;
        }
        // Counts the bytes that fit. In E2 82 41 the lead asks for three, 82 fits and 41 does not,
        // so two bytes become one U+FFFD and the A is kept.
        std::size_t taken = 1;
        if (i + 1 < text.size()) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            if (second >= low && second <= high) {
                taken = 2;
                while (taken < length && i + taken < text.size() &&
                       isContinuation(static_cast<unsigned char>(text[i + taken]))) {
                    ++taken;
                }
            }
        }
        if (taken == length) {
            result.append(text.substr(i, length));
        } else {
            result += replacementCharacter;
        }
        i += taken;
    }
    return result;
}

} // namespace quillet
