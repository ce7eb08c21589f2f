// Brings the calculator window forward for a later start, with the tokens that start was given:
// under Wayland the compositor raises a window only for a valid activation token, and an X11
// window manager weighs the launch time against the user's last action in the window in front.
#pragma once

#include "app/startup/StartupTokens.h"

namespace quillet {

class CalculatorWindow;

struct WindowActivation {
    static void bringForward(CalculatorWindow& window, const StartupTokens& tokens);
};

} // namespace quillet
