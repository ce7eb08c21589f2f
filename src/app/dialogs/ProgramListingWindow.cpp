#include "app/dialogs/ProgramListingWindow.h"

#include "core/calculator/Calculator.h"
#include "core/settings/Localization.h"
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
    : QDialog(parent), session_(session), view_(new ProgramListingView(this)) {
    auto* column = new QVBoxLayout(this);
    column->addWidget(view_);
    resize(preferredWidth, preferredHeight);

    subscriptions_.push_back(session_.modelChanges().subscribe([this] {
        follow();
        applyTexts();
        scheduleRefresh();
    }));
    subscriptions_.push_back(localization.changes().subscribe([this] {
        applyTexts();
        refresh();
    }));
    follow();
    applyTexts();
    refresh();
}

void ProgramListingWindow::refresh() {
    stale_ = false;
    view_->read(session_.current());
}

void ProgramListingWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (stale_) {
        refresh();
    }
}

void ProgramListingWindow::follow() {
    memory_ = session_.current().memoryChanges().subscribe([this] { scheduleRefresh(); });
}

void ProgramListingWindow::scheduleRefresh() {
    // Hidden, the window only notes that it is behind and reads the memory when shown again.
    if (stale_) {
        return;
    }
    stale_ = true;
    if (isVisible()) {
        QTimer::singleShot(refreshDelayMs, this, [this] {
            if (stale_) {
                refresh();
            }
        });
    }
}

void ProgramListingWindow::applyTexts() {
    setWindowTitle(
        QString::fromStdString(Strings::programListingTitle(session_.current().model().name)));
    view_->applyTexts();
}

} // namespace quillet
