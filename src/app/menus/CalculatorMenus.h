// The model, calculator and program choices, built into the menu bar and into the context menu.
// Texts, check marks and enabled states are looked up anew whenever a menu is filled.
#pragma once

#include "core/calculator/Subscription.h"

#include <QObject>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace quillet {

class AppSettings;
class ApplicationActions;
class CalculatorActions;
class ClipboardActions;
class Localization;
class ProgramActions;

class CalculatorMenus : public QObject {
    Q_OBJECT

public:
    CalculatorMenus(AppSettings& settings, Localization& localization, CalculatorActions& actions,
                    ProgramActions& programs, ClipboardActions& clipboard,
                    QObject* parent = nullptr);

    // One checkable item per model in table order; choosing one selects that model.
    void addModelItems(QMenu& menu);
    // A submenu of the speeds, the current one checked; choosing one sets it at once.
    void addSpeedMenu(QMenu& menu);
    // The models, the calculator actions and speeds, copy and paste, and the programs; with
    // the application's entries last where given, which is where no menu bar offers them.
    void fillContextMenu(QMenu& menu, const ApplicationActions* applicationEntries);
    // The entry that opens the program listing, which the context menu gives after the programs.
    void setProgramListing(QAction& action) { programListing_ = &action; }
    // The entry that opens the inspector, which comes after the listing.
    void setInspector(QAction& action) { inspector_ = &action; }
    // Adds the top-level menus Model, Calculator and Programs.
    void installInto(QMenuBar& bar);

private:
    void fillMenuBar();
    void fillCalculatorMenu(QMenu& menu);
    void fillProgramsMenu(QMenu& menu);

    AppSettings& settings_;
    Localization& localization_;
    CalculatorActions& actions_;
    ProgramActions& programs_;
    ClipboardActions& clipboard_;
    QAction* programListing_ = nullptr;
    QAction* inspector_ = nullptr;
    QMenu* modelMenu_ = nullptr;
    QMenu* calculatorMenu_ = nullptr;
    QMenu* programsMenu_ = nullptr;
    std::vector<Subscription> subscriptions_;
};

} // namespace quillet
