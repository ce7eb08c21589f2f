#include "host/inspection/ProgramLineTrace.h"

#include "core/model/CalculatorModel.h"
#include "programs/ProgramLibrary.h"

#include <cstddef>

namespace quillet {

namespace {

// The listing line's codes and names, and room for the longest names.
constexpr std::size_t stepWidth = 26;

} // namespace

std::string ProgramLineTrace::text() const {
    const auto& memory = *CalculatorModel::of(ModelId::hp10c).programMemory;
    std::string text = ProgramLibrary::stepLine(static_cast<std::size_t>(line), step, memory);
    if (text.size() < stepWidth) {
        text.resize(stepWidth, ' ');
    }
    return text + "  X: " + x;
}

} // namespace quillet
