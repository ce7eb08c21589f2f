/*
 * Passes the clear-memory question for the model to WarningQuestion, with the currently active
 * window as parent, and returns its answer unchanged.
 */
#include "app/ClearMemoryAlert.h"

#include "app/WarningQuestion.h"
#include "core/CalculatorModel.h"
#include "core/Strings.h"

#include <QApplication>

namespace quillet {

bool ClearMemoryAlert::confirm(const CalculatorModel& model) {
    return WarningQuestion::ask(QApplication::activeWindow(),
                                Strings::clearMemoryQuestion(model.name),
                                Strings::clearMemoryInfo(), Strings::clear());
}

} // namespace quillet
