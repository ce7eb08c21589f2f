/*
 * Filters the application's events and turns key presses and releases into queued key-downs and
 * key-ups of the current calculator. Two records work together: held_ remembers which calculator
 * key each physical key played, and the view's set of keyboard keys decides whether a release
 * still has to be reported. Returning true from the filter keeps an event from its receiver; false
 * lets it go on as usual.
 */
#include "app/keyboard/KeyboardMonitor.h"

#include "app/keyboard/KeyMap.h"
#include "app/view/CalculatorView.h"
#include "core/calculator/Calculator.h"
#include "core/settings/AppSettings.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <cstddef>
#include <optional>
#include <utility>

namespace quillet {

namespace {

// Shift is not among them, as KeyMap needs it to tell capitals from small letters.
constexpr Qt::KeyboardModifiers menuModifiers =
    Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Events made without a scan code still tell their keys apart by Qt's key.
quint32 physicalKey(const QKeyEvent& event) {
    // The top bit keeps the two kinds of number apart in held_: Qt's key 0x41 is stored as
    // 0x80000041, while a scan code of 0x41 stays as it is.
    return event.nativeScanCode() != 0 ? event.nativeScanCode()
                                       : static_cast<quint32>(event.key()) | 0x8000'0000U;
}

} // namespace

KeyboardMonitor::KeyboardMonitor(QWidget& window, CalculatorView& view, AppSettings& settings,
                                 Calculators calculators)
    : window_(window), view_(view), settings_(settings), calculators_(std::move(calculators)) {
    QCoreApplication::instance()->installEventFilter(this);
}

KeyboardMonitor::~KeyboardMonitor() {
    // The application object may already be gone when this one is destroyed.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeEventFilter(this);
    }
}

bool KeyboardMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate && watched == &window_) {
        releaseAll();
        return false;
    }
    const bool press = event->type() == QEvent::KeyPress;
    if ((!press && event->type() != QEvent::KeyRelease) || !isCalculatorWindow(watched)) {
        return false;
    }
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (key.modifiers() & menuModifiers) {
        return false;
    }
    return press ? keyPressed(key) : keyReleased(key);
}

bool KeyboardMonitor::isCalculatorWindow(QObject* watched) const {
    // Key events reach the native window before the focused widget, so both kinds of receiver are
    // recognised. A dialog is its own top-level window, so its keys are left alone even if the
    // calculator window is its parent.
    if (watched->isWidgetType()) {
        return static_cast<QWidget*>(watched)->window() == &window_;
    }
    return watched->isWindowType() && watched == window_.windowHandle();
}

bool KeyboardMonitor::isForFocusedControl(const QKeyEvent& event) const {
    if (event.key() != Qt::Key_Space) {
        return false;
    }
    const QWidget* focus = window_.focusWidget();
    return focus != nullptr && (focus->focusPolicy() & Qt::TabFocus) != 0;
}

bool KeyboardMonitor::keyPressed(const QKeyEvent& event) {
    if (isForFocusedControl(event)) {
        return false;
    }
    const auto code = KeyMap::code(event, settings_.model());
    if (!code) {
        return false;
    }
    // Repeats are taken, so that no control reacts to them, but only the first press plays.
    if (event.isAutoRepeat()) {
        return true;
    }
    held_[physicalKey(event)] = *code;
    auto keys = view_.keyboardKeys();
    keys.insert(*code);
    view_.setKeyboardKeys(keys);
    Calculator& calculator = calculators_(settings_.model());
    view_.keyPlaying(calculator);
    calculator.queueKeyDown(*code);
    return true;
}

bool KeyboardMonitor::keyReleased(const QKeyEvent& event) {
    std::optional<KeyCode> code;
    if (const auto found = held_.find(physicalKey(event)); found != held_.end()) {
        code = found->second;
        // The release half of a repeat pair keeps the entry, because the key is still down and its
        // real release has yet to come.
        if (!event.isAutoRepeat()) {
            held_.erase(found);
        }
    } else if (isForFocusedControl(event)) {
        return false;
    } else {
        // No press is on record, for instance after releaseAll, so the event itself has to tell
        // the key.
        code = KeyMap::code(event, settings_.model());
    }
    if (!code) {
        return false;
    }
    // The window system repeats a held key as release and press pairs.
    if (event.isAutoRepeat()) {
        return true;
    }
    // A key-up is queued only if the view still holds the key. After releaseAll it does not, and a
    // late release is taken without a second key-up.
    if (auto keys = view_.keyboardKeys(); keys.erase(*code) > 0) {
        view_.setKeyboardKeys(keys);
        calculators_(settings_.model()).queueKeyUp();
    }
    return true;
}

void KeyboardMonitor::releaseAll() {
    held_.clear();
    // Counted before the set is emptied, as the number of key-ups depends on it.
    const std::size_t held = view_.keyboardKeys().size();
    if (held == 0) {
        return;
    }
    view_.setKeyboardKeys({});
    // One release for each key the calculator was told of, as their own releases would.
    Calculator& calculator = calculators_(settings_.model());
    for (std::size_t i = 0; i < held; ++i) {
        calculator.queueKeyUp();
    }
}

} // namespace quillet
