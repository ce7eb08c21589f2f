/*
 * Checks the titles, order and entries of the menus that StandardMenus puts on a menu bar, and how
 * they follow the interface language. The fixture owns the bar and the actions, and each test
 * builds a StandardMenus over them after choosing a language. Switching the shared localization
 * afterwards must change the titles in place, without building anything again. Because that
 * localization outlives a single test, the fixture restores the language it found.
 */
#include "app/menus/StandardMenus.h"

#include "PrivateUserFolders.h"
#include "app/menus/ApplicationActions.h"
#include "core/settings/Localization.h"

#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillet {
namespace {

class StandardMenusTest : public testing::Test {
protected:
    StandardMenusTest() : languageBefore(Localization::shared().language()) {}
    ~StandardMenusTest() override { Localization::shared().setLanguage(languageBefore); }

    // Reads the bar itself in its own order, so comparing the result checks the positions of the
    // menus as well as their texts.
    std::vector<std::string> titles() const {
        std::vector<std::string> result;
        for (const QAction* action : bar.actions()) {
            result.push_back(action->text().toStdString());
        }
        return result;
    }

    test::PrivateUserFolders folders;
    Language languageBefore;
    QMenuBar bar;
    ApplicationActions actions{Localization::shared()};
};

TEST_F(StandardMenusTest, TheFileMenuOpensSettingsAndQuitsInTheInterfaceLanguage) {
    Localization::shared().setLanguage(Language::german);
    const StandardMenus menus(bar, Localization::shared(), actions);
    EXPECT_EQ(titles(), std::vector<std::string>{"Datei"});
    EXPECT_EQ(bar.actions()[0]->menu()->title().toStdString(), "Datei");
    // Comparing addresses proves that the menu holds the shared actions themselves and not copies
    // with the same text. First and last are fixed, while other entries may stand between them.
    EXPECT_EQ(bar.actions()[0]->menu()->actions().front(), &actions.settings());
    EXPECT_EQ(bar.actions()[0]->menu()->actions().back(), &actions.quit());
    EXPECT_EQ(actions.settings().text().toStdString(), "Einstellungen \u2026");
    // On macOS Qt uses such roles to move entries into the application menu, so they must not
    // depend on the translated text.
    EXPECT_EQ(actions.settings().menuRole(), QAction::PreferencesRole);
    EXPECT_EQ(actions.quit().text().toStdString(), "Beenden");
    EXPECT_EQ(actions.quit().shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(actions.quit().menuRole(), QAction::QuitRole);

    Localization::shared().setLanguage(Language::english);
    EXPECT_EQ(titles(), std::vector<std::string>{"File"});
    EXPECT_EQ(actions.settings().text().toStdString(), "Settings\u2026");
    EXPECT_EQ(actions.quit().text().toStdString(), "Quit");
}

TEST_F(StandardMenusTest, RetitlesStandardMenusAddedLaterAndLeavesOthersAlone) {
    Localization::shared().setLanguage(Language::english);
    const StandardMenus menus(bar, Localization::shared(), actions);
    // Added in German while English is in force, this title must become "Edit", so standard titles
    // are recognised in either language. "View" is not among those translated and keeps its text
    // through both switches.
    bar.addMenu("Bearbeiten");
    bar.addMenu("View");
    bar.addMenu("Fenster");
    bar.addMenu("Help");
    EXPECT_EQ(titles(), (std::vector<std::string>{"File", "Edit", "View", "Window", "Help"}));

    Localization::shared().setLanguage(Language::german);
    EXPECT_EQ(titles(),
              (std::vector<std::string>{"Datei", "Bearbeiten", "View", "Fenster", "Hilfe"}));
}

TEST_F(StandardMenusTest, HelpComesLastOnceAddedAndOpensTheKeyboardAndAboutWindows) {
    Localization::shared().setLanguage(Language::english);
    StandardMenus menus(bar, Localization::shared(), actions);
    bar.addMenu("Model");
    menus.addHelpMenu();
    // The second call must add nothing: the list below has a single Help, placed after the "Model"
    // menu that was added before the first call.
    menus.addHelpMenu();
    EXPECT_EQ(titles(), (std::vector<std::string>{"File", "Model", "Help"}));
    const QMenu& help = *bar.actions().back()->menu();
    // Compares the complete list, so an extra entry or a changed order fails too.
    EXPECT_EQ(help.actions(), (QList<QAction*>{&actions.keyboard(), &actions.about()}));
    EXPECT_EQ(actions.keyboard().text().toStdString(), "Keyboard\u2026");
    EXPECT_EQ(actions.about().text().toStdString(), "About Quillet");
    EXPECT_EQ(actions.about().menuRole(), QAction::AboutRole);

    Localization::shared().setLanguage(Language::german);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Datei", "Model", "Hilfe"}));
    EXPECT_EQ(actions.keyboard().text().toStdString(), "Tastatur \u2026");
    EXPECT_EQ(actions.about().text().toStdString(), "Über Quillet");
}

} // namespace
} // namespace quillet
