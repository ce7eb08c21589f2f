/*
 * Translates between computer keys and calculator keys in both directions. code() takes a key
 * event, tries the fixed physical keys and then the typed character; bindings() lists the same
 * assignments with names and the events they stand for, and namesFor() filters that list. An
 * assignment added to one direction alone would make the help differ from what is played.
 */
#include "app/keyboard/KeyMap.h"

#include "core/keys/KeyCode.h"
#include "core/keys/Keyboard.h"
#include "core/text/Strings.h"
#include "programs/KeyNaming.h"

#include <array>

namespace quillet {

namespace {

struct PhysicalKey {
    Qt::Key key;
    KeyCode code;
    // A pointer to the text, translated in bindings(), so the name follows the interface language
    // at each call.
    const Text* name;
};

constexpr std::array<PhysicalKey, 4> physicalKeys{{
    {Qt::Key_Return, KeyCode::enter, &Strings::returnKey},
    {Qt::Key_Enter, KeyCode::enter, &Strings::keypadEnterKey},
    {Qt::Key_Backspace, KeyCode::back, &Strings::backspaceKey},
    {Qt::Key_Delete, KeyCode::back, &Strings::deleteKey},
}};

// Qt numbers the keys of printable ASCII characters by the character, letters by the capital.
Qt::Key keyOf(char character) {
    // 'a' becomes 'A', 0x41, which is Qt::Key_A; digits and symbols pass unchanged.
    const bool lower = character >= 'a' && character <= 'z';
    return static_cast<Qt::Key>(lower ? character - 'a' + 'A' : character);
}

KeyMap::Binding typed(char character, KeyCode code) {
    const bool capital = character >= 'A' && character <= 'Z';
    std::string name;
    if (character == ' ') {
        name = translated(Strings::spaceKey);
    } else if (capital) {
        name = Strings::shifted(std::string(1, character));
    } else {
        name = std::string(1, character);
    }
    // 'a' and 'A' share Qt::Key_A and differ in text and Shift. A symbol is listed without Shift,
    // whatever the keyboard layout needs to type it.
    return {std::move(name), code, keyOf(character), QString(QChar(character)),
            capital ? Qt::ShiftModifier : Qt::NoModifier};
}

// The event's text follows Caps Lock, which must not change the key a letter plays: a letter's
// case comes from Shift alone.
char letterCase(char character, Qt::KeyboardModifiers modifiers) {
    const bool isLetter =
        (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
    if (!isLetter) {
        return character;
    }
    // With Caps Lock on, 'A' without Shift becomes 'a', and 'a' with Shift becomes 'A'. Comparing
    // with 'a' is enough here, as other characters have already returned.
    const char lower = character >= 'a' ? character : static_cast<char>(character - 'A' + 'a');
    return modifiers.testFlag(Qt::ShiftModifier) ? static_cast<char>(lower - 'a' + 'A') : lower;
}

} // namespace

std::optional<KeyCode> KeyMap::code(const QKeyEvent& event, const CalculatorModel& model) {
    // Compared by key before the text is looked at, since keys such as Return and Backspace can
    // carry control characters as text.
    for (const auto& physical : physicalKeys) {
        if (event.key() == physical.key) {
            return physical.code;
        }
    }
    const QString text = event.text();
    // A modifier pressed alone, for one, types no text and plays nothing.
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // Every character the models map is ASCII.
    const char16_t first = text.front().unicode();
    if (first > 0x7F) {
        return std::nullopt;
    }
    return KeyNaming::ofCharacter(letterCase(static_cast<char>(first), event.modifiers()), model);
}

std::vector<KeyMap::Binding> KeyMap::bindings(const CalculatorModel& model) {
    std::vector<Binding> result;
    for (const auto& physical : physicalKeys) {
        result.push_back(
            {translated(*physical.name), physical.code, physical.key, {}, Qt::NoModifier});
    }
    for (char digit = '0'; digit <= '9'; ++digit) {
        result.push_back(typed(digit, Keyboard::digit(digit - '0')));
    }
    for (const auto& [character, code] : KeyNaming::operators()) {
        result.push_back(typed(character, code));
    }
    for (const auto& [character, code] : model.letterKeys) {
        result.push_back(typed(character, code));
    }
    return result;
}

std::vector<std::string> KeyMap::namesFor(KeyCode code, const CalculatorModel& model) {
    std::vector<std::string> names;
    // The list is built afresh for this call, so the names can be moved out of it.
    for (auto& binding : bindings(model)) {
        if (binding.code == code) {
            names.push_back(std::move(binding.name));
        }
    }
    return names;
}

} // namespace quillet
