/*
 * Shows the current calculator as a photograph with a live display and pressable keys over it, and
 * fades from one photograph to the next when the model changes. Subscriptions made in the
 * constructor drive the refreshing: calculator changes reach showDisplay, model changes
 * modelDidChange, and display settings showLayout and showScale. Two values describe the
 * photographs, shownModel_ and the optional incomingModel_; photoOpacity turns them into what
 * paintEvent draws and, with the incoming model always counted, what outline covers. Whatever
 * alters the outline emits outlineChanged.
 */
#include "app/view/CalculatorView.h"

#include "app/accessibility/CalculatorAccessibility.h"
#include "app/keyboard/KeyHelp.h"
#include "app/platform/PhotoAssets.h"
#include "app/view/KeyGrid.h"
#include "app/view/PhotoKey.h"
#include "app/window/WindowShape.h"
#include "core/keys/Keyboard.h"
#include "core/lcd/Photo.h"
#include "core/settings/AppSettings.h"
#include "core/settings/DisplaySettings.h"
#include "core/settings/Localization.h"
#include "core/text/Strings.h"
#include "display/LCDView.h"
#include "host/CalculatorSession.h"

#include <QApplication>
#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QPauseAnimation>
#include <QSequentialAnimationGroup>
#include <QShowEvent>
#include <QTimer>
#include <QVariantAnimation>
#include <QWindow>
#include <utility>

namespace quillet {

// shownModel_ starts as the model of the settings, so the first photograph stands there at once,
// without a fade.
CalculatorView::CalculatorView(CalculatorSession& session, AppSettings& settings,
                               DisplaySettings& display, Localization& localization,
                               PhotoAssets& photos, QWidget* parent)
    : QWidget(parent), session_(session), settings_(settings), displaySettings_(display),
      photos_(photos), lcd_(new LCDView(this)),
      accessibility_(new CalculatorAccessibility(*this, *lcd_, localization)),
      crossfade_(new QSequentialAnimationGroup(this)), shownModel_(settings.model().modelId) {
    // Made after the display, so the keys lie above it.
    for (const KeyCode code : Keyboard::allCodes) {
        keys_[code] = new PhotoKey(
            KeyGrid::keyRect(code), display.scale(),
            [this, code] {
                // Looked up at each press rather than captured once, so the same key objects serve
                // whichever calculator is current.
                Calculator& calculator = session_.current();
                keyPlaying(calculator);
                calculator.keyDown(code);
            },
            [this] { session_.current().keyUp(); }, this);
        keys_[code]->setHelp([this, code] {
            return QString::fromStdString(KeyHelp::tooltip(code, settings_.model()));
        });
    }

    auto* fade = new QVariantAnimation(crossfade_);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(fadeMilliseconds);
    QEasingCurve easeInOut(QEasingCurve::BezierSpline);
    easeInOut.addCubicBezierSegment(fadeControl1, fadeControl2, QPointF(1.0, 1.0));
    fade->setEasingCurve(easeInOut);
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        incomingOpacity_ = value.toDouble();
        update();
    });
    crossfade_->addAnimation(fade);
    // The pause delays finished, so the old photograph stays beneath the new one for
    // settleMilliseconds after the fade has reached 1.
    crossfade_->addPause(settleMilliseconds);
    connect(crossfade_, &QAbstractAnimation::finished, this, &CalculatorView::finishCrossfade);

    // The subscriptions below only bring later changes, so the first state is put in place by
    // hand.
    showDisplay();
    showLayout();
    showScale();
    subscriptions_.push_back(session_.bank().changes().subscribe([this] { showDisplay(); }));
    subscriptions_.push_back(session_.modelChanges().subscribe([this] { modelDidChange(); }));
    // The hint over the display is in the interface language.
    subscriptions_.push_back(localization.changes().subscribe([this] { showDisplay(); }));
    subscriptions_.push_back(displaySettings_.changes().subscribe([this] {
        showLayout();
        showScale();
    }));
}

