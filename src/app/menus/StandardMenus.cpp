#include "app/menus/StandardMenus.h"

#include "core/text/StandardMenuTitles.h"
#include "core/text/Strings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>

namespace quillet {

StandardMenus::StandardMenus(QMenuBar& bar, Localization& localization)
    : QObject(&bar), bar_(bar), localization_(localization) {
    // Built under its English title; apply() puts it into the interface language.
    QMenu* file = bar_.addMenu(QString::fromUtf8(StandardMenuTitles::pairs[0].english));
    settings_ = file->addAction(QString());
    settings_->setMenuRole(QAction::PreferencesRole);
    file->addSeparator();
    quit_ = file->addAction(QString());
    quit_->setShortcut(quitShortcut());
    quit_->setMenuRole(QAction::QuitRole);
    connect(quit_, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    help_ = new QMenu(QString::fromUtf8(StandardMenuTitles::pairs[3].english), &bar_);
    keyboard_ = help_->addAction(QString());
    about_ = help_->addAction(QString());
    about_->setMenuRole(QAction::AboutRole);

    languageChanges_ = localization_.changes().subscribe([this] { apply(); });
    bar_.installEventFilter(this);
    apply();
}

void StandardMenus::apply() {
    const bool german = localization_.isGerman();
    for (QAction* action : bar_.actions()) {
        const auto title = StandardMenuTitles::retitled(action->text().toStdString(), german);
        if (!title) {
            continue;
        }
        const QString text = QString::fromStdString(*title);
        if (QMenu* menu = action->menu()) {
            menu->setTitle(text);
        } else {
            action->setText(text);
        }
    }
    settings_->setText(QString::fromStdString(translated(Strings::settings)));
    quit_->setText(QString::fromStdString(translated(Strings::quit)));
    keyboard_->setText(QString::fromStdString(translated(Strings::keyboard)));
    about_->setText(QString::fromStdString(translated(Strings::about)));
}

void StandardMenus::addHelpMenu() {
    if (!bar_.actions().contains(help_->menuAction())) {
        bar_.addMenu(help_);
    }
}

bool StandardMenus::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &bar_ && event->type() == QEvent::ActionAdded) {
        apply();
    }
    return false;
}

} // namespace quillet
