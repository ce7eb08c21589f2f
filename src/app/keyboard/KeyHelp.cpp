/*
 * Builds a key's tooltip from the model's legends and the key map: the cap first, then the f and g
 * functions, then the computer keys. A key without a legend gets an empty text, even if computer
 * keys play it.
 */
#include "app/keyboard/KeyHelp.h"

#include "app/keyboard/KeyMap.h"
#include "core/keys/KeyCode.h"
#include "core/model/CalculatorModel.h"
#include "core/text/Strings.h"
#include "display/KeyLegend.h"

#include <vector>

namespace quillet {

namespace {

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string result;
    for (const auto& part : parts) {
        // No separator before the first part; an empty list gives an empty string.
        if (!result.empty()) {
            result += separator;
        }
        result += part;
    }
    return result;
}

} // namespace

std::string KeyHelp::tooltip(KeyCode code, const CalculatorModel& model) {
    const std::vector<KeyLegend> legends = KeyLegend::of(model);
    const KeyLegend* legend = KeyLegend::find(legends, code);
    if (legend == nullptr) {
        return {};
    }
    std::vector<std::string> lines{legend->primary};
    // The prefixes are named as their own caps name them.
    const auto addFunction = [&](KeyCode prefix, const std::string& function) {
        // The prefix is looked up in the same model's legends, so a model without that prefix key
        // gets no line for it, even where a function is printed.
        const KeyLegend* prefixLegend = KeyLegend::find(legends, prefix);
        if (!function.empty() && prefixLegend != nullptr) {
            lines.push_back(Strings::keyFunction(prefixLegend->primary, function));
        }
    };
    addFunction(KeyCode::f, legend->f);
    addFunction(KeyCode::g, legend->g);
    if (const auto keys = KeyMap::namesFor(code, model); !keys.empty()) {
        lines.push_back(Strings::playedBy(joined(keys, ", ")));
    }
    return joined(lines, "\n");
}

} // namespace quillet
