// What the calculator view tells a screen reader: the display as it stands, the change events
// when it, the model or the language changes, and each new reading once more as an announcement
// that a screen reader speaks wherever the focus is. A display that blinks ("running", an
// overflow) goes blank for a moment and comes back the same: a blank display counts only once
// it has stayed blank for blankHoldMilliseconds, so a blink is never announced.
#pragma once

#include "core/calculator/Subscription.h"
#include "core/lcd/LCDContent.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class QAccessibleEvent;

namespace quillet {

class AnnouncementBar;
class CalculatorView;
class LCDView;
class Localization;

class CalculatorAccessibility : public QObject {
    Q_OBJECT

public:
    // Longer than the blank half of any blink the calculators show (a third of a second).
    static constexpr int blankHoldMilliseconds = 500;

    // Where the change events go; the platform's accessibility bridge unless told otherwise.
    using EventSink = std::function<void(QAccessibleEvent&)>;

    // Over the view and the layer that draws its display; a change of localization's language
    // is told at once.
    CalculatorAccessibility(CalculatorView& view, LCDView& display, Localization& localization);

    // What a display with this content and this hint over it reads as: its text, or the hint
    // where it shows no character.
    static QString reading(const LCDContent& content, const QString& hint);

    // The last content that did not merely blink, and what the display reads as by it.
    const LCDContent& steadyDisplay() const { return steady_; }
    QString reading() const;
    // Whether a blank display waits to be taken as steady.
    bool holdsBlank() const { return blankHold_.isActive(); }

    // Every content the view shows, in order, after its hint is set.
    void showDisplay(const LCDContent& shown);
    // The keys' names and the window's description follow the model.
    void modelDidChange();

    // Says a text through the announcement bar, such as a hint as it appears; its lines read
    // as sentences.
    void say(const QString& text);
    const AnnouncementBar& announcements() const { return *announcements_; }

    void setEventSink(EventSink sink);

private:
    void becomeSteady(const LCDContent& content);
    // Tells listeners when the reading differs from the one they were last told.
    void announce();
    void languageDidChange();
    void send(QAccessibleEvent& event) const;

    CalculatorView& view_;
    LCDView& display_;
    AnnouncementBar* announcements_;
    LCDContent steady_;
    LCDContent held_;
    QString announced_;
    QTimer blankHold_;
    EventSink sink_;
    Subscription languageChanges_;
};

} // namespace quillet
