// A window of its own that shows the program in the current calculator as the step lines a
// library file writes (ProgramListingView), following the calculator's memory, the model and
// the language as they change.
#pragma once

#include "app/dialogs/CompanionWindow.h"
#include "app/dialogs/ProgramListingView.h"
#include "core/calculator/Subscription.h"

class QListWidget;

namespace quillet {

class ProgramListingWindow : public CompanionWindow {
    Q_OBJECT

public:
    // How long after a memory change the list is read again, so that a running program costs
    // one reading per interval rather than one per change.
    static constexpr int refreshDelayMs = 50;

    ProgramListingWindow(CalculatorSession& session, Localization& localization,
                         QWidget* parent = nullptr);

    const QListWidget& list() const { return view_->list(); }

private:
    void followCalculator() override;
    void applyTexts() override;
    void readCalculator() override;
    void readSoon() override;

    ProgramListingView* view_;
    Subscription memory_;
};

} // namespace quillet
