/*
 * Builds the actions without text, gives Quit its shortcut and its queued connection, and leaves
 * all wording to apply(), which runs at the end of construction and again at each language change.
 */
#include "app/menus/ApplicationActions.h"

#include "core/settings/Localization.h"
#include "core/text/Strings.h"

#include <QCoreApplication>
#include <QKeySequence>

namespace quillet {

ApplicationActions::ApplicationActions(Localization& localization, QObject* parent)
    : QObject(parent), settings_(new QAction(this)), keyboard_(new QAction(this)),
      about_(new QAction(this)), programListing_(new QAction(this)), inspector_(new QAction(this)),
      quit_(new QAction(this)) {
    // The roles let Qt place these three in the application menu on macOS; without a role it would
    // go by the item's text, which changes with the language.
    settings_->setMenuRole(QAction::PreferencesRole);
    about_->setMenuRole(QAction::AboutRole);
    quit_->setMenuRole(QAction::QuitRole);
    quit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit_->setShortcutContext(Qt::WindowShortcut);
    connect(quit_, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    languageChanges_ = localization.changes().subscribe([this] { apply(); });
    // The actions have no text until this first call.
    apply();
}

void ApplicationActions::apply() {
    settings_->setText(QString::fromStdString(translated(Strings::settings)));
    keyboard_->setText(QString::fromStdString(translated(Strings::keyboard)));
    about_->setText(QString::fromStdString(translated(Strings::about)));
    programListing_->setText(QString::fromStdString(translated(Strings::programListing)));
    inspector_->setText(QString::fromStdString(translated(Strings::inspector)));
    quit_->setText(QString::fromStdString(translated(Strings::quit)));
}

} // namespace quillet
