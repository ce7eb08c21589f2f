#include "app/dialogs/CompanionWindow.h"

#include "core/settings/Localization.h"
#include "host/CalculatorSession.h"

namespace quillet {

CompanionWindow::CompanionWindow(CalculatorSession& session, Localization& localization,
                                 QWidget* parent)
    : QDialog(parent), session_(session), localization_(localization) {}

void CompanionWindow::start() {
    subscriptions_.push_back(session_.modelChanges().subscribe([this] {
        followCalculator();
        applyTexts();
        calculatorChanged();
    }));
    // What the window reads is in the language too.
    subscriptions_.push_back(localization_.changes().subscribe([this] {
        applyTexts();
        refresh();
    }));
    followCalculator();
    applyTexts();
    refresh();
}

void CompanionWindow::refresh() {
    behind_ = false;
    readCalculator();
}

void CompanionWindow::calculatorChanged() {
    // Once behind, a read is due already, or the window is hidden and reads when shown.
    if (behind_) {
        return;
    }
    behind_ = true;
    if (isVisible()) {
        readSoon();
    }
}

void CompanionWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (behind_) {
        refresh();
    }
}

} // namespace quillet
