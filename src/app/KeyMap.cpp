#include "app/KeyMap.h"

#include "core/KeyCode.h"
#include "core/Keyboard.h"

#include <array>
#include <utility>

namespace quillet {

namespace {

constexpr std::array<std::pair<char, int>, 6> operatorKeys{{
    {'.', KeyCode::point},
    {',', KeyCode::point},
    {'+', KeyCode::plus},
    {'-', KeyCode::minus},
    {'*', KeyCode::times},
    {'/', KeyCode::divide},
}};

} // namespace

std::optional<int> KeyMap::code(const QKeyEvent& event, const CalculatorModel& model) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyCode::enter;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return KeyCode::back;
    default:
        break;
    }
    const QString text = event.text();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // Every character the models map is ASCII.
    const char16_t first = text.front().unicode();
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
    if (const auto found = model.letterKeys.find(character); found != model.letterKeys.end()) {
        return found->second;
    }
    return std::nullopt;
}

} // namespace quillet
