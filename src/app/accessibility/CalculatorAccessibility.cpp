/*
 * Turns what the display shows into a steady reading and sends accessibility events when that
 * reading changes. Content with characters becomes steady at once, while blank content waits in
 * held_ until the timer runs out. Both paths end in announce(), which compares the reading with
 * announced_ and sends events only on a difference. Every event leaves through send(), so
 * replacing the sink redirects them all.
 */
#include "app/accessibility/CalculatorAccessibility.h"

#include "app/accessibility/AnnouncementBar.h"
#include "app/view/CalculatorView.h"
#include "app/view/PhotoKey.h"
#include "app/window/WindowButton.h"
#include "core/lcd/SpokenDisplay.h"
#include "core/settings/Localization.h"
#include "core/text/Strings.h"
#include "display/LCDView.h"

#include <QAccessible>
#include <QWidget>
#include <utility>

namespace quillet {

namespace {

void toBridge(QAccessibleEvent& event) {
    QAccessible::updateAccessibility(&event);
}

// Lines read as sentences: a line that does not end one gets a full stop.
QString asSentences(const QString& text) {
    QString sentences;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Only the joints between lines are punctuated: "Ready\nPress a key" becomes "Ready. Press
        // a key", and the last line keeps its own ending.
        if (!sentences.isEmpty()) {
            sentences += sentences.back().isPunct() ? QLatin1String(" ") : QLatin1String(". ");
        }
        sentences += line;
    }
    return sentences;
}

} // namespace

CalculatorAccessibility::CalculatorAccessibility(CalculatorView& view, LCDView& display,
                                                 Localization& localization)
    : QObject(&view), view_(view), display_(display), announcements_(new AnnouncementBar(&view)),
      sink_(toBridge) {
    blankHold_.setSingleShot(true);
    blankHold_.setInterval(blankHoldMilliseconds);
    connect(&blankHold_, &QTimer::timeout, this, [this] { becomeSteady(held_); });
    languageChanges_ = localization.changes().subscribe([this] { languageDidChange(); });
}

QString CalculatorAccessibility::reading(const LCDContent& content, const QString& hint) {
    // A hint is read only in place of characters; without one, even a blank display goes through
    // SpokenDisplay.
    if (SpokenDisplay::showsNoCharacter(content) && !hint.isEmpty()) {
        return asSentences(hint);
    }
    return QString::fromStdString(SpokenDisplay::of(content));
}

QString CalculatorAccessibility::reading() const {
    return reading(steady_, display_.hint());
}

void CalculatorAccessibility::showDisplay(const LCDContent& shown) {
    if (SpokenDisplay::showsNoCharacter(shown)) {
        held_ = shown;
        // A running hold is not restarted: with blanks at 0 and 300 ms, the second replaces held_,
        // yet it still becomes steady at 500 ms.
        if (!blankHold_.isActive()) {
            blankHold_.start();
        }
        return;
    }
    blankHold_.stop();
    becomeSteady(shown);
}

void CalculatorAccessibility::becomeSteady(const LCDContent& content) {
    steady_ = content;
    announce();
}

void CalculatorAccessibility::announce() {
    const QString now = reading();
    // After a short blink the same content arrives again, and this comparison is what keeps it
    // silent.
    if (now == announced_) {
        return;
    }
    // The exchange gives the event the old reading as the text removed and records the new one, so
    // the next comparison is with what listeners were last told.
    QAccessibleTextUpdateEvent text(&display_, 0, std::exchange(announced_, now), now);
    send(text);
    QAccessibleEvent name(&display_, QAccessible::NameChanged);
    send(name);
    // Silence would not tell that the display went dark.
    say(now.isEmpty() ? QString::fromStdString(translated(Strings::blankDisplay)) : now);
}

void CalculatorAccessibility::say(const QString& text) {
    // The name has to be in place before the event goes out, since a listener may ask for it as
    // soon as the notification appears.
    announcements_->setText(asSentences(text));
    QAccessibleEvent shown(&announcements_->notification(), QAccessible::ObjectShow);
    send(shown);
}

void CalculatorAccessibility::modelDidChange() {
    for (const auto& [code, key] : view_.keys()) {
        QAccessibleEvent name(key, QAccessible::NameChanged);
        send(name);
        QAccessibleEvent description(key, QAccessible::DescriptionChanged);
        send(description);
    }
    // QWidget::window() returns the view itself when the view has no window around it; no window
    // description is reported then.
    if (QWidget* window = view_.window(); window != &view_) {
        QAccessibleEvent description(window, QAccessible::DescriptionChanged);
        send(description);
    }
}

void CalculatorAccessibility::languageDidChange() {
    // The annunciators' words, the hint and the window buttons' names are in the language of
    // the moment.
    announce();
    for (WindowButton* button : view_.window()->findChildren<WindowButton*>()) {
        QAccessibleEvent name(button, QAccessible::NameChanged);
        send(name);
    }
}

// The sink must be callable: send() calls it without a check, and an empty std::function throws.
void CalculatorAccessibility::setEventSink(EventSink sink) {
    sink_ = std::move(sink);
}

void CalculatorAccessibility::send(QAccessibleEvent& event) const {
    sink_(event);
}

} // namespace quillet
