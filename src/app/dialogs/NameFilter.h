// Keeps a program name field to letters, the digits 0 to 9 and spaces, at most 48 characters,
// and beeps whenever it has to change what was typed or pasted.
#pragma once

#include <QLineEdit>
#include <QObject>
#include <QString>
#include <functional>

namespace quillet {

class NameFilter : public QObject {
    Q_OBJECT

public:
    static constexpr int maxLength = 48;

    // Filters every later change of the field; the beep is the system's unless given.
    explicit NameFilter(QLineEdit& field, std::function<void()> beep = {});

    // The letters (any script), the digits 0 to 9 and the spaces of the text, cut to maxLength
    // characters.
    static QString filtered(const QString& text);

private:
    void textDidChange(const QString& text);

    QLineEdit& field_;
    std::function<void()> beep_;
};

} // namespace quillet
