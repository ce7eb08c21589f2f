/*
 * Asks in a blocking message box whether to clear a model's memory and returns true only when the
 * Clear button was clicked.
 */
#include "app/ClearMemoryAlert.h"

#include "core/CalculatorModel.h"
#include "core/Strings.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace quillet {

bool ClearMemoryAlert::confirm(const CalculatorModel& model) {
    QMessageBox alert(QMessageBox::Warning, QStringLiteral("Quillet"),
                      QString::fromStdString(Strings::clearMemoryQuestion(model.name)),
                      QMessageBox::NoButton, QApplication::activeWindow());
    alert.setInformativeText(QString::fromStdString(Strings::clearMemoryInfo()));
    QPushButton* clear =
        alert.addButton(QString::fromStdString(Strings::clear()), QMessageBox::AcceptRole);
    alert.addButton(QString::fromStdString(Strings::cancel()), QMessageBox::RejectRole);
    alert.setDefaultButton(clear);
    alert.exec();
    // Comparing with the button itself means that Escape or closing the box, which Qt maps to the
    // single reject button, returns false.
    return alert.clickedButton() == clear;
}

} // namespace quillet
