// One clickable key area of the photograph. A left press anywhere in its rectangle holds the key
// until the button comes up, wherever the pointer is by then; other presses pass to the view
// below. It shows the pressed face while held by the mouse or by the computer keyboard. Tab
// reaches it: with the focus it shows a ring, and Space holds it as the mouse button does. A key
// held when its window loses the focus comes up.
#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

namespace quillet {

class PhotoKey : public QWidget {
    Q_OBJECT

public:
    // The ring around the key with the focus, in points.
    static constexpr double focusRingWidth = 2.5;
    static constexpr double focusRingRadius = 5.0;

    // rect in photo coordinates, shown scale pixels a point; the widget covers it on whole
    // pixels and is placed at rect's corner plus the grid's inset, both scaled.
    PhotoKey(QRectF rect, double scale, std::function<void()> onPress,
             std::function<void()> onRelease, QWidget* parent = nullptr);

    const QRectF& keyRect() const { return keyRect_; }
    double scale() const { return scale_; }
    // Moves and resizes the key area to another scale.
    void setScale(double scale);
    bool isPressed() const { return isPressed_; }
    bool isHighlighted() const { return highlighted_; }

    // The current model's photograph as a pressed key shows it (PhotoAssets::pressedImage).
    void setImage(const QImage& pressedPhoto);
    // Held on the computer keyboard: shown pressed, no mouse involved.
    void setHighlighted(bool highlighted);
    // The tooltip, made when the pointer rests on the key, so it names the model and the
    // language of that moment.
    void setHelp(std::function<QString()> help) { help_ = std::move(help); }
    QString helpText() const { return help_ ? help_() : QString(); }

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The key's rectangle in the widget's own coordinates.
    QRectF area() const;
    void press();
    void release();

    QRectF keyRect_;
    double scale_ = 1.0;
    QPointF cornerOffset_;
    std::function<void()> onPress_;
    std::function<void()> onRelease_;
    std::function<QString()> help_;
    QImage pressedPhoto_;
    bool highlighted_ = false;
    bool isPressed_ = false;
};

} // namespace quillet
