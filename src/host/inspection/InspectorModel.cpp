#include "host/inspection/InspectorModel.h"

#include "core/calculator/Calculator.h"

namespace quillet {

void InspectorModel::refresh(const Calculator& calculator) {
    shown_ = &calculator;
    sections_.clear();
}

} // namespace quillet
