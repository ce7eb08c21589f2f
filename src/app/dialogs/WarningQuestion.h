// The question asked before something that cannot be undone: a modal warning with the button
// that goes on and Cancel. Cancel is the default, so Return or Enter destroys nothing.
#pragma once

#include <string>

class QWidget;

namespace quillet {

struct WarningQuestion {
    // True only when the user chose the button that goes on.
    static bool ask(QWidget* parent, const std::string& message, const std::string& info,
                    const std::string& proceed);
};

} // namespace quillet
