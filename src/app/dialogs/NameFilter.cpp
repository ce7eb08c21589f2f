#include "app/dialogs/NameFilter.h"

#include <QApplication>
#include <QChar>
#include <QList>
#include <utility>

namespace quillet {

NameFilter::NameFilter(QLineEdit& field, std::function<void()> beep)
    : QObject(&field), field_(field), beep_(std::move(beep)) {
    if (!beep_) {
        beep_ = [] { QApplication::beep(); };
    }
    connect(&field_, &QLineEdit::textChanged, this, &NameFilter::textDidChange);
}

QString NameFilter::filtered(const QString& text) {
    // By code points, so that letters outside the basic plane count as one character each.
    QList<char32_t> kept;
    for (const char32_t c : text.toUcs4()) {
        if (kept.size() == maxLength) {
            break;
        }
        if (QChar::isLetter(c) || (c >= U'0' && c <= U'9') || c == U' ') {
            kept.append(c);
        }
    }
    return QString::fromUcs4(kept.constData(), kept.size());
}

void NameFilter::textDidChange(const QString& text) {
    const QString result = filtered(text);
    if (result == text) {
        return;
    }
    // The cursor stays after what was kept of the text before it.
    const int cursor = static_cast<int>(filtered(text.left(field_.cursorPosition())).size());
    field_.setText(result);
    field_.setCursorPosition(cursor);
    beep_();
}

} // namespace quillet
