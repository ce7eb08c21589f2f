// A window of its own that shows the program in the current calculator as the step lines a
// library file writes (ProgramListingView), following the calculator's memory, the model and
// the language as they change.
#pragma once

#include "app/dialogs/ProgramListingView.h"
#include "core/calculator/Subscription.h"

#include <QDialog>
#include <vector>

class QListWidget;

namespace quillet {

class CalculatorSession;
class Localization;

class ProgramListingWindow : public QDialog {
    Q_OBJECT

public:
    // How long after a memory change the list is read again, so that a running program costs
    // one reading per interval rather than one per change.
    static constexpr int refreshDelayMs = 50;

    ProgramListingWindow(CalculatorSession& session, Localization& localization,
                         QWidget* parent = nullptr);

    const QListWidget& list() const { return view_->list(); }
    // Reads the calculator now instead of after the delay.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void follow();
    void scheduleRefresh();
    void applyTexts();

    CalculatorSession& session_;
    ProgramListingView* view_;
    bool stale_ = true;
    Subscription memory_;
    std::vector<Subscription> subscriptions_;
};

} // namespace quillet
