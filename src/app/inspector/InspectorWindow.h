// A window of its own beside the calculator that shows inside the current calculator: its
// registers and its memory (InspectorModel) as tables, and its program as the listing shows it.
// It follows the model and the language, reads the calculator again when its display or memory
// changes, at most once a display period and not at all while nothing changes, and pauses,
// steps and continues the calculator. While paused the calculator window's keys still go in.
#pragma once

#include "app/dialogs/CompanionWindow.h"
#include "app/inspector/DisplayRatePacer.h"
#include "core/calculator/Subscription.h"
#include "host/inspection/InspectorModel.h"

#include <vector>

class QAction;
class QLabel;
class QTabWidget;
class QToolButton;

namespace quillet {

class Calculator;
class CalculatorSession;
class InspectorTable;
class Localization;
class ProgramListingView;
class TimerService;

class InspectorWindow : public CompanionWindow {
    Q_OBJECT

public:
    enum Tab { registersTab, memoryTab, programTab };

    InspectorWindow(CalculatorSession& session, Localization& localization, TimerService& timers,
                    QWidget* parent = nullptr);

    const QTabWidget& tabs() const { return *tabs_; }
    const InspectorTable& table(InspectorSection::Tab tab) const;
    const ProgramListingView& listing() const { return *listing_; }
    QAction& pauseAction() const { return *pause_; }
    QAction& stepAction() const { return *step_; }
    QAction& continueAction() const { return *continue_; }
    // How often the window read the calculator: a check that changes are coalesced.
    int refreshCount() const { return refreshes_; }

    // Closing the window lets every paused calculator run on: nothing else would continue it.
    void done(int result) override;

protected:
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followCalculator() override;
    void applyTexts() override;
    void readCalculator() override;
    void readSoon() override { pacer_.request(); }
    void showPauseState();
    void fitFont();

    InspectorModel model_;
    QTabWidget* tabs_;
    InspectorTable* registers_;
    InspectorTable* memory_;
    ProgramListingView* listing_;
    QLabel* empty_;
    QAction* pause_;
    QAction* step_;
    QAction* continue_;
    std::vector<QToolButton*> buttons_;
    DisplayRatePacer pacer_;
    int refreshes_ = 0;
    std::vector<Subscription> calculator_;
};

} // namespace quillet
