// Presses and releases keys on a calculator one after another, as the mouse plays them.
#pragma once

#include "core/calculator/Calculator.h"
#include "core/keys/KeyCode.h"

#include <initializer_list>

namespace quillet::test {

inline void press(Calculator& calculator, KeyCode code) {
    calculator.keyDown(code);
    calculator.keyUp();
}

inline void press(Calculator& calculator, std::initializer_list<KeyCode> codes) {
    for (const KeyCode code : codes) {
        press(calculator, code);
    }
}

} // namespace quillet::test
