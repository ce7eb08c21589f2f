#include "core/lcd/SpokenDisplay.h"

#include "core/lcd/Annunciators.h"
#include "core/lcd/DisplayText.h"
#include "core/text/Strings.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace quillet {

namespace {

// The bars of a 9 also draw a g. After a letter that is no hexadecimal digit no number can go
// on, so there it is the g of a word such as "running".
std::string withLetterG(std::string characters) {
    constexpr std::string_view lettersOfNumbers = "AbCdEF";
    for (std::size_t i = 1; i < characters.size(); ++i) {
        const char before = characters[i - 1];
        const bool letter = (before >= 'a' && before <= 'z') || (before >= 'A' && before <= 'Z');
        if (characters[i] == '9' && letter && lettersOfNumbers.find(before) == std::string::npos) {
            characters[i] = 'g';
        }
    }
    return characters;
}

} // namespace

std::string SpokenDisplay::of(const LCDContent& content) {
    const std::vector<int> lit = DisplayText::litAnnunciators(content);
    std::vector<std::string> words;
    for (std::size_t i = 0; i < lit.size(); ++i) {
        const bool grads = lit[i] == Annunciators::gradsPrefix && i + 1 < lit.size() &&
                           lit[i + 1] == Annunciators::gradsPrefix + 1;
        if (grads) {
            words.push_back(translated(Strings::grads));
            ++i;
        } else {
            words.push_back(Strings::annunciator(Annunciators::label(lit[i])));
        }
    }
    return DisplayText::joined(withLetterG(DisplayText::characters(content)), words);
}

bool SpokenDisplay::showsNoCharacter(const LCDContent& content) {
    return DisplayText::characters(content).find_first_not_of(' ') == std::string::npos;
}

} // namespace quillet
