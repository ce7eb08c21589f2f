// A window of its own beside the calculator that shows something of the session's current
// calculator. It follows the model and the interface language; told that the calculator
// changed, it reads it again when the derived window says (readSoon), and only while shown:
// hidden, it notes that it is behind and catches up when shown again.
#pragma once

#include "core/calculator/Subscription.h"

#include <QDialog>
#include <vector>

namespace quillet {

class CalculatorSession;
class Localization;

class CompanionWindow : public QDialog {
    Q_OBJECT

public:
    // Reads the calculator now instead of when due.
    void refresh();

protected:
    CompanionWindow(CalculatorSession& session, Localization& localization, QWidget* parent);
    // Subscribes to the model and the language, then follows, names and reads the current
    // calculator; for the derived constructor once its widgets stand.
    void start();

    CalculatorSession& session() const { return session_; }
    // What the calculator's own notifications call.
    void calculatorChanged();
    bool isBehind() const { return behind_; }

    // Subscribes to the current calculator's notifications, after a model change too.
    virtual void followCalculator() = 0;
    virtual void applyTexts() = 0;
    virtual void readCalculator() = 0;
    // Arranges a refresh() while the window is shown and behind.
    virtual void readSoon() = 0;

    void showEvent(QShowEvent* event) override;

private:
    CalculatorSession& session_;
    Localization& localization_;
    bool behind_ = true;
    std::vector<Subscription> subscriptions_;
};

} // namespace quillet
