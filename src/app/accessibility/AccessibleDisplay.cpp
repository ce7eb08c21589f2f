/*
 * Offers the display to a screen reader in two ways, as the name of a label and through the text
 * interface, both fed by the same freshly built reading. Nothing is cached, so each request
 * reflects the display at that moment. The caret, selection and geometry calls are fixed answers,
 * there because the interface demands them.
 */
#include "app/accessibility/AccessibleDisplay.h"

#include "app/accessibility/CalculatorAccessibility.h"
#include "app/view/CalculatorView.h"
#include "core/text/Strings.h"
#include "display/LCDView.h"

#include <algorithm>

namespace quillet {

AccessibleDisplay::AccessibleDisplay(LCDView* display)
    : QAccessibleWidget(display, QAccessible::StaticText) {}

void* AccessibleDisplay::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface) {
        // The cast matters: the text interface is the second base, so its address differs from
        // that of this object, and a void* can no longer be adjusted.
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(t);
}

QString AccessibleDisplay::shown() const {
    const auto* display = static_cast<const LCDView*>(widget());
    // A display outside a calculator view has no steady reading to ask for, so its current content
    // and hint are read directly.
    if (const auto* view = qobject_cast<const CalculatorView*>(display->parentWidget())) {
        return view->accessibility().reading();
    }
    return CalculatorAccessibility::reading(display->display().content(), display->hint());
}

QString AccessibleDisplay::text(QAccessible::Text t) const {
    switch (t) {
    case QAccessible::Name:
        return shown();
    case QAccessible::Description:
        return QString::fromStdString(translated(Strings::display));
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::State AccessibleDisplay::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    // The view gives it the focus; nothing else can.
    state.focusable = true;
    return state;
}

QStringList AccessibleDisplay::actionNames() const {
    // Replaces the base class's list, which can offer to set the focus.
    return {};
}

QString AccessibleDisplay::text(int startOffset, int endOffset) const {
    const QString all = shown();
    // A negative or too large end means the end of the text. The end is settled first because
    // clamp needs an upper bound of at least 0. With 10 characters, (3, -1) gives the 7 from
    // offset 3, and (12, 5) gives an empty text.
    if (endOffset < 0 || endOffset > all.size()) {
        endOffset = static_cast<int>(all.size());
    }
    startOffset = std::clamp(startOffset, 0, endOffset);
    return all.mid(startOffset, endOffset - startOffset);
}

int AccessibleDisplay::characterCount() const {
    return static_cast<int>(shown().size());
}

void AccessibleDisplay::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

int AccessibleDisplay::selectionCount() const {
    return 0;
}

void AccessibleDisplay::addSelection(int, int) {}

void AccessibleDisplay::removeSelection(int) {}

void AccessibleDisplay::setSelection(int, int, int) {}

int AccessibleDisplay::cursorPosition() const {
    return 0;
}

void AccessibleDisplay::setCursorPosition(int) {}

QRect AccessibleDisplay::characterRect(int) const {
    return {};
}

int AccessibleDisplay::offsetAtPoint(const QPoint&) const {
    // No character has a known place, so no point hits one.
    return -1;
}

void AccessibleDisplay::scrollToSubstring(int, int) {}

QString AccessibleDisplay::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = offset;
    *endOffset = offset;
    // An empty run at the offset: there is no formatting to report.
    return {};
}

} // namespace quillet
