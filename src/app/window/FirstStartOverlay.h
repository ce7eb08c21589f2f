// Shows the first start's hint over the calculator while it is visible: a dark box over the keys,
// so the display stays in view, that lets every click and key through. The first mouse press or
// key press anywhere in the application, or a key played on the calculator, dismisses it. Over a
// calculator view, a screen reader hears it each time its window becomes active while it is shown:
// the first activation may come before the screen reader's bus is joined.
#pragma once

#include "core/calculator/Subscription.h"
#include "core/settings/FirstStartHint.h"

#include <QRectF>
#include <QString>
#include <QWidget>

namespace quillet {

class FirstStartOverlay : public QWidget {
    Q_OBJECT

public:
    // The box in photo coordinates, over the upper key rows.
    static constexpr QRectF box{70.0, 132.0, 516.0, 150.0};

    // Covers the parent, which shows the photograph at its scale.
    FirstStartOverlay(FirstStartHint& hint, QWidget* parent);

    QString text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    // Through the calculator view's announcements, after the screen reader has presented the
    // window that became active.
    void say();

    FirstStartHint& hint_;
    Subscription changes_;
};

} // namespace quillet
