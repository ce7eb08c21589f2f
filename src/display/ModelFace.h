// What the drawn face of each model adds to what every model shares: its colours, the texts on
// its keys that no program step names, and the digit keys' names its listings give that the keys
// themselves do not carry.
#pragma once

#include "core/keys/KeyCode.h"
#include "core/model/ModelId.h"
#include "display/FacePalette.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace quillet {

struct ModelFace {
    enum class Layer { primary, f, g };

    struct Text {
        KeyCode code;
        Layer layer;
        std::string_view text;
    };

    ModelId model;
    FacePalette palette;
    // Before the texts every model shares: the first that matches wins.
    std::span<const Text> texts;
    // The HP-12C's f before a digit sets the decimals, but its digit keys have no gold label.
    std::optional<Layer> unprintedDigitLayer;

    static const ModelFace& of(ModelId model);
};

} // namespace quillet
