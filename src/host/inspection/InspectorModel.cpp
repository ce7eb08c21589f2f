#include "host/inspection/InspectorModel.h"

#include "core/calculator/Calculator.h"
#include "core/settings/Localization.h"
#include "host/HP10CCalculator.h"
#include "host/MicrocodeCalculator.h"
#include "host/inspection/EngineInspection.h"
#include "host/inspection/ProcessorInspection.h"

namespace quillet {

namespace {

std::vector<InspectorSection> read(const Calculator& calculator) {
    if (const auto* hp10c = dynamic_cast<const HP10CCalculator*>(&calculator)) {
        return EngineInspection::sections(hp10c->engine());
    }
    if (const auto* microcode = dynamic_cast<const MicrocodeCalculator*>(&calculator)) {
        if (const Nut* nut = microcode->nut()) {
            return ProcessorInspection::sections(*nut, calculator.model().programMemory);
        }
    }
    return {};
}

// The rows stand in the same places from one refresh of a calculator to the next, so a row is
// the one at the same place; a value is new when it or its decimal reading differs.
void markChanges(std::vector<InspectorSection>& now, const std::vector<InspectorSection>& before) {
    for (std::size_t s = 0; s < now.size() && s < before.size(); ++s) {
        auto& rows = now[s].rows;
        const auto& old = before[s].rows;
        for (std::size_t r = 0; r < rows.size() && r < old.size(); ++r) {
            rows[r].changed = rows[r].value != old[r].value || rows[r].decimal != old[r].decimal;
        }
    }
}

} // namespace

void InspectorModel::refresh(const Calculator& calculator) {
    auto sections = read(calculator);
    // Words change with the language, which is no change of the calculator.
    const bool german = Localization::shared().isGerman();
    if (shown_ == &calculator && german == german_) {
        markChanges(sections, sections_);
    }
    shown_ = &calculator;
    german_ = german;
    sections_ = std::move(sections);
}

} // namespace quillet
