// The application's own commands, each one QAction built once: Settings, Keyboard, About, the
// program listing, the inspector and Quit. The menu bar, the context menu and the shortcuts all
// use these objects, so an entry does the same wherever it is chosen. Their texts follow the
// interface language.
#pragma once

#include "core/calculator/Subscription.h"

#include <QAction>
#include <QObject>

namespace quillet {

class Localization;

class ApplicationActions : public QObject {
    Q_OBJECT

public:
    explicit ApplicationActions(Localization& localization, QObject* parent = nullptr);

    // Opening the windows is left to whoever connects to these.
    QAction& settings() const { return *settings_; }
    QAction& keyboard() const { return *keyboard_; }
    QAction& about() const { return *about_; }
    // Opens the window that lists the calculator's program; the context menu offers it always.
    QAction& programListing() const { return *programListing_; }
    // Opens the window that shows the calculator's registers and memory; after the listing.
    QAction& inspector() const { return *inspector_; }
    // Ends the application, queued so that a menu's own event loop ends first. Its shortcut is
    // Ctrl+Q (Command-Q on macOS), whether or not the platform binds it to quitting.
    QAction& quit() const { return *quit_; }

private:
    void apply();

    QAction* settings_;
    QAction* keyboard_;
    QAction* about_;
    QAction* programListing_;
    QAction* inspector_;
    QAction* quit_;
    Subscription languageChanges_;
};

} // namespace quillet
