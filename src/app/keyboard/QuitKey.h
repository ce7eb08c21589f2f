// The quit action's shortcut (Ctrl+Q) quits from every window of the application, also from a
// dialog or an alert that waits for an answer, where the main window's own shortcut does not reach.
#pragma once

#include <QObject>

class QAction;

namespace quillet {

class QuitKey : public QObject {
    Q_OBJECT

public:
    // Triggers quit on the key; installs itself on the application, removed with the object.
    explicit QuitKey(QAction& quit);
    ~QuitKey() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction& quit_;
};

} // namespace quillet
