/*
 * Builds a label and a cancel button in a row, shows itself at once and keeps its place over the
 * parent by watching the parent's resize events. The button only runs the callback it was given;
 * the banner neither hides nor deletes itself then.
 */
#include "app/window/WaitingBanner.h"

#include "core/lcd/Photo.h"

#include <QEvent>
#include <QHBoxLayout>
#include <utility>

namespace quillet {

WaitingBanner::WaitingBanner(const QString& message, const QString& cancelText,
                             std::function<void()> cancel, QWidget* parent)
    : QWidget(parent), label_(new QLabel(message, this)),
      button_(new QPushButton(cancelText, this)) {
    // A plain QWidget subclass paints a style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // Style sheets write the namespace separator of a class name as two hyphens.
    setStyleSheet(QStringLiteral(
        "quillet--WaitingBanner { background: rgba(20, 20, 24, 225); border-radius: 8px; }"
        "QLabel { color: white; background: transparent; }"));
    setFocusPolicy(Qt::NoFocus);
    label_->setWordWrap(true);
    // A click cancels; the keys stay with the calculator.
    button_->setFocusPolicy(Qt::NoFocus);
    connect(button_, &QPushButton::clicked, this, [cancel = std::move(cancel)] { cancel(); });
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(label_, 1);
    layout->addWidget(button_);
    if (parent != nullptr) {
        parent->installEventFilter(this);
    }
    place();
    raise();
    show();
}

bool WaitingBanner::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        place();
    }
    return false;
}

void WaitingBanner::place() {
    if (parentWidget() == nullptr) {
        return;
    }
    const double scale = parentWidget()->width() / Photo::size.width;
    // At scale 2 the box lands at 236, 180 and measures 840 by 96.
    setGeometry(QRectF(box.topLeft() * scale, box.size() * scale).toRect());
}

} // namespace quillet
