// Plays the current calculator from the computer keyboard: an application-wide event filter that
// takes the key events of the calculator window, as long as no menu modifier is held. While Tab
// has put the focus on a key or a window button, Space is that control's: it presses it. When
// the window loses the focus, every key it holds comes up: its release goes to another window.
#pragma once

#include "core/keys/KeyCode.h"

#include <QObject>
#include <functional>
#include <map>

class QKeyEvent;
class QWidget;

namespace quillet {

class AppSettings;
class Calculator;
struct CalculatorModel;
class CalculatorView;

class KeyboardMonitor : public QObject {
    Q_OBJECT

public:
    using Calculators = std::function<Calculator&(const CalculatorModel&)>;

    // Installs itself on the application; removed with the object.
    KeyboardMonitor(QWidget& window, CalculatorView& view, AppSettings& settings,
                    Calculators calculators);
    ~KeyboardMonitor() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isCalculatorWindow(QObject* watched) const;
    // Space with the focus on a control that Tab reaches.
    bool isForFocusedControl(const QKeyEvent& event) const;
    bool keyPressed(const QKeyEvent& event);
    bool keyReleased(const QKeyEvent& event);
    void releaseAll();

    QWidget& window_;
    CalculatorView& view_;
    AppSettings& settings_;
    Calculators calculators_;
    // Physical key -> the calculator key its press played, so a release finds it although Shift
    // changed in between.
    std::map<quint32, KeyCode> held_;
};

} // namespace quillet
