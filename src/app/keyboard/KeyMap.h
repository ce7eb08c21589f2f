// Which calculator key a key of the computer keyboard plays on a model, and the list of those
// keys that help texts show. Both walk the same tables, so what is shown is what is played.
#pragma once

#include "core/keys/KeyCode.h"
#include "core/model/CalculatorModel.h"

#include <QKeyEvent>
#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

struct KeyMap {
    // One computer key that plays a calculator key: its name for the user, in the interface
    // language, and the key event it stands for.
    struct Binding {
        std::string name;
        KeyCode code{};
        Qt::Key key = Qt::Key_unknown;
        QString text;
        Qt::KeyboardModifiers modifiers;

        friend bool operator==(const Binding&, const Binding&) = default;
    };

    // The four physical keys first, whatever they type; then the typed character, Shift applied.
    // Caps Lock is ignored: a letter is a capital exactly when Shift is held.
    static std::optional<KeyCode> code(const QKeyEvent& event, const CalculatorModel& model);

    // Every computer key that plays a key on the model, in the order code() tries them: the
    // physical keys, the digits, the operators, then the model's letters.
    static std::vector<Binding> bindings(const CalculatorModel& model);
    // The names of the computer keys that play one calculator key, in that order.
    static std::vector<std::string> namesFor(KeyCode code, const CalculatorModel& model);
};

} // namespace quillet
