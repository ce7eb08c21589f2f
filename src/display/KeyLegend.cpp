/*
 * Builds the legend of each key from two sources: a name table looked up by the key's listing
 * code, then the texts of the model's face. of() walks the keyboard once and has textOf() settle
 * each of the three layers on its own; find() searches a finished list. No list is kept, so each
 * call to of() builds a new one.
 */
#include "display/KeyLegend.h"

#include "core/keys/KeyCode.h"
#include "core/keys/Keyboard.h"
#include "core/model/CalculatorModel.h"
#include "display/ModelFace.h"
#include "programs/KeyNames.h"
#include "programs/KeyNaming.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace quillet {

namespace {

using Layer = ModelFace::Layer;

// What every model's keys show that no program step names, after the model's own texts.
constexpr std::array<ModelFace::Text, 3> sharedTexts{{
    {KeyCode::on, Layer::primary, "ON"},
    {KeyCode::f, Layer::primary, "f"},
    {KeyCode::g, Layer::primary, "g"},
}};

std::optional<std::string_view> faceOnly(std::span<const ModelFace::Text> texts, KeyCode code,
                                         Layer layer) {
    for (const auto& entry : texts) {
        if (entry.code == code && entry.layer == layer) {
            return entry.text;
        }
    }
    return std::nullopt;
}

std::string textOf(const ModelFace& face, const KeyNames::Names& names, const std::string& listed,
                   KeyCode code, Layer layer) {
    // Comes before the name lookup, so a digit key stays blank on this layer even if the names
    // have an entry for it.
    if (face.unprintedDigitLayer == layer && Keyboard::digitValue(code)) {
        return {};
    }
    if (const auto found = names.find(listed); found != names.end()) {
        return found->second;
    }
    const auto text = faceOnly(face.texts, code, layer);
    // A face entry wins even when its text is empty; only a missing one falls through to the
    // shared texts, and a key in neither gets an empty string.
    return std::string(text ? *text : faceOnly(sharedTexts, code, layer).value_or(""));
}

} // namespace

const KeyLegend* KeyLegend::find(const std::vector<KeyLegend>& legends, KeyCode code) {
    const auto found = std::ranges::find(legends, code, &KeyLegend::code);
    // Points into the caller's vector, so it must not outlive it or a reallocation.
    return found == legends.end() ? nullptr : &*found;
}

std::vector<KeyLegend> KeyLegend::of(const CalculatorModel& model) {
    const ModelFace& face = ModelFace::of(model.modelId);
    const KeyNames& names = KeyNames::of(model.modelId);
    std::vector<KeyLegend> legends;
    legends.reserve(Keyboard::allCodes.size());
    for (const KeyCode code : Keyboard::allCodes) {
        const std::string listed = KeyNaming::listingCode(code, model.modelId);
        legends.push_back({
            .code = code,
            .primary = textOf(face, names.primary, listed, code, Layer::primary),
            .f = textOf(face, names.f, listed, code, Layer::f),
            .g = textOf(face, names.g, listed, code, Layer::g),
        });
    }
    return legends;
}

} // namespace quillet
