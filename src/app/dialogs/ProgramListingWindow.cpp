/*
 * Fills in the hooks that tie a ProgramListingView to the session's current calculator:
 * subscribing to its memory changes, reading it into the view after a short delay, and setting the
 * window's title and texts.
 */
#include "app/dialogs/ProgramListingWindow.h"

#include "core/calculator/Calculator.h"
#include "core/text/Strings.h"
#include "host/CalculatorSession.h"

#include <QTimer>
#include <QVBoxLayout>

namespace quillet {

namespace {

constexpr int preferredWidth = 320;
constexpr int preferredHeight = 480;

} // namespace

ProgramListingWindow::ProgramListingWindow(CalculatorSession& session, Localization& localization,
                                           QWidget* parent)
    : CompanionWindow(session, localization, parent), view_(new ProgramListingView(this)) {
    auto* column = new QVBoxLayout(this);
    column->addWidget(view_);
    resize(preferredWidth, preferredHeight);
    // view_ exists by now, which readCalculator() and applyTexts() need.
    start();
}

void ProgramListingWindow::readCalculator() {
    view_->read(session().current());
}

void ProgramListingWindow::followCalculator() {
    memory_ = session().current().memoryChanges().subscribe([this] { calculatorChanged(); });
}

void ProgramListingWindow::readSoon() {
    // isBehind() is asked when the delay is over, so the need for a refresh is judged at that
    // time. With this window as the timer's context, a window destroyed meanwhile gets no call.
    QTimer::singleShot(refreshDelayMs, this, [this] {
        if (isBehind()) {
            refresh();
        }
    });
}

void ProgramListingWindow::applyTexts() {
    setWindowTitle(
        QString::fromStdString(Strings::programListingTitle(session().current().model().name)));
    view_->applyTexts();
}

} // namespace quillet
