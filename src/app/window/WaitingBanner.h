// Says in the calculator window that a save waits for another writer, with a Cancel button: a
// small box between the display and the keys. Being part of the window, it takes the keyboard
// from nobody, so the calculator goes on playing from it meanwhile.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>

namespace quillet {

class WaitingBanner : public QWidget {
    Q_OBJECT

public:
    // The box in photo coordinates, below the display and above the keys.
    static constexpr QRectF box{118.0, 90.0, 420.0, 48.0};

    // Over the parent, which shows the photograph at its scale; the button calls cancel.
    WaitingBanner(const QString& message, const QString& cancelText, std::function<void()> cancel,
                  QWidget* parent);

    QString message() const { return label_->text(); }
    QPushButton& cancelButton() { return *button_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QLabel* label_;
    QPushButton* button_;
};

} // namespace quillet
