#include "app/keyboard/QuitKey.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>

namespace quillet {

QuitKey::QuitKey(QAction& quit) : quit_(quit) {
    QCoreApplication::instance()->installEventFilter(this);
}

QuitKey::~QuitKey() {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeEventFilter(this);
    }
}

bool QuitKey::eventFilter(QObject*, QEvent* event) {
    // A key press reaches a window only when no shortcut of it took the key: in the main
    // window the quit action's own shortcut does.
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (key.isAutoRepeat() || QKeySequence(key.keyCombination()) != quit_.shortcut()) {
        return false;
    }
    quit_.trigger();
    return true;
}

} // namespace quillet
