// Copying the display to the clipboard and typing a number from it into the current
// calculator: the window's Copy and Paste shortcuts and the two context menu entries.
#pragma once

#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace quillet {

class AppSettings;
class Calculator;
class Localization;
struct CalculatorModel;

class ClipboardActions : public QObject {
    Q_OBJECT

public:
    using Calculators = std::function<Calculator&(const CalculatorModel&)>;

    // Adds the two shortcuts to the window, where they work whichever of its widgets has focus.
    // A pasted number is read as localization's language writes it.
    ClipboardActions(QWidget& window, AppSettings& settings, Localization& localization,
                     Calculators calculators);

    // The calculator's copiedText(): the display's number, or its text when it shows none; X in
    // full on the HP-10C. Beeps, leaving the clipboard as it was, when the calculator is
    // unavailable or its display blank.
    void copyDisplay() const;
    // Enters the clipboard's number as a new number where the calculator can tell (see
    // Calculator::enterNumber); beeps and types nothing when the clipboard holds no number the
    // current model can take or the calculator cannot take it now.
    void pasteNumber() const;

    // For the context menu: a separator and the two entries, enabled for an available
    // calculator.
    void addItems(QMenu& menu) const;

private:
    Calculator& current() const;

    AppSettings& settings_;
    Localization& localization_;
    Calculators calculators_;
};

} // namespace quillet
