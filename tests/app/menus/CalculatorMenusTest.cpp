// The model, calculator and program choices in the context menu and in the menu bar, over a bank
// without ROM files: the HP-10C needs none and is available, the HP-11C is not.
#include "app/menus/CalculatorMenus.h"

#include "PlainHelpFacts.h"
#include "PrivateUserFolders.h"
#include "app/dialogs/ClearMemoryPrompt.h"
#include "app/menus/ApplicationActions.h"
#include "app/menus/CalculatorActions.h"
#include "app/menus/ClipboardActions.h"
#include "app/menus/ProgramActions.h"
#include "app/menus/StandardMenus.h"
#include "app/window/CalculatorWindow.h"
#include "core/model/CalculatorModel.h"
#include "core/settings/AppSettings.h"
#include "core/settings/DisplaySettings.h"
#include "core/settings/Localization.h"
#include "host/CalculatorBank.h"
#include "host/TestPlatform.h"
#include "programs/UserPrograms.h"
#include "support/TemporaryFolder.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillet::test {
namespace {

// Answers every confirmation with no and opens no dialog, so the calculator actions can be built
// in a test without anything waiting for a user.
class RefusingPrompt : public ClearMemoryPrompt {
public:
    bool confirm(const CalculatorModel&) override { return false; }
};

// A snapshot of one menu action. Tests compare whole vectors of these, so the order, the enabled
// state and the check mark of each entry are checked together with its title.
struct Entry {
    std::string title;
    bool enabled;
    bool checked;

    friend bool operator==(const Entry&, const Entry&) = default;
    // GoogleTest finds this through argument-dependent lookup and prints a mismatch in readable
    // form. Only deviations from the usual state are spelled out: a disabled self test prints its
    // title followed by " (disabled)", an enabled unchecked one just its title.
    friend void PrintTo(const Entry& entry, std::ostream* out) {
        *out << entry.title << (entry.enabled ? "" : " (disabled)")
             << (entry.checked ? " (checked)" : "");
    }
};

// Stands in for the title of a separator in the snapshots, so that a separator that moves or
// disappears changes the compared list.
const std::string separator = "---";

// Takes the menu's actions in their shown order. A submenu counts as the one action that opens it;
// its own entries are not visited, which is why the speeds never appear in these lists. The result
// is a copy and does not follow later changes to the menu.
std::vector<Entry> entries(const QMenu& menu) {
    std::vector<Entry> result;
    for (const QAction* action : menu.actions()) {
        // A separator is enabled and unchecked by default, hence the {separator, true, false} in
        // the expected lists.
        result.push_back({action->isSeparator() ? separator : action->text().toStdString(),
                          action->isEnabled(), action->isChecked()});
    }
    return result;
}

// Returns the first action whose title matches exactly, or nullptr. The ellipsis and the space
// before it count: English writes "Settings…", German "Einstellungen …" with a space, so a title
// from the wrong language is not found.
QAction* item(const QMenu& menu, const std::string& title) {
    for (QAction* action : menu.actions()) {
        if (action->text().toStdString() == title) {
            return action;
        }
    }
    return nullptr;
}

class CalculatorMenusTest : public testing::Test {
protected:
    // The shared localization outlives the test, so its language is set here and put back in the
    // destructor. languageBefore is a member initialiser and has read the old value before this
    // body runs.
    CalculatorMenusTest() { Localization::shared().setLanguage(Language::english); }
    ~CalculatorMenusTest() override { Localization::shared().setLanguage(languageBefore); }

    // Only the models, the calculator actions and the program submenus.
    std::vector<Entry> calculatorEntries(const QMenu& menu) const {
        auto all = entries(menu);
        all.resize(std::min<std::size_t>(all.size(), 12));
        return all;
    }

