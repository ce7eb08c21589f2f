// One model's key names, unshifted and after the f and g prefixes, and the reading of a
// program step's key codes as a mnemonic such as "LBL A".
#pragma once

#include "core/model/ModelId.h"
#include "programs/ProgramStep.h"

#include <functional>
#include <map>
#include <string>

namespace quillet {

struct KeyNames {
    // Key code to name.
    using Names = std::map<std::string, std::string, std::less<>>;

    Names primary;
    Names f;
    Names g;
    // Model-specific names of keys in operand position.
    Names operands;

    friend bool operator==(const KeyNames&, const KeyNames&) = default;

    // A code without a name is shown unchanged; a leading "u" stays as a prefix.
    std::string mnemonic(const ProgramStep& step) const;

    static const KeyNames& of(ModelId model);
    static const KeyNames& hp10c();
    static const KeyNames& hp11c();
    static const KeyNames& hp12c();
    static const KeyNames& hp15c();
    static const KeyNames& hp16c();
};

} // namespace quillet
