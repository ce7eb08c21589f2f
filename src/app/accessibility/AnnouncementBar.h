// Where a screen reader hears what the calculator has to say, wherever the keyboard focus is: a
// widget nobody sees that stands as a status bar holding one notification. Each announcement
// names the notification anew and shows it again, and Orca speaks a notification that appears
// in a status bar by its name alone. The display itself is a label, whose changes Orca passes
// over.
#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

namespace quillet {

class AnnouncementBar : public QWidget {
    Q_OBJECT

public:
    explicit AnnouncementBar(QWidget* parent);

    // What was said last; the notification's name.
    const QString& text() const { return text_; }
    // The notification inside the bar, the object whose appearance is announced.
    QObject& notification() { return notification_; }
    const QObject& notification() const { return notification_; }
    // Takes the text as the notification's name; the caller tells listeners.
    void setText(const QString& text) { text_ = text; }

private:
    QObject notification_;
    QString text_;
};

} // namespace quillet
