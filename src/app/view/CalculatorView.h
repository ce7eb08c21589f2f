// The whole content of the main window: the current calculator's photograph, crossfading to the
// next one on a model change, with the display drawn over it and keys that the mouse presses.
// A press on the photograph outside the keys moves the window. It is the photograph's size times
// the window's scale. Which calculator runs, and how fast, the session decides; the view shows it.
#pragma once

#include "core/calculator/Subscription.h"
#include "core/keys/KeyCode.h"
#include "core/model/ModelId.h"

#include <QPoint>
#include <QPointF>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QAbstractAnimation;
class QSequentialAnimationGroup;

namespace quillet {

class AppSettings;
class Calculator;
class CalculatorAccessibility;
class CalculatorSession;
struct CalculatorModel;
class DisplaySettings;
class LCDView;
class Localization;
class PhotoAssets;
class PhotoKey;

class CalculatorView : public QWidget {
    Q_OBJECT

public:
    static constexpr int fadeMilliseconds = 600;
    // After the fade the new photograph takes over as the shown one.
    static constexpr int settleMilliseconds = 50;
    // The ease-in-out curve as a cubic Bézier from (0, 0) to (1, 1).
    static constexpr QPointF fadeControl1{0.42, 0.0};
    static constexpr QPointF fadeControl2{0.58, 1.0};

    // The hint over the display is redrawn when localization's language changes.
    CalculatorView(CalculatorSession& session, AppSettings& settings, DisplaySettings& display,
                   Localization& localization, PhotoAssets& photos, QWidget* parent = nullptr);

    // The model whose photograph is fully shown, and the one fading in over it.
    ModelId shownModel() const { return shownModel_; }
    std::optional<ModelId> incomingModel() const { return incomingModel_; }
    double incomingOpacity() const { return incomingOpacity_; }
    // The fade and its settling pause; it starts on the turn of the event loop after a change.
    QAbstractAnimation& crossfade() const;

    // Keys held on the computer keyboard; they show pressed. A model change empties the set.
    const std::set<KeyCode>& keyboardKeys() const { return keyboardKeys_; }
    void setKeyboardKeys(const std::set<KeyCode>& codes);

    // The display layer and the key areas by key code, for a look at what they show.
    const LCDView& display() const { return *lcd_; }
    const PhotoKey& key(KeyCode code) const { return *keys_.at(code); }
    // The model the keys and the display follow.
    const CalculatorModel& model() const;
    // The key areas by key code.
    const std::map<KeyCode, PhotoKey*>& keys() const { return keys_; }
    // A key pressed and released in one go, as a screen reader's press action plays it: the
    // calculator holds it long enough for its firmware to see it.
    void pressKey(KeyCode code);
    // Told of every key about to be played on a calculator, by the mouse, the computer keyboard
    // or a screen reader: a model that cannot run, its firmware missing, beeps, as a key that
    // does nothing would otherwise seem lost.
    void keyPlaying(const Calculator& calculator);
    // The system's beep unless set.
    void setBeep(std::function<void()> beep);
    // Gives the keyboard focus to the display, where it rests when no key has it.
    void focusDisplay();
    // What the photographs shown, the fading one included, cover of the view: the calculator's
    // outline, without the transparent parts around it.
    QRegion outline() const;
    // What the view tells a screen reader.
    CalculatorAccessibility& accessibility() const { return *accessibility_; }

signals:
    // A right-click or Control-click anywhere on the view; no key is pressed by it.
    void contextMenuRequested(QPoint globalPos);
    // A model change or a new scale changed what outline() answers.
    void outlineChanged();
    // Each key played on the calculator, however it came.
    void keyPlayed();
    // The window manager was asked to move the window with the pointer.
    void moveStarted();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // A press off the keys moves the window once the pointer moves with the button held: asked
    // for at the press, a window manager that takes the request after a quick click's release
    // (openbox) goes on moving the window with the pointer until the next click.
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void modelDidChange();
    void startCrossfade(ModelId model);
    void finishCrossfade();
    void showDisplay();
    void showLayout();
    // Sizes the view, the display and the keys to the window's scale.
    void showScale();
    void showKeyImages();
    // How finely a drawn face must be made to be sharp on this screen at this scale.
    double pixelsPerPoint() const;
    double photoOpacity(ModelId model) const;

    CalculatorSession& session_;
    AppSettings& settings_;
    DisplaySettings& displaySettings_;
    PhotoAssets& photos_;
    LCDView* lcd_;
    std::map<KeyCode, PhotoKey*> keys_;
    CalculatorAccessibility* accessibility_;
    QSequentialAnimationGroup* crossfade_;
    std::set<KeyCode> keyboardKeys_;
    std::function<void()> beep_;
    ModelId shownModel_;
    std::optional<ModelId> incomingModel_;
    double incomingOpacity_ = 0;
    // Last, so that no notification reaches a view that is partly gone.
    std::vector<Subscription> subscriptions_;
    // Where a press off the keys began, until the window moves or the button comes up.
    std::optional<QPoint> moveFrom_;
};

} // namespace quillet