QAbstractAnimation& CalculatorView::crossfade() const {
    return *crossfade_;
}

// Replaces the whole set: a key missing from codes loses its highlight, and an empty set clears
// them all.
void CalculatorView::setKeyboardKeys(const std::set<KeyCode>& codes) {
    keyboardKeys_ = codes;
    for (const auto& [code, key] : keys_) {
        key->setHighlighted(keyboardKeys_.contains(code));
    }
}

const CalculatorModel& CalculatorView::model() const {
    return settings_.model();
}

void CalculatorView::pressKey(KeyCode code) {
    // Through the calculator's queue for typed keys, which holds a key for its firmware.
    Calculator& calculator = session_.current();
    keyPlaying(calculator);
    // Both halves are queued at once, since no release will follow from outside as it does for a
    // key under the mouse.
    calculator.queueKeyDown(code);
    calculator.queueKeyUp();
}

// Runs before the key is handed on, for mouse and programmed presses alike. The beep marks a
// calculator that is not available; keyPlayed is emitted in either case.
void CalculatorView::keyPlaying(const Calculator& calculator) {
    if (!calculator.isAvailable()) {
        if (beep_) {
            beep_();
        } else {
            QApplication::beep();
        }
    }
    emit keyPlayed();
}

void CalculatorView::setBeep(std::function<void()> beep) {
    beep_ = std::move(beep);
}

void CalculatorView::focusDisplay() {
    // It holds the focus without taking Tab, which moves it on to the keys.
    lcd_->setFocus(Qt::OtherFocusReason);
}

void CalculatorView::showEvent(QShowEvent* event) {
    // A window coming back from the task bar is no new appearance.
    if (!event->spontaneous()) {
        session_.start();
        focusDisplay();
        // The screen, and with it the pixel ratio of a drawn face, is known by now.
        showKeyImages();
    }
    QWidget::showEvent(event);
}

void CalculatorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area(QPointF(0, 0), QSizeF(size()));
    const auto draw = [&](const CalculatorModel& model) {
        const double opacity = photoOpacity(model.modelId);
        if (opacity > 0) {
            painter.setOpacity(opacity);
            painter.drawImage(area, photos_.picture(model, pixelsPerPoint()));
        }
    };
    // The incoming photograph has to be painted last, over the old one, which keeps its full
    // opacity. With incomingOpacity_ at 0.3, an opaque spot shows 30 percent of the new picture
    // and 70 percent of the old, and the window behind does not shine through.
    for (const auto& model : CalculatorModel::all()) {
        if (model.modelId != incomingModel_) {
            draw(model);
        }
    }
    if (incomingModel_) {
        draw(CalculatorModel::of(*incomingModel_));
    }
}

QRegion CalculatorView::outline() const {
    QRegion region;
    for (const auto& model : CalculatorModel::all()) {
        // The incoming model counts even at opacity 0, so the region covers both photographs for
        // the whole fade and needs working out only at its start and end, not at each step.
        if (model.modelId == incomingModel_ || photoOpacity(model.modelId) > 0) {
            region += WindowShape::outline(photos_.picture(model, pixelsPerPoint()), size());
        }
    }
    return region;
}

