/*
 * Fills the inspector's tabs from the current calculator and pauses, steps and continues it.
 * Subscriptions made in followCalculator report changes, the pacer's callback calls refresh(), and
 * readCalculator takes one reading of the calculator for both tables and the listing. Three
 * actions carry the window's commands; showPauseState enables them from the calculator's own
 * state, which is not copied here, so it has to run after whatever may change that state.
 */
#include "app/inspector/InspectorWindow.h"

#include "app/dialogs/ProgramListingView.h"
#include "app/inspector/InspectorTable.h"
#include "core/calculator/Calculator.h"
#include "core/settings/Localization.h"
#include "core/text/Strings.h"
#include "host/CalculatorSession.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace quillet {

namespace {

QString text(const std::string& string) {
    return QString::fromStdString(string);
}

constexpr int preferredWidth = 520;
constexpr int preferredHeight = 560;
// The buttons' and tabs' text grows with the window up to this factor, never below its size.
constexpr qreal largestScale = 2.5;

// Keys of the window's own, which the calculator window does not take; F10 there opens the
// context menu, here, as in debuggers, it steps.
const QKeySequence pauseKey(Qt::Key_F6);
const QKeySequence stepKey(Qt::Key_F10);
const QKeySequence continueKey(Qt::Key_F5);

std::string keyName(const QKeySequence& key) {
    return key.toString(QKeySequence::NativeText).toStdString();
}

} // namespace

InspectorWindow::InspectorWindow(CalculatorSession& session, Localization& localization,
                                 TimerService& timers, QWidget* parent)
    : CompanionWindow(session, localization, parent), tabs_(new QTabWidget(this)),
      registers_(new InspectorTable(this)), memory_(new InspectorTable(this)),
      listing_(new ProgramListingView(this, InspectorTable::fittedColumns)),
      empty_(new QLabel(this)), pause_(new QAction(this)), step_(new QAction(this)),
      continue_(new QAction(this)), pacer_(timers, [this] { refresh(); }) {
    // Added in the order of the Tab enum, because applyTexts sets the titles by those indices. The
    // titles stay empty until then.
    tabs_->addTab(registers_, QString());
    tabs_->addTab(memory_, QString());
    tabs_->addTab(listing_, QString());
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    for (const auto& [action, key] : {std::pair{pause_, pauseKey}, std::pair{step_, stepKey},
                                      std::pair{continue_, continueKey}}) {
        // The action belongs to the window as well as to its button, so the key works wherever the
        // focus is inside this window. The button takes text, tip and enabled state from the
        // action, which is why later code sets them on the action alone.
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        buttons->addWidget(button);
        buttons_.push_back(button);
    }
    buttons->addStretch();
    connect(pause_, &QAction::triggered, this, [this] {
        // Written with this-> because the constructor's parameter of the same name hides the
        // method, and the lambda does not capture that parameter.
        this->session().current().setPaused(true);
        showPauseState();
    });
    connect(step_, &QAction::triggered, this, [this] {
        // A step asks for the refresh itself and does not go through the pacer.
        this->session().current().step();
        refresh();
    });
    connect(continue_, &QAction::triggered, this, [this] {
        this->session().current().setPaused(false);
        showPauseState();
    });

    auto* column = new QVBoxLayout(this);
    column->addLayout(buttons);
    // Both get the stretch, but readCalculator shows exactly one of them, so that one takes all
    // the room below the buttons.
    column->addWidget(tabs_, 1);
    column->addWidget(empty_, 1);
    resize(preferredWidth, preferredHeight);
    // Last, once the widgets and actions exist that the overrides use. A virtual call from the
    // base class's constructor would not reach those overrides.
    start();
}

// Every tab value but registers gives the memory table, the same split readCalculator makes.
const InspectorTable& InspectorWindow::table(InspectorSection::Tab tab) const {
    return tab == InspectorSection::Tab::registers ? *registers_ : *memory_;
}

