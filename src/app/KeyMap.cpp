/*
 * Turns key events into calculator key codes and lists the same assignments with names for
 * display. Both directions use the two tables below, the digits and the model's letterKeys, so an
 * entry added to a table is obeyed and listed alike. A lookup stops at the first match, while the
 * listing keeps each key that leads to a code.
 */
#include "app/KeyMap.h"

#include "core/KeyCode.h"
#include "core/Keyboard.h"
#include "core/Strings.h"

#include <array>
#include <utility>

namespace quillet {

namespace {

struct PhysicalKey {
    Qt::Key key;
    int code;
    std::string (*name)();
};

constexpr std::array<PhysicalKey, 4> physicalKeys{{
    {Qt::Key_Return, KeyCode::enter, &Strings::returnKey},
    {Qt::Key_Enter, KeyCode::enter, &Strings::keypadEnterKey},
    {Qt::Key_Backspace, KeyCode::back, &Strings::backspaceKey},
    {Qt::Key_Delete, KeyCode::back, &Strings::deleteKey},
}};

constexpr std::array<std::pair<char, int>, 6> operatorKeys{{
    {'.', KeyCode::point},
    {',', KeyCode::point},
    {'+', KeyCode::plus},
    {'-', KeyCode::minus},
    {'*', KeyCode::times},
    {'/', KeyCode::divide},
}};

// Qt numbers the keys of printable ASCII characters by the character, letters by the capital.
Qt::Key keyOf(char character) {
    // 'a' becomes 'A' (65), which is Qt::Key_A; '+' is already its own key number and passes
    // through unchanged.
    const bool lower = character >= 'a' && character <= 'z';
    return static_cast<Qt::Key>(lower ? character - 'a' + 'A' : character);
}

// 'a' and 'A' share one Qt key, so a capital is told apart by its Shift modifier, its text and its
// "shifted" name.
KeyMap::Binding typed(char character, int code) {
    const bool capital = character >= 'A' && character <= 'Z';
    std::string name;
    if (character == ' ') {
        name = Strings::spaceKey();
    } else if (capital) {
        name = Strings::shifted(std::string(1, character));
    } else {
        name = std::string(1, character);
    }
    return {std::move(name), code, keyOf(character), QString(QChar(character)),
            capital ? Qt::ShiftModifier : Qt::NoModifier};
}

} // namespace

std::optional<int> KeyMap::code(const QKeyEvent& event, const CalculatorModel& model) {
    // Matched by key before the text is looked at, because Return and Backspace type control
    // characters rather than printable ones.
    for (const auto& physical : physicalKeys) {
        if (event.key() == physical.key) {
            return physical.code;
        }
    }
    const QString text = event.text();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // Every character the models map is ASCII.
    const char16_t first = text.front().unicode();
    // This must precede the narrowing to char, which would drop the high byte: U+0131 would become
    // 0x31, the character '1', and press a digit.
    if (first > 0x7F) {
        return std::nullopt;
    }
    const char character = static_cast<char>(first);
    if (character >= '0' && character <= '9') {
        return Keyboard::digit(character - '0');
    }
    for (const auto& [typed, code] : operatorKeys) {
        if (character == typed) {
            return code;
        }
    }
    // Reached only by characters that are neither digits nor operators, so a letterKeys entry for
    // one of those has no effect here.
    if (const auto found = model.letterKeys.find(character); found != model.letterKeys.end()) {
        return found->second;
    }
    return std::nullopt;
}

std::vector<KeyMap::Binding> KeyMap::bindings(const CalculatorModel& model) {
    std::vector<Binding> result;
    for (const auto& physical : physicalKeys) {
        result.push_back({physical.name(), physical.code, physical.key, {}, Qt::NoModifier});
    }
    for (char digit = '0'; digit <= '9'; ++digit) {
        result.push_back(typed(digit, Keyboard::digit(digit - '0')));
    }
    for (const auto& [character, code] : operatorKeys) {
        result.push_back(typed(character, code));
    }
    for (const auto& [character, code] : model.letterKeys) {
        result.push_back(typed(character, code));
    }
    return result;
}

// Gives the names in the order of bindings(), so KeyCode::point yields "." before ","; the result
// is empty when no key plays the code.
std::vector<std::string> KeyMap::namesFor(int code, const CalculatorModel& model) {
    std::vector<std::string> names;
    for (auto& binding : bindings(model)) {
        if (binding.code == code) {
            names.push_back(std::move(binding.name));
        }
    }
    return names;
}

} // namespace quillet
