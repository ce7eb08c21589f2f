/*
 * Matches a title against both languages of a pair, so it translates either way: for German "Edit"
 * gives "Bearbeiten", while "Datei" gives nothing.
 */
#include "core/text/StandardMenuTitles.h"

namespace quillet {

std::optional<std::string> StandardMenuTitles::retitled(std::string_view title, bool german) {
    for (const auto& pair : pairs) {
        if (title == pair.german || title == pair.english) {
            const std::string_view wanted = german ? pair.german : pair.english;
            if (title == wanted) {
                return std::nullopt;
            }
            return std::string(wanted);
        }
    }
    return std::nullopt;
}

} // namespace quillet