void CalculatorView::mousePressEvent(QMouseEvent* event) {
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    if (event->button() == Qt::RightButton || (event->button() == Qt::LeftButton && control)) {
        emit contextMenuRequested(event->globalPosition().toPoint());
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // Only remembered here: a press becomes a window move once the pointer has gone far
        // enough. Global coordinates stay comparable wherever the widget lies.
        moveFrom_ = event->globalPosition().toPoint();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CalculatorView::mouseMoveEvent(QMouseEvent* event) {
    if (!moveFrom_ || !event->buttons().testFlag(Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // The distance is the sum of both directions: with a drag distance of 10, going 6 across and 4
    // down is just enough.
    if ((event->globalPosition().toPoint() - *moveFrom_).manhattanLength() <
        QApplication::startDragDistance()) {
        return;
    }
    // Forgotten before the move starts, so one press starts at most one move; the next move events
    // go to the base class.
    moveFrom_.reset();
    if (QWindow* handle = window()->windowHandle()) {
        handle->startSystemMove();
    }
    emit moveStarted();
}

void CalculatorView::mouseReleaseEvent(QMouseEvent* event) {
    moveFrom_.reset();
    QWidget::mouseReleaseEvent(event);
}

void CalculatorView::modelDidChange() {
    // Highlights belong to keys held for the previous model, so they are dropped before the new
    // one is shown.
    setKeyboardKeys({});
    // The display and the keys follow at once; only the photograph fades.
    showDisplay();
    showKeyImages();
    accessibility_->modelDidChange();
    startCrossfade(settings_.model().modelId);
}

void CalculatorView::startCrossfade(ModelId model) {
    // Stopping part way does not emit finished, so finishCrossfade is not run and shownModel_
    // keeps the last model whose fade was completed. If a fade from A to B is cut short by C, B
    // vanishes and C fades in over A. It also keeps the old fade from writing incomingOpacity_
    // after the reset below.
    crossfade_->stop();
    incomingModel_ = model;
    incomingOpacity_ = 0;
    update();
    emit outlineChanged();
    // Let the new photograph be drawn transparent once before it fades in.
    QTimer::singleShot(0, crossfade_, [group = crossfade_] { group->start(); });
}

void CalculatorView::finishCrossfade() {
    if (incomingModel_) {
        // The new model passes from opacity 1 as incoming to 1.0 as shown, so nothing jumps; the
        // old one drops to 0 and leaves the outline.
        shownModel_ = *incomingModel_;
        incomingModel_.reset();
        update();
        emit outlineChanged();
    }
}

void CalculatorView::showDisplay() {
    const Calculator& calculator = session_.current();
    lcd_->setContent(calculator.display());
    // A firmware model without its ROM would show a blank display and seem dead.
    const auto romFile = calculator.model().romFileName();
    const bool missing = romFile && !calculator.isAvailable();
    // The empty text takes away a hint that no longer applies, for instance after a change to a
    // model that needs no ROM file.
    lcd_->setHint(missing ? QString::fromStdString(Strings::romHint(*romFile)) : QString());
    // Last, so that a screen reader reads the hint with the display.
    accessibility_->showDisplay(calculator.display());
}

void CalculatorView::showLayout() {
    lcd_->setLayout(Photo::lcd(displaySettings_.style()));
}

void CalculatorView::showScale() {
    const double scale = displaySettings_.scale();
    // The size comes first, because the display is laid over rect(), which must already be the new
    // one.
    setFixedSize(KeyGrid::photoSize(scale));
    lcd_->setGeometry(rect());
    for (const auto& [code, key] : keys_) {
        key->setScale(scale);
    }
    // A drawn face is made anew for the new size rather than stretched.
    showKeyImages();
    update();
    emit outlineChanged();
}

double CalculatorView::pixelsPerPoint() const {
    // On a screen with a pixel ratio of 2, a scale of 1.5 asks for pictures at 3 pixels per point.
    return devicePixelRatioF() * displaySettings_.scale();
}

void CalculatorView::showKeyImages() {
    // One pressed picture serves all keys. It follows the model of the settings, not shownModel_,
    // so during a fade the keys already belong to the new calculator.
    const QImage& pressed = photos_.pressedPicture(settings_.model(), pixelsPerPoint());
    for (const auto& [code, key] : keys_) {
        key->setImage(pressed);
    }
}

double CalculatorView::photoOpacity(ModelId model) const {
    if (incomingModel_ == model) {
        return incomingOpacity_;
    }
    return model == shownModel_ ? 1.0 : 0.0;
}

} // namespace quillet
