/*
 * Puts the model's name into the question and passes it on with an explanation and the label of
 * the confirming button; the answer comes back unchanged.
 */
#include "app/dialogs/ClearMemoryAlert.h"

#include "app/dialogs/WarningQuestion.h"
#include "core/model/CalculatorModel.h"
#include "core/text/Strings.h"

#include <QApplication>

namespace quillet {

bool ClearMemoryAlert::confirm(const CalculatorModel& model) {
    return WarningQuestion::ask(QApplication::activeWindow(),
                                Strings::clearMemoryQuestion(model.name),
                                translated(Strings::clearMemoryInfo), translated(Strings::clear));
}

} // namespace quillet
