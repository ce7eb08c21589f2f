/*
 * Keeps the bar's titles in the interface language by running apply at three moments: at
 * construction, on a language change and when an action joins the bar. File goes in at once, while
 * Help is built with the bar as its parent and stays out until addHelpMenu. The object is itself a
 * child of the bar, so it ends with it.
 */
#include "app/menus/StandardMenus.h"

#include "app/menus/ApplicationActions.h"
#include "core/text/StandardMenuTitles.h"

#include <QEvent>
#include <QMenu>

namespace quillet {

StandardMenus::StandardMenus(QMenuBar& bar, Localization& localization,
                             const ApplicationActions& actions)
    : QObject(&bar), bar_(bar), localization_(localization) {
    // Built under its English title; apply() puts it into the interface language.
    QMenu* file = bar_.addMenu(QString::fromUtf8(StandardMenuTitles::pairs[0].english));
    file->addAction(&actions.settings());
    file->addSeparator();
    file->addAction(&actions.quit());
    help_ = new QMenu(QString::fromUtf8(StandardMenuTitles::pairs[3].english), &bar_);
    help_->addAction(&actions.keyboard());
    help_->addAction(&actions.about());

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
}

void StandardMenus::addHelpMenu() {
    // A second call changes nothing, as Help is in the bar by then.
    if (!bar_.actions().contains(help_->menuAction())) {
        bar_.addMenu(help_);
    }
}

bool StandardMenus::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &bar_ && event->type() == QEvent::ActionAdded) {
        // Retitling sends no ActionAdded, so apply does not set itself off again.
        apply();
    }
    // False lets the bar handle the event itself.
    return false;
}

} // namespace quillet
