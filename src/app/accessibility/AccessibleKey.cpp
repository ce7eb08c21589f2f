/*
 * Finds out which key code its widget stands for by searching the parent view, and builds
 * everything else on that code: the spoken name, the description and the press action. A key
 * without a view or a code falls back to the plain widget's texts and offers no action. The press
 * goes through the view's pressKey, not through simulated mouse events.
 */
#include "app/accessibility/AccessibleKey.h"

#include "app/keyboard/KeyHelp.h"
#include "app/view/CalculatorView.h"
#include "app/view/PhotoKey.h"
#include "core/model/CalculatorModel.h"
#include "core/text/Strings.h"
#include "display/KeyLegend.h"

#include <QStringList>
#include <string>
#include <vector>

namespace quillet {

namespace {

// The key's explanation without its first line, the cap that names the key: "f: FIX,
// Keyboard: 7".
std::string description(KeyCode code, const CalculatorModel& model) {
    std::string help = KeyHelp::tooltip(code, model);
    const auto firstBreak = help.find('\n');
    // A single line is only the cap, which leaves nothing to add.
    if (firstBreak == std::string::npos) {
        return {};
    }
    help.erase(0, firstBreak + 1);
    // The search can resume at the same place, because the text put there holds no line break.
    for (auto at = help.find('\n'); at != std::string::npos; at = help.find('\n', at)) {
        help.replace(at, 1, ", ");
    }
    return help;
}

} // namespace

AccessibleKey::AccessibleKey(PhotoKey* key) : QAccessibleWidget(key, QAccessible::Button) {}

PhotoKey* AccessibleKey::key() const {
    return static_cast<PhotoKey*>(widget());
}

CalculatorView* AccessibleKey::view() const {
    return qobject_cast<CalculatorView*>(key()->parentWidget());
}

std::optional<KeyCode> AccessibleKey::code() const {
    const CalculatorView* owner = view();
    if (owner == nullptr) {
        return std::nullopt;
    }
    // The view maps codes to widgets, so the reverse takes a walk over all its keys until the
    // widget matches.
    for (const auto& [code, key] : owner->keys()) {
        if (key == this->key()) {
            return code;
        }
    }
    return std::nullopt;
}

QString AccessibleKey::text(QAccessible::Text t) const {
    const auto code = this->code();
    // A code is found only through a view, so past this test view() is not null.
    if (!code || (t != QAccessible::Name && t != QAccessible::Description)) {
        return QAccessibleWidget::text(t);
    }
    const CalculatorModel& model = view()->model();
    const auto legends = KeyLegend::of(model);
    const KeyLegend* legend = KeyLegend::find(legends, *code);
    const std::string printed = legend != nullptr ? legend->primary : std::string();
    const std::string spoken = Strings::spokenKey(printed);
    std::string text;
    if (t == QAccessible::Name) {
        text = spoken;
    } else {
        text = description(*code, model);
        // Where the name is said in words, the cap's legend comes first.
        if (spoken != printed) {
            // For √x, said as "square root of x", the description becomes "√x, " and the
            // explanation, or just "√x" if there is none. A cap said as it is printed is not
            // repeated.
            text = text.empty() ? printed : printed + ", " + text;
        }
    }
    // A key with no legend or no explanation gets the widget's own text instead of an empty one.
    return text.empty() ? QAccessibleWidget::text(t) : QString::fromStdString(text);
}

QAccessible::State AccessibleKey::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // A highlighted key counts as pressed too, even when the widget itself is not held down.
    state.pressed = key()->isPressed() || key()->isHighlighted();
    return state;
}

QStringList AccessibleKey::actionNames() const {
    return code() ? QStringList{pressAction()} : QStringList{};
}

void AccessibleKey::doAction(const QString& actionName) {
    if (actionName != pressAction()) {
        // Other actions, such as setting the focus, stay with the base class.
        QAccessibleWidget::doAction(actionName);
        return;
    }
    if (const auto code = this->code()) {
        // The code is looked up again at the time of the press; without one nothing happens.
        view()->pressKey(*code);
    }
}

} // namespace quillet