void InspectorWindow::followCalculator() {
    Calculator& calculator = session().current();
    // The subscriptions to the previous calculator go first, so the list holds just the two of the
    // current one.
    calculator_.clear();
    calculator_.push_back(calculator.changes().subscribe([this] { calculatorChanged(); }));
    calculator_.push_back(calculator.memoryChanges().subscribe([this] { calculatorChanged(); }));
    showPauseState();
}

void InspectorWindow::readCalculator() {
    // This reading covers whatever a pending request was for, so the request is dropped.
    pacer_.cancel();
    ++refreshes_;
    Calculator& calculator = session().current();
    model_.refresh(calculator);
    std::vector<InspectorSection> registers;
    std::vector<InspectorSection> memory;
    // Within each table the sections keep the model's order.
    for (const InspectorSection& section : model_.sections()) {
        (section.tab == InspectorSection::Tab::registers ? registers : memory).push_back(section);
    }
    registers_->showSections(registers);
    memory_->showSections(memory);
    listing_->read(calculator);
    // Both conditions must hold: an available calculator without sections still shows its tabs,
    // for its listing.
    const bool nothing = model_.sections().empty() && !calculator.isAvailable();
    tabs_->setVisible(!nothing);
    empty_->setVisible(nothing);
    showPauseState();
}

void InspectorWindow::showPauseState() {
    const Calculator& calculator = session().current();
    const bool paused = calculator.isPaused();
    // An unavailable calculator that is not paused has all three actions off; a paused one can be
    // stepped and continued whether available or not.
    pause_->setEnabled(!paused && calculator.isAvailable());
    step_->setEnabled(paused);
    continue_->setEnabled(paused);
}

void InspectorWindow::applyTexts() {
    // The title names the model, so it goes stale with a change of model as well as of language.
    setWindowTitle(text(Strings::inspectorTitle(session().current().model().name)));
    tabs_->setTabText(registersTab, text(translated(Strings::registersTab)));
    tabs_->setTabText(memoryTab, text(translated(Strings::memoryTab)));
    tabs_->setTabText(programTab, text(translated(Strings::programTab)));
    pause_->setText(text(translated(Strings::pauseCalculator)));
    step_->setText(text(translated(Strings::stepCalculator)));
    continue_->setText(text(translated(Strings::continueCalculator)));
    pause_->setToolTip(text(Strings::pauseTip(keyName(pauseKey))));
    step_->setToolTip(text(Strings::stepTip(keyName(stepKey))));
    continue_->setToolTip(text(Strings::continueTip(keyName(continueKey))));
    registers_->applyTexts();
    memory_->applyTexts();
    listing_->applyTexts();
    empty_->setText(text(translated(Strings::nothingToInspect)));
}

void InspectorWindow::done(int result) {
    // Goes through the whole bank, since a calculator paused here stays paused when another model
    // becomes the current one.
    for (const auto& [id, calculator] : session().bank().calculators()) {
        if (calculator->isPaused()) {
            calculator->setPaused(false);
        }
    }
    showPauseState();
    CompanionWindow::done(result);
}

void InspectorWindow::hideEvent(QHideEvent* event) {
    CompanionWindow::hideEvent(event);
    // Behind still, it reads the calculator when shown again.
    pacer_.cancel();
}

void InspectorWindow::resizeEvent(QResizeEvent* event) {
    CompanionWindow::resizeEvent(event);
    fitFont();
}

void InspectorWindow::fitFont() {
    // The tables and the listing fit their own font to their width; the buttons and tabs grow
    // with the window's width alike.
    const qreal scale = std::clamp(qreal(width()) / preferredWidth, qreal(1), largestScale);
    // Starts from the dialog's own font, which is not changed here, so repeated resizing does not
    // multiply the scales. At a width of 780 the scale is 780 / 520 = 1.5; at 400 it stays 1, and
    // at 1400 it stops at 2.5.
    QFont font = QDialog::font();
    font.setPointSizeF(QDialog::font().pointSizeF() * scale);
    for (QToolButton* button : buttons_) {
        button->setFont(font);
    }
    tabs_->tabBar()->setFont(font);
}

} // namespace quillet
