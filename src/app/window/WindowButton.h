// One of the borderless window's own buttons (close, minimise), drawn as vector paths; it fades
// in and out, and shows its symbol only while the pointer is near the buttons. Tab reaches it: with
// the focus it shows in full, with its symbol and a ring, and Space presses it.
#pragma once

#include <QAbstractButton>
#include <QPropertyAnimation>

namespace quillet {

class WindowButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)

public:
    enum class Kind { close, minimise };

    // Diameter of the drawn circle and size of the widget, in points. The whole circle that
    // fills the widget takes a press, so the target is larger than what is drawn.
    static constexpr double diameter = 16.0;
    static constexpr int extent = 24;
    static constexpr int fadeMilliseconds = 200;

    explicit WindowButton(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }

    qreal opacity() const { return opacity_; }
    void setOpacity(qreal opacity);
    // Animates the opacity to the target; at once when immediately.
    void fadeTo(qreal target, bool immediately = false);
    // The opacity the button ends at when its fade is over.
    qreal targetOpacity() const { return target_; }

    bool showsSymbol() const { return showsSymbol_; }
    void setShowsSymbol(bool shows);

    QSize sizeHint() const override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Only the circle inside the widget takes the press, not the square's corners.
    bool hitButton(const QPoint& position) const override;

private:
    Kind kind_;
    qreal opacity_ = 0.0;
    qreal target_ = 0.0;
    bool showsSymbol_ = false;
    QPropertyAnimation* fade_;
};

} // namespace quillet
