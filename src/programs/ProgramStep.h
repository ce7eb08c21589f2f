// One decoded program step: the key codes the calculator shows for it in program mode.
#pragma once

#include <string>
#include <vector>

namespace quillet {

struct ProgramStep {
    std::vector<std::string> codes;

    friend bool operator==(const ProgramStep&, const ProgramStep&) = default;

    // The codes one space apart, as the display shows them: "42 21 11".
    std::string text() const {
        std::string joined;
        for (const auto& code : codes) {
            joined += (joined.empty() ? "" : " ") + code;
        }
        return joined;
    }
};

} // namespace quillet