    // Builds the opening part of the context menu: the models, a separator, the hint about a
    // missing ROM file if there is one, and the three calculator actions. For "hp11c" and false
    // that gives "ROM file 11c.obj missing…" followed by three disabled actions; for "hp10c" and
    // true there is no hint and the three are enabled.
    static std::vector<Entry> expectedFor(const std::string& currentID, bool available) {
        std::vector<Entry> expected;
        for (const auto& model : CalculatorModel::all()) {
            // Models stay enabled even when their calculator is unavailable, so that one can
            // always be chosen. The check mark belongs to the current model alone.
            expected.push_back({model.name, true, model.id == currentID});
        }
        expected.push_back({separator, true, false});
        const auto& romFile = CalculatorModel::with(currentID).romFile;
        // The second condition also guards the dereference below: a model that needs no ROM file
        // has no name to put into the hint.
        if (!available && romFile) {
            expected.push_back({"ROM file " + *romFile + ".obj missing\u2026", true, false});
        }
        for (const char* title :
             {"Decimal point \u2194 decimal comma (ON + .)", "Self test (ON + \u00D7)",
              "Clear continuous memory (ON + \u2212)\u2026"}) {
            // These follow the availability, while the hint above stays enabled. In the context
            // menu no separator stands before the clear action; the menu bar's Calculator menu has
            // one.
            expected.push_back({title, available, false});
        }
        return expected;
    }

    static constexpr const char* romFolder = "/home/u/.local/share/Quillet";

