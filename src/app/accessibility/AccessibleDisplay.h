// The calculator's display as a screen reader sees it: a read-only label whose name and text
// are the display as text, with the lit annunciators as words, or the hint over a display that
// shows nothing. It reads the steady display of its calculator view, so a blink does not blank
// it.
#pragma once

#include <QAccessibleWidget>

namespace quillet {

class LCDView;

class AccessibleDisplay : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleDisplay(LCDView* display);

    void* interface_cast(QAccessible::InterfaceType t) override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;

    // The text interface: the whole display, no caret, no selection.
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    QString shown() const;
};

} // namespace quillet
