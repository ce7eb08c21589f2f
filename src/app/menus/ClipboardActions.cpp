/*
 * Moves text between the clipboard and the current calculator, with a beep as the answer to
 * whatever cannot be done. The window's shortcuts and the context menu's items lead to the same
 * two methods. Each of them asks current() for the calculator when it runs, so a change of model
 * needs no notification here.
 */
#include "app/menus/ClipboardActions.h"

#include "core/calculator/Calculator.h"
#include "core/calculator/NumberEntry.h"
#include "core/model/CalculatorModel.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Localization.h"
#include "core/text/Strings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>
#include <string>
#include <utility>

namespace quillet {

namespace {

// The shortcut only works once the action has been added to a widget. The window owns the action.
QAction* addShortcut(QWidget& window, QKeySequence::StandardKey key) {
    auto* action = new QAction(&window);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
    return action;
}

} // namespace

ClipboardActions::ClipboardActions(QWidget& window, AppSettings& settings,
                                   Localization& localization, Calculators calculators)
    : settings_(settings), localization_(localization), calculators_(std::move(calculators)) {
    connect(addShortcut(window, QKeySequence::Copy), &QAction::triggered, this,
            &ClipboardActions::copyDisplay);
    connect(addShortcut(window, QKeySequence::Paste), &QAction::triggered, this,
            &ClipboardActions::pasteNumber);
}

Calculator& ClipboardActions::current() const {
    return calculators_(settings_.model());
}

void ClipboardActions::copyDisplay() const {
    const Calculator& calculator = current();
    // An unavailable calculator is treated like a blank display, so the one test below covers
    // both.
    const std::string text = calculator.isAvailable() ? calculator.copiedText() : std::string();
    if (text.empty()) {
        QApplication::beep();
        return;
    }
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void ClipboardActions::pasteNumber() const {
    Calculator& calculator = current();
    // Qt trims every kind of blank, also those beyond ASCII.
    const std::string text = QGuiApplication::clipboard()->text().trimmed().toStdString();
    // "1,234" is read as the user's language writes it.
    const auto loneComma = localization_.isGerman() ? NumberEntry::LoneComma::decimal
                                                    : NumberEntry::LoneComma::thousands;
    // With "1,234" the result stands for 1.234 in German and for 1234 otherwise.
    const auto keys = NumberEntry::keys(text, calculator.model(), loneComma);
    // The order matters: enterNumber() is reached only with an available calculator and with keys
    // to type, and its own refusal beeps as well.
    if (!calculator.isAvailable() || !keys || !calculator.enterNumber(*keys)) {
        QApplication::beep();
    }
}

// The enabled state is that of the moment the menu is filled; copyDisplay() and pasteNumber()
// check availability again when chosen.
void ClipboardActions::addItems(QMenu& menu) const {
    const bool available = current().isAvailable();
    menu.addSeparator();
    const auto addItem = [&](const std::string& title, QKeySequence::StandardKey key,
                             void (ClipboardActions::*action)() const) {
        QAction* item = menu.addAction(QString::fromStdString(title));
        item->setEnabled(available);
        // Shown as the hint; the window's own shortcut does the work.
        item->setShortcut(key);
        // Window context here would give the same keys to two actions of one window, which Qt
        // treats as ambiguous and then triggers neither.
        item->setShortcutContext(Qt::WidgetShortcut);
        connect(item, &QAction::triggered, this, action);
    };
    addItem(translated(Strings::copyDisplay), QKeySequence::Copy, &ClipboardActions::copyDisplay);
    addItem(translated(Strings::pasteNumber), QKeySequence::Paste, &ClipboardActions::pasteNumber);
}

} // namespace quillet