    // From here on the order of declaration matters: members are constructed from top to bottom
    // and destroyed in reverse, and the later ones take the earlier ones as arguments.
    Language languageBefore = Localization::shared().language();
    PrivateUserFolders folders;
    TestPlatform test;
    TemporaryFolder programFolder;
    // Writes through to test.store, where a test can read back what was saved.
    AppSettings settings{test.store};
    CalculatorBank bank{test.platform};
    UserPrograms store{programFolder.path()};
    RefusingPrompt prompt;
    // The lambda looks the calculator up in the bank at each call. Its return type is spelled out
    // because a deduced one would drop the reference and ask for a copy of the calculator.
    CalculatorActions actions{
        [this](const CalculatorModel& model) -> Calculator& { return bank[model]; }, prompt,
        romFolder};
    ProgramActions programs{bank, settings, store, nullptr};
    QWidget window;
    ClipboardActions clipboard{
        window, settings, Localization::shared(),
        [this](const CalculatorModel& model) -> Calculator& { return bank[model]; }};
    // Joins the three groups of actions declared above, so it has to stay below them.
    CalculatorMenus menus{settings, Localization::shared(), actions, programs, clipboard};
    ApplicationActions applicationActions{Localization::shared()};
};

struct ContextCase {
    const char* modelID;
    bool available;
};

class CalculatorMenusContext : public CalculatorMenusTest,
                               public testing::WithParamInterface<ContextCase> {};

// Splits the menu in two: the part that depends on the model is compared with expectedFor, the
// rest by title only. The null second argument asks for no application entries, so the list ends
// with the program entries.
TEST_P(CalculatorMenusContext, ListsTheModelsThenTheActionsEnabledForAnAvailableCalculator) {
    settings.setModelID(GetParam().modelID);
    QMenu menu;
    menus.fillContextMenu(menu, nullptr);
    auto expected = expectedFor(GetParam().modelID, GetParam().available);
    const auto shown = entries(menu);
    // Has to be an assertion that stops the test: the next line forms an iterator expected.size()
    // entries into the vector, which must not pass its end.
    ASSERT_GE(shown.size(), expected.size());
    EXPECT_EQ(std::vector<Entry>(shown.begin(), shown.begin() + expected.size()), expected);
    // The speeds follow, then copy and paste, then the program entries: a separator and the
    // load and save submenus.
    std::vector<std::string> rest;
    for (std::size_t i = expected.size(); i < shown.size(); ++i) {
        rest.push_back(shown[i].title);
    }
    // Stops the test on a difference, so that the two lookups by title below are known to find
    // their entries.
    ASSERT_EQ(rest, (std::vector<std::string>{"Speed", separator, "Copy display", "Paste number",
                                              separator, "Load program", "Save program",
                                              "Copy program", "Paste program"}));
    // Both need a calculator to work on.
    EXPECT_EQ(item(menu, "Copy display")->isEnabled(), GetParam().available);
    EXPECT_EQ(item(menu, "Paste number")->isEnabled(), GetParam().available);
}

INSTANTIATE_TEST_SUITE_P(Models, CalculatorMenusContext,
                         testing::Values(ContextCase{"hp10c", true}, ContextCase{"hp11c", false},
                                         ContextCase{"hp16c", false}));

TEST_F(CalculatorMenusTest,
       TheContextMenuOffersTheListingAndInspectorAfterTheProgramsWithOrWithoutBar) {
    // The listing and the inspector appear only once they are handed over. The test above makes
    // neither call, and its list ends with "Paste program".
    menus.setProgramListing(applicationActions.programListing());
    menus.setInspector(applicationActions.inspector());
    struct Opened {
        const QAction* action;
        int count = 0;
    };
    std::array<Opened, 2> opened{
        {{&applicationActions.programListing()}, {&applicationActions.inspector()}}};
    // The lambda keeps a reference into the array, which stays valid because all the triggering
    // happens before the array goes out of scope.
    for (Opened& window : opened) {
        QObject::connect(window.action, &QAction::triggered, [&window] { ++window.count; });
    }
    struct Case {
        Language language;
        const char* save;
        std::array<const char*, 2> titles;
    };
    constexpr std::array cases{
        Case{Language::english, "Save program", {"Program listing…", "Inspector…"}},
        Case{Language::german, "Programm speichern", {"Programmliste \u2026", "Inspektor \u2026"}}};
    // The cast gives both elements one type; a bare nullptr beside a pointer would leave the type
    // of the braced list undeducible. A null pointer means that a menu bar exists, the other that
    // the context menu has to carry the application's entries too.
    for (const ApplicationActions* application :
         {static_cast<ApplicationActions*>(nullptr), &applicationActions}) {
        SCOPED_TRACE(application ? "no menu bar" : "menu bar");
        for (const Case& language : cases) {
            Localization::shared().setLanguage(language.language);
            // A fresh menu for each language, filled after the switch, so that its titles are in
            // the language under test.
            QMenu menu;
            menus.fillContextMenu(menu, application);
            const auto shown = entries(menu);
            // The save submenu serves as the anchor, since the number of entries before it depends
            // on the model and those after it on whether there is a menu bar.
            const auto save = std::ranges::find(shown, std::string(language.save), &Entry::title);
            ASSERT_NE(save, shown.end());
            // Copying and pasting the program come between.
            ASSERT_GE(shown.end() - save, 5);
            EXPECT_EQ((save + 3)->title, language.titles[0]);
            EXPECT_EQ((save + 4)->title, language.titles[1]);
        }
    }
    // The unequal counts, one listing and two inspectors, would reveal the two actions being
    // swapped.
    applicationActions.inspector().trigger();
    applicationActions.programListing().trigger();
    applicationActions.inspector().trigger();
    EXPECT_EQ(opened[0].count, 1);
    EXPECT_EQ(opened[1].count, 2);
}

TEST_F(CalculatorMenusTest, TheContextMenuEndsWithTheMenuBarsEntriesWhereThereIsNoMenuBar) {
    Localization::shared().setLanguage(Language::german);
    QMenu menu;
    menus.fillContextMenu(menu, &applicationActions);
    const auto shown = entries(menu);
    // Keeps shown.end() - 6 below from reaching before the first entry.
    ASSERT_GE(shown.size(), 6U);
    const std::vector<Entry> tail(shown.end() - 6, shown.end());
    // The program folder's entry stands among the application's own, between the about entry and
    // Quit.
    EXPECT_EQ(tail, (std::vector<Entry>{{separator, true, false},
                                        {"Einstellungen \u2026", true, false},
                                        {"Tastatur \u2026", true, false},
                                        {"Über Quillet", true, false},
                                        {"Programmordner zeigen", true, false},
                                        {"Beenden", true, false}}));

    std::vector<std::string> requested;
    QObject::connect(&applicationActions.settings(), &QAction::triggered,
                     [&requested] { requested.push_back("settings"); });
    QObject::connect(&applicationActions.keyboard(), &QAction::triggered,
                     [&requested] { requested.push_back("keyboard"); });
    QObject::connect(&applicationActions.about(), &QAction::triggered,
                     [&requested] { requested.push_back("about"); });
    // The entries are triggered through the menu, while the connections above are on the
    // application's actions. The recorded names therefore show that each entry leads to its own
    // action. Quit is left out here and has a test of its own.
    item(menu, "Einstellungen \u2026")->trigger();
    item(menu, "Tastatur \u2026")->trigger();
    item(menu, "Über Quillet")->trigger();
    EXPECT_EQ(requested, (std::vector<std::string>{"settings", "keyboard", "about"}));
    // Quit names the window's shortcut beside it.
    EXPECT_EQ(item(menu, "Beenden")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
}

TEST_F(CalculatorMenusTest, ChoosingAModelInTheContextMenuSelectsIt) {
    QMenu menu;
    menus.fillContextMenu(menu, nullptr);
    item(menu, "HP-15C")->trigger();
    EXPECT_EQ(settings.modelID(), "hp15c");

    // A second menu is filled to see the new choice, as its check mark is derived from the
    // settings. Collecting every checked title also proves that the former model lost its mark.
    QMenu next;
    menus.fillContextMenu(next, nullptr);
    std::vector<std::string> checked;
    for (const auto& entry : entries(next)) {
        if (entry.checked) {
            checked.push_back(entry.title);
        }
    }
    EXPECT_EQ(checked, std::vector<std::string>{"HP-15C"});
}

TEST_F(CalculatorMenusTest, TheContextMenuOffersTheSpeedsAndSetsTheChosenOneAtOnce) {
    Localization::shared().setLanguage(Language::german);
    // Starting from a speed that is not first in the list shows that the check mark comes from the
    // setting.
    settings.setSpeed(Speed::ten);
    QMenu menu;
    menus.fillContextMenu(menu, nullptr);
    QAction* submenu = item(menu, "Geschwindigkeit");
    ASSERT_NE(submenu, nullptr);
    ASSERT_NE(submenu->menu(), nullptr);
    EXPECT_EQ(entries(*submenu->menu()),
              (std::vector<Entry>{{"1\u00D7 (wie der echte Rechner)", true, false},
                                  {"10\u00D7", true, true},
                                  {"100\u00D7", true, false},
                                  {"So schnell wie möglich", true, false}}));

    // Counts the notifications, so that a choice that changes the setting twice, or silently, is
    // noticed.
    int told = 0;
    const auto subscription = settings.speedChanges().subscribe([&] { ++told; });
    item(*submenu->menu(), "So schnell wie möglich")->trigger();
    EXPECT_EQ(settings.speed(), Speed::fastest);
    // The choice has reached the store already, without any separate step to save it.
    EXPECT_EQ(test.store.text("speed"), "max");
    EXPECT_EQ(told, 1);
    // No model was set in this test, so this is the one the settings start with. The hints about
    // 11c.obj in the menu bar test below rest on the same default.
    EXPECT_EQ(settings.modelID(), "hp11c") << "the model stays";
}

TEST_F(CalculatorMenusTest, TheMenuBarHoldsModelCalculatorAndProgramsInTheInterfaceLanguage) {
    QMenuBar bar;
    menus.installInto(bar);
    // Reads the bar anew at each call, so that the same lambda serves before and after the change
    // of language.
    const auto titles = [&bar] {
        std::vector<std::string> result;
        for (const QAction* action : bar.actions()) {
            result.push_back(action->text().toStdString());
        }
        return result;
    };
    EXPECT_EQ(titles(), (std::vector<std::string>{"Model", "Calculator", "Programs"}));
    Localization::shared().setLanguage(Language::german);
    // Lets posted events run before the titles are read again, so an update that is queued rather
    // than immediate is seen as well.
    QCoreApplication::processEvents();
    EXPECT_EQ(titles(), (std::vector<std::string>{"Modell", "Rechner", "Programme"}));

    const QMenu& calculator = *bar.actions()[1]->menu();
    // With the hp11c current and its ROM file absent, the hint comes first and stays enabled while
    // the three actions are disabled. The separator before the clear action is particular to this
    // menu.
    EXPECT_EQ(entries(calculator),
              (std::vector<Entry>{{"ROM-Datei 11c.obj fehlt \u2026", true, false},
                                  {"Dezimalpunkt \u2194 Dezimalkomma (ON + .)", false, false},
                                  {"Selbsttest (ON + \u00D7)", false, false},
                                  {separator, true, false},
                                  {"Dauerspeicher löschen (ON + \u2212) \u2026", false, false}}));
    const QMenu& programMenu = *bar.actions()[2]->menu();
    EXPECT_NE(item(programMenu, "Programm laden"), nullptr);
}

TEST_F(CalculatorMenusTest, TheMenuBarFollowsAModelChosenInIt) {
    QMenuBar bar;
    menus.installInto(bar);
    // The reference is taken before the choice and read after it, so the menu object itself has to
    // survive the update; only its entries may be renewed.
    QMenu& model = *bar.actions()[0]->menu();
    item(model, "HP-10C")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(settings.modelID(), "hp10c");

    std::vector<std::string> checked;
    for (const auto& entry : entries(model)) {
        if (entry.checked) {
            checked.push_back(entry.title);
        }
    }
    EXPECT_EQ(checked, std::vector<std::string>{"HP-10C"});
    // The HP-10C needs no ROM file, so its actions are enabled and no hint is shown.
    EXPECT_EQ(entries(*bar.actions()[1]->menu()).size(), 4U);
    // The four entries are the decimal point, the self test, a separator and the clear action. The
    // separator passes the check as well, being enabled by default.
    for (const auto& entry : entries(*bar.actions()[1]->menu())) {
        EXPECT_TRUE(entry.enabled) << entry.title;
    }
}

struct HintCase {
    const char* modelID;
    Language language;
    // Empty where the model is available and no hint is shown.
    const char* hint;
};

class CalculatorMenusHint : public CalculatorMenusTest,
                            public testing::WithParamInterface<HintCase> {};

TEST_P(CalculatorMenusHint, AMissingROMFileIsNamedInAnEntryOfBothMenus) {
    settings.setModelID(GetParam().modelID);
    Localization::shared().setLanguage(GetParam().language);
    // Picks the hints by ".obj", which both languages share, so a hint for the wrong model or in
    // the wrong language is still collected and then fails the comparison.
    const auto hints = [](const QMenu& menu) {
        std::vector<Entry> result;
        for (const auto& entry : entries(menu)) {
            if (entry.title.find(".obj") != std::string::npos) {
                result.push_back(entry);
            }
        }
        return result;
    };
    const std::string hint = GetParam().hint;
    // An empty hint has to become an empty list, not a list with an untitled entry: for the hp10c
    // no entry may mention a ROM file at all.
    const std::vector<Entry> expected =
        hint.empty() ? std::vector<Entry>{} : std::vector<Entry>{{hint, true, false}};

    QMenu context;
    menus.fillContextMenu(context, &applicationActions);
    EXPECT_EQ(hints(context), expected);

    QMenuBar bar;
    menus.installInto(bar);
    const QMenu& calculator = *bar.actions()[1]->menu();
    EXPECT_EQ(hints(calculator), expected);
    // Without a hint the expected list is empty, and front() on an empty vector is undefined.
    if (!hint.empty()) {
        // It opens the Calculator menu.
        EXPECT_EQ(entries(calculator).front(), expected.front());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Models, CalculatorMenusHint,
    testing::Values(HintCase{"hp10c", Language::english, ""},
                    HintCase{"hp10c", Language::german, ""},
                    HintCase{"hp11c", Language::english, "ROM file 11c.obj missing\u2026"},
                    HintCase{"hp11c", Language::german, "ROM-Datei 11c.obj fehlt \u2026"},
                    HintCase{"hp15c", Language::english, "ROM file 15c.obj missing\u2026"},
                    HintCase{"hp16c", Language::german, "ROM-Datei 16c.obj fehlt \u2026"}));

// An entry of any menu of the bar, submenus of submenus left out.
QAction* barItem(const QMenuBar& bar, const std::string& title) {
    for (const QAction* menu : bar.actions()) {
        // An action in the bar need not carry a menu, so this is checked before it is
        // dereferenced.
        if (menu->menu() != nullptr) {
            if (QAction* found = item(*menu->menu(), title)) {
                return found;
            }
        }
    }
    return nullptr;
}

// The menu bar as a platform that shows one outside the window has it: the application's menus
// and the calculator's.
struct FullMenuBar {
    // The order of the calls is the order in the bar: what StandardMenus adds on construction,
    // then the calculator's menus, then Help. The member bar is declared before standard, so it
    // already exists when standard is given it.
    FullMenuBar(CalculatorMenus& menus, const ApplicationActions& actions)
        : standard(bar, Localization::shared(), actions) {
        menus.installInto(bar);
        standard.addHelpMenu();
    }

    QMenuBar bar;
    StandardMenus standard;
};

TEST_F(CalculatorMenusTest, EachCommandIsOneActionInTheMenuBarAndInTheContextMenu) {
    struct Case {
        const char* title;
        // A pointer to the accessor rather than to an action, because the table is a compile-time
        // constant and the actions belong to each test's own fixture.
        QAction& (ApplicationActions::*action)() const;
    };
    static constexpr std::array<Case, 4> cases{{
        {"Settings\u2026", &ApplicationActions::settings},
        {"Keyboard\u2026", &ApplicationActions::keyboard},
        {"About Quillet", &ApplicationActions::about},
        {"Quit", &ApplicationActions::quit},
    }};
    const FullMenuBar full(menus, applicationActions);
    QMenu context;
    menus.fillContextMenu(context, &applicationActions);
    // Compares addresses, not titles: two separate actions with equal text would fail. The
    // expected address comes from a reference and is never null, so an entry missing from a menu
    // fails too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        QAction* const action = &(applicationActions.*c.action)();
        EXPECT_EQ(barItem(full.bar, c.title), action);
        EXPECT_EQ(item(context, c.title), action);
    }
    // The program folder's entry is the program menu's own, shared the same way.
    QAction* const folder = barItem(full.bar, "Show program folder");
    // Without this, an entry missing from both menus would pass, as two null pointers compare
    // equal.
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(item(context, "Show program folder"), folder);
}

TEST_F(CalculatorMenusTest, AnApplicationEntryOpensTheSameWindowFromEitherMenu) {
    DisplaySettings display{test.store};
    CalculatorWindow main(new QWidget, display, Localization::shared(), settings);
    main.setHelpSources(plainHelpFacts());
    struct Case {
        const char* title;
        // Lambdas without captures convert to this plain function pointer, which lets the table be
        // constexpr. Each spells out QWidget* as its return type because the conversion needs the
        // exact signature.
        QWidget* (*shown)(const CalculatorWindow&);
    };
    static constexpr std::array<Case, 3> cases{{
        {"Settings\u2026", [](const CalculatorWindow& w) -> QWidget* { return w.settingsView(); }},
        {"Keyboard\u2026",
         [](const CalculatorWindow& w) -> QWidget* { return w.keyboardWindow(); }},
        {"About Quillet", [](const CalculatorWindow& w) -> QWidget* { return w.aboutWindow(); }},
    }};
    // Uses the actions of main, not those of the fixture, because the views checked below belong
    // to main.
    const FullMenuBar full(menus, main.applicationActions());
    QMenu context;
    menus.fillContextMenu(context, &main.applicationActions());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The view does not exist until its entry is first triggered; afterwards the same one is
        // reused. Hiding it between the two triggers makes the second visibility check prove that
        // the context menu brought it back.
        EXPECT_EQ(c.shown(main), nullptr);
        barItem(full.bar, c.title)->trigger();
        QWidget* const opened = c.shown(main);
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(opened->isVisible());
        opened->hide();
        item(context, c.title)->trigger();
        EXPECT_EQ(c.shown(main), opened);
        EXPECT_TRUE(opened->isVisible());
    }
}

// The deadline only keeps a Quit that does not quit from hanging the test.
TEST_F(CalculatorMenusTest, QuitEndsTheApplicationFromEitherMenu) {
    const FullMenuBar full(menus, applicationActions);
    QMenu context;
    menus.fillContextMenu(context, &applicationActions);
    for (QAction* quit : {barItem(full.bar, "Quit"), item(context, "Quit")}) {
        ASSERT_NE(quit, nullptr);
        // Runs once exec() below has started its event loop. Triggered directly, the request to
        // quit would come before there is a loop to end.
        QTimer::singleShot(0, quit, [quit] { quit->trigger(); });
        QTimer::singleShot(30000, quit, [] { QCoreApplication::exit(1); });
        // The exit code tells the two ways out apart: 0 from Quit, 1 from the deadline.
        EXPECT_EQ(QCoreApplication::exec(), 0);
    }
}

} // namespace
} // namespace quillet::test
