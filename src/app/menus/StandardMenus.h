// The standard menus of a native menu bar in the interface language: File with the application's
// Settings and Quit, Help with its Keyboard and About, and every standard menu of the bar (File,
// Edit, Window, Help) retitled as it comes.
#pragma once

#include "core/calculator/Subscription.h"
#include "core/settings/Localization.h"

#include <QMenu>
#include <QMenuBar>
#include <QObject>

namespace quillet {

class ApplicationActions;

class StandardMenus : public QObject {
    Q_OBJECT

public:
    StandardMenus(QMenuBar& bar, Localization& localization, const ApplicationActions& actions);

    // Retitles the bar's standard menus.
    void apply();
    // Puts Help at the end of the bar, once the other menus are in.
    void addHelpMenu();

protected:
    // Menus added to the bar by others are retitled as they come.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenuBar& bar_;
    Localization& localization_;
    QMenu* help_;
    Subscription languageChanges_;
};

} // namespace quillet
