/*
 * Fills menus from the current settings and from the helpers for calculator, clipboard and
 * programs. A context menu is filled once by its caller, while the three menus of the menu bar
 * stay in place and are emptied and refilled by fillMenuBar(). That happens when one of them is
 * about to open and, through the event queue, after a change of settings or language. Choosing a
 * model or speed only writes the setting; the check marks follow with the next fill.
 */
#include "app/menus/CalculatorMenus.h"

#include "app/menus/ApplicationActions.h"
#include "app/menus/CalculatorActions.h"
#include "app/menus/ClipboardActions.h"
#include "app/menus/ProgramActions.h"
#include "core/model/CalculatorModel.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Localization.h"
#include "core/text/Strings.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>

namespace quillet {

namespace {

QString text(const std::string& string) {
    return QString::fromStdString(string);
}

} // namespace

CalculatorMenus::CalculatorMenus(AppSettings& settings, Localization& localization,
                                 CalculatorActions& actions, ProgramActions& programs,
                                 ClipboardActions& clipboard, QObject* parent)
    : QObject(parent), settings_(settings), localization_(localization), actions_(actions),
      programs_(programs), clipboard_(clipboard) {}

// The action group makes the check marks exclusive. It is a child of the menu, so it goes with a
// context menu, but in a menu that is refilled it has to be deleted separately.
void CalculatorMenus::addModelItems(QMenu& menu) {
    auto* group = new QActionGroup(&menu);
    for (const auto& model : CalculatorModel::all()) {
        QAction* item = menu.addAction(text(model.name));
        item->setCheckable(true);
        item->setChecked(CalculatorModel::find(settings_.modelID()) == model.modelId);
        group->addAction(item);
        connect(item, &QAction::triggered, this,
                [this, id = model.id] { settings_.setModelID(id); });
    }
}

void CalculatorMenus::addSpeedMenu(QMenu& menu) {
    QMenu* speeds = menu.addMenu(text(translated(Strings::speedMenu)));
    auto* group = new QActionGroup(speeds);
    for (const Speed speed : allCases<Speed>) {
        QAction* item = speeds->addAction(text(Strings::name(speed)));
        item->setCheckable(true);
        item->setChecked(settings_.speed() == speed);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, speed] { settings_.setSpeed(speed); });
    }
}

void CalculatorMenus::fillContextMenu(QMenu& menu, const ApplicationActions* applicationEntries) {
    addModelItems(menu);
    actions_.addItems(menu, settings_.model());
    addSpeedMenu(menu);
    clipboard_.addItems(menu);
    programs_.addContextItems(menu);
    // Either pointer is null until its setter has been called, and its entry is then left out.
    for (QAction* window : {programListing_, inspector_}) {
        if (window) {
            menu.addAction(window);
        }
    }
    // Without these entries the menu also lacks the item for the program folder, which
    // addContextItems() does not add.
    if (!applicationEntries) {
        return;
    }
    menu.addSeparator();
    menu.addAction(&applicationEntries->settings());
    menu.addAction(&applicationEntries->keyboard());
    menu.addAction(&applicationEntries->about());
    programs_.addFolderItem(menu);
    menu.addAction(&applicationEntries->quit());
}

// The menus start with empty titles because fillMenuBar() sets them in the current language. It
// dereferences all three pointers, so all are assigned before anything is connected to it.
void CalculatorMenus::installInto(QMenuBar& bar) {
    modelMenu_ = bar.addMenu(QString());
    calculatorMenu_ = bar.addMenu(QString());
    programsMenu_ = bar.addMenu(QString());
    // Availability and the saved programs have no notification of their own: a menu about to
    // open is filled again.
    for (QMenu* menu : {modelMenu_, calculatorMenu_, programsMenu_}) {
        connect(menu, &QMenu::aboutToShow, this, &CalculatorMenus::fillMenuBar);
    }
    // Queued: a change may come from an item of these menus, which refilling would delete.
    const auto refill = [this] {
        // With this object as the context, Qt drops a call that is still queued when the object is
        // destroyed.
        QMetaObject::invokeMethod(this, &CalculatorMenus::fillMenuBar, Qt::QueuedConnection);
    };
    subscriptions_.push_back(settings_.changes().subscribe(refill));
    subscriptions_.push_back(localization_.changes().subscribe(refill));
    fillMenuBar();
}

void CalculatorMenus::fillMenuBar() {
    modelMenu_->setTitle(text(translated(Strings::model)));
    modelMenu_->clear();
    // clear() removes the actions but not the group that held them; without this line each refill
    // would leave one more group behind.
    qDeleteAll(modelMenu_->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
    addModelItems(*modelMenu_);
    fillCalculatorMenu(*calculatorMenu_);
    fillProgramsMenu(*programsMenu_);
}

void CalculatorMenus::fillCalculatorMenu(QMenu& menu) {
    menu.setTitle(text(translated(Strings::calculator)));
    menu.clear();
    actions_.addMenuBarItems(menu, settings_.model());
}

void CalculatorMenus::fillProgramsMenu(QMenu& menu) {
    menu.setTitle(text(translated(Strings::programs)));
    programs_.rebuild(menu);
}

} // namespace quillet
