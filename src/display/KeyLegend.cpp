#include "display/KeyLegend.h"

#include "core/CalculatorModel.h"
#include "core/KeyCode.h"
#include "core/Keyboard.h"
#include "programs/KeyNames.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quillet {

namespace {

enum class Layer { primary, f, g };

struct FaceText {
    // Empty for every model.
    std::string_view model;
    int code;
    Layer layer;
    std::string_view text;
};

// What keys show that no program step names. The first entry that matches wins, so a model's
// own entries come before the shared ones.
constexpr std::array<FaceText, 8> faceOnlyTexts{{
    {"hp10c", KeyCode::g, Layer::primary, "P/R"},
    {"hp10c", KeyCode::g, Layer::f, "MEM"},
    {"hp10c", 32, Layer::f, "BST"},
    {"hp10c", KeyCode::rollDown, Layer::f, "CLEAR PRGM"},
    {"hp10c", KeyCode::back, Layer::f, "CLEAR PREFIX"},
    {{}, KeyCode::on, Layer::primary, "ON"},
    {{}, KeyCode::f, Layer::primary, "f"},
    {{}, KeyCode::g, Layer::primary, "g"},
}};

// Names a listing gives that the key itself does not carry: the HP-12C's f before a digit sets
// the decimals, but its digit keys have no gold label.
constexpr std::array<std::pair<std::string_view, Layer>, 1> unprintedDigitNames{{
    {"hp12c", Layer::f},
}};

struct ModelNames {
    std::string_view model;
    const KeyNames& (*names)();
};

constexpr std::array<ModelNames, 5> namesByModel{{
    {"hp10c", &KeyNames::hp10c},
    {"hp11c", &KeyNames::hp11c},
    {"hp12c", &KeyNames::hp12c},
    {"hp15c", &KeyNames::hp15c},
    {"hp16c", &KeyNames::hp16c},
}};

const KeyNames& namesOf(const CalculatorModel& model) {
    for (const auto& entry : namesByModel) {
        if (entry.model == model.id) {
            return entry.names();
        }
    }
    return KeyNames::hp11c();
}

// A model whose listings name the hexadecimal digits has them on the top row's first keys.
constexpr std::string_view hexDigits = "ABCDEF";

std::string listingCode(const KeyNames& names, int code) {
    if (const auto digit = Keyboard::digitValue(code)) {
        return std::to_string(*digit);
    }
    for (std::size_t i = 0; i < hexDigits.size(); ++i) {
        const std::string letter(1, hexDigits[i]);
        if (Keyboard::row1[i] == code && names.primary.contains(letter)) {
            return letter;
        }
    }
    return std::to_string(code);
}

std::optional<std::string_view> faceOnly(const CalculatorModel& model, int code, Layer layer) {
    for (const auto& entry : faceOnlyTexts) {
        if ((entry.model.empty() || entry.model == model.id) && entry.code == code &&
            entry.layer == layer) {
            return entry.text;
        }
    }
    return std::nullopt;
}

bool unprinted(const CalculatorModel& model, int code, Layer layer) {
    if (!Keyboard::digitValue(code)) {
        return false;
    }
    for (const auto& [id, unprintedLayer] : unprintedDigitNames) {
        if (id == model.id && unprintedLayer == layer) {
            return true;
        }
    }
    return false;
}

std::string textOf(const CalculatorModel& model, const KeyNames::Names& names,
                   const std::string& listed, int code, Layer layer) {
    if (unprinted(model, code, layer)) {
        return {};
    }
    if (const auto found = names.find(listed); found != names.end()) {
        return found->second;
    }
    return std::string(faceOnly(model, code, layer).value_or(std::string_view{}));
}

} // namespace

const KeyLegend* KeyLegend::find(const std::vector<KeyLegend>& legends, int code) {
    const auto found = std::ranges::find(legends, code, &KeyLegend::code);
    return found == legends.end() ? nullptr : &*found;
}

std::vector<KeyLegend> KeyLegend::of(const CalculatorModel& model) {
    const KeyNames& names = namesOf(model);
    std::vector<KeyLegend> legends;
    legends.reserve(Keyboard::allCodes.size());
    for (const int code : Keyboard::allCodes) {
        const std::string listed = listingCode(names, code);
        legends.push_back({
            .code = code,
            .primary = textOf(model, names.primary, listed, code, Layer::primary),
            .f = textOf(model, names.f, listed, code, Layer::f),
            .g = textOf(model, names.g, listed, code, Layer::g),
        });
    }
    return legends;
}

} // namespace quillet
