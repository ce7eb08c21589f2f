// The content of the calculator window: the calculator itself over the whole window, and above
// it the window's own close and minimise buttons, shown only while the pointer is near them.
#pragma once

#include "app/window/WindowButton.h"

#include <QPointF>
#include <QRect>
#include <QWidget>
#include <array>

namespace quillet {

class WindowContainerView : public QWidget {
    Q_OBJECT

public:
    // Where Linux desktops put them: at the top right, close rightmost, the minimise button to
    // its left. The close button's centre is in photo coordinates, inside the calculator's
    // rounded corner; the spacing and the buttons themselves keep their size at any scale.
    static constexpr QPointF closeButtonCenter{636.0, 20.0};
    static constexpr double buttonSpacing = 28.0;
    static constexpr int hoverMargin = 3;

    // Takes the content, which fills the view: the photo's size times scale.
    WindowContainerView(QWidget* content, double scale, QWidget* parent = nullptr);
    ~WindowContainerView() override;

    QWidget* content() const { return content_; }
    // Resizes the view and the content and moves the buttons to the scaled photo.
    void setScale(double scale);
    // Left to right, which is also their order for Tab.
    WindowButton& minimiseButton() const { return *buttons_[0]; }
    WindowButton& closeButton() const { return *buttons_[1]; }

    bool mouseInButtons() const { return mouseInButtons_; }
    // The buttons' frames together, grown by the hover margin, in the view's coordinates.
    QRect hoverArea() const;

    // Action of the own minimise button: hides the buttons at once and minimises the window.
    void minimizeWindow();

signals:
    // The own close button was clicked.
    void closeRequested();

protected:
    // The pointer is followed over every widget of the window, the content included, without
    // taking any event from them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setMouseInButtons(bool inside);

    QWidget* content_;
    std::array<WindowButton*, 2> buttons_{};
    bool mouseInButtons_ = false;
};

} // namespace quillet
