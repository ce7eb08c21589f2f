// The standard menus of a native menu bar in the interface language: builds File with Settings
// and Quit and Help with the keyboard and about windows, and retitles every standard menu of the
// bar (File, Edit, Window, Help) as it comes.
#pragma once

#include "core/calculator/Subscription.h"
#include "core/settings/Localization.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QObject>

namespace quillet {

class StandardMenus : public QObject {
    Q_OBJECT

public:
    StandardMenus(QMenuBar& bar, Localization& localization);

    // Ctrl+Q (Command-Q on macOS), whether or not the platform binds it to quitting.
    static QKeySequence quitShortcut() { return QKeySequence(Qt::CTRL | Qt::Key_Q); }

    // Retitles the bar's standard menus and the texts of the menus built here.
    void apply();
    // Puts Help at the end of the bar, once the other menus are in.
    void addHelpMenu();

    QAction& settingsAction() const { return *settings_; }
    QAction& quitAction() const { return *quit_; }
    QAction& keyboardAction() const { return *keyboard_; }
    QAction& aboutAction() const { return *about_; }

protected:
    // Menus added to the bar by others are retitled as they come.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenuBar& bar_;
    Localization& localization_;
    QAction* settings_;
    QAction* quit_;
    QMenu* help_;
    QAction* keyboard_;
    QAction* about_;
    Subscription languageChanges_;
};

} // namespace quillet
