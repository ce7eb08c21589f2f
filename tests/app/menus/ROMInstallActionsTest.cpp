// Installing a ROM file from the program: the menu entry for firmware models, the checks and
// questions before anything is written, and a model that runs at once afterwards.
#include "app/menus/ROMInstallActions.h"

#include "PrivateUserFolders.h"
#include "app/dialogs/ClearMemoryPrompt.h"
#include "app/menus/CalculatorActions.h"
#include "core/model/CalculatorModel.h"
#include "core/settings/Localization.h"
#include "host/CalculatorBank.h"
#include "host/TestPlatform.h"
#include "nut/ROMSearch.h"
#include "support/FileContents.h"
#include "support/KeyEchoFirmware.h"
#include "support/NutAssembler.h"
#include "support/SpecialFiles.h"
#include "support/TemporaryFolder.h"

#include <QAction>
#include <QMenu>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillet::test {
namespace {

// Answers in the user's place and writes down what was asked.
class AnsweringDialogs : public ROMInstallDialogs {
public:
    // An empty chosen is returned as an empty optional, which the menu entry takes as a cancelled
    // dialog.
    std::optional<std::filesystem::path> chooseFile(const std::string& title) override {
        asked.push_back("choose: " + title);
        return chosen;
    }
    void alert(const std::string& message, const std::string& info) override {
        asked.push_back("alert: " + message + " | " + info);
    }
    // The second argument, the explanatory text, is not recorded, so expected strings for a
    // question hold just the message and the label of the button that goes on.
    bool confirm(const std::string& message, const std::string&,
                 const std::string& proceed) override {
        asked.push_back("confirm: " + message + " [" + proceed + "]");
        // Answers are used up from the front, one per question. With none left the reply is no, so
        // a question that a test did not plan for stops the installation instead of letting it
        // through.
        const bool answer = answers.empty() ? false : answers.front();
        if (!answers.empty()) {
            answers.pop_front();
        }
        return answer;
    }

    std::optional<std::filesystem::path> chosen;
    std::deque<bool> answers;
    std::vector<std::string> asked;
};

// With this image the display lights up after installing; with dark the model accepts the file but
// shows nothing, which is what raises the "stays dark" question. Both are kept as text so that the
// installed file can be compared byte for byte.
const std::string echo = toObjectText(KeyEchoFirmware::image());
const std::string dark = "0000:000\n";

// Member order matters here. The language is saved before the constructor body changes it, the
// paths are built from folders, and platform is built from test and search. The actions are
// declared after the bank they refer to and so are destroyed before it.
class ROMInstallActionsTest : public testing::Test {
protected:
    ROMInstallActionsTest() {
        Localization::shared().setLanguage(Language::english);
        bank = std::make_unique<CalculatorBank>(platform);
        bank->activate(CalculatorModel::hp15c());
        // The raw pointer is taken before ownership moves into actions, so tests can still set
        // answers and read questions. It stays valid as long as actions holds the dialogs.
        auto answering = std::make_unique<AnsweringDialogs>();
        dialogs = answering.get();
        actions = std::make_unique<ROMInstallActions>(*bank, ROMInstaller(romFolder),
                                                      std::move(answering));
    }
    ~ROMInstallActionsTest() override { Localization::shared().setLanguage(languageBefore); }

    // The name is the same on each call, so a later call replaces the earlier content. The refusal
    // messages quote this name.
    std::filesystem::path file(const std::string& bytes) const {
        return source.write("picked.obj", bytes);
    }
    Calculator& hp15c() const { return (*bank)[CalculatorModel::hp15c()]; }

    Language languageBefore = Localization::shared().language();
    PrivateUserFolders folders;
    TestPlatform test;
    TemporaryFolder source;
    std::filesystem::path romFolder = folders.data() / "Quillet";
    std::filesystem::path installed = romFolder / "15c.obj";
    // The user's folder is the one the bank searches, as in the application.
    const ROMSearch search{{romFolder}};
    const Platform platform{test.store,         test.clock, test.timers, search,
                            test.willTerminate, {},         {}};
    std::unique_ptr<CalculatorBank> bank;
    AnsweringDialogs* dialogs = nullptr;
    std::unique_ptr<ROMInstallActions> actions;
};

TEST_F(ROMInstallActionsTest, AGoodFileRunsTheModelAtOnceWithoutAQuestion) {
    // Without a file the model must be unavailable at first, or the checks after installing would
    // prove nothing.
    ASSERT_FALSE(hp15c().isAvailable());
    EXPECT_TRUE(actions->install(file(echo), CalculatorModel::hp15c()));
    EXPECT_TRUE(dialogs->asked.empty());
    EXPECT_EQ(bytesOf(installed), echo);
    EXPECT_TRUE(hp15c().isAvailable());
    EXPECT_TRUE(hp15c().isActive());
    // The test does nothing between installing and this check to make the firmware run, so install
    // itself must have brought the model as far as lighting its display.
    EXPECT_NE(hp15c().display(), LCDContent::blank);
}

struct RefusedCase {
    const char* what;
    std::string bytes;
    // Holds just the beginning of the expected entry, compared with starts_with, so the rest of
    // the explanation may change freely.
    const char* alert;
};

TEST_F(ROMInstallActionsTest, AFileThatIsNoROMIsRefusedAndWritesNothing) {
    const std::vector<RefusedCase> cases{
        {"empty", "", "alert: \u201Cpicked.obj\u201D is not a ROM object file. | A ROM object"},
        {"text", "Hello\n", "alert: \u201Cpicked.obj\u201D is not a ROM object file. | A ROM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The dialogs serve all cases in turn. Clearing them lets the count below mean exactly one
        // alert for this file.
        dialogs->asked.clear();
        EXPECT_FALSE(actions->install(file(c.bytes), CalculatorModel::hp15c()));
        ASSERT_EQ(dialogs->asked.size(), 1U);
        EXPECT_TRUE(dialogs->asked[0].starts_with(c.alert)) << dialogs->asked[0];
        // Not even the target folder may exist, so the content has to be checked before any folder
        // is created.
        EXPECT_FALSE(std::filesystem::exists(romFolder));
        EXPECT_FALSE(hp15c().isAvailable());
    }
    dialogs->asked.clear();
    // A folder with a fitting name fails on reading, not on its content, and gets a different
    // alert that carries the full path.
    std::filesystem::create_directory(source.path() / "folder.obj");
    EXPECT_FALSE(actions->install(source.path() / "folder.obj", CalculatorModel::hp15c()));
    EXPECT_EQ(dialogs->asked,
              std::vector<std::string>{"alert: \u201Cfolder.obj\u201D cannot be read: it is not a "
                                       "regular file | " +
                                       (source.path() / "folder.obj").string()});
    EXPECT_FALSE(std::filesystem::exists(romFolder));
}

TEST_F(ROMInstallActionsTest, AFileThatLeavesTheModelDarkIsInstalledOnlyWhenTheUserGoesOn) {
    dialogs->answers = {false};
    EXPECT_FALSE(actions->install(file(dark), CalculatorModel::hp15c()));
    EXPECT_EQ(dialogs->asked,
              std::vector<std::string>{
                  "confirm: The HP-15C stays dark with this file. [Install anyway]"});
    EXPECT_FALSE(std::filesystem::exists(installed));

    // The refused attempt left no file behind, so one answer is enough: there is nothing to
    // replace and no second question.
    dialogs->answers = {true};
    EXPECT_TRUE(actions->install(file(dark), CalculatorModel::hp15c()));
    EXPECT_EQ(bytesOf(installed), dark);
    // It runs, though it shows nothing.
    EXPECT_TRUE(hp15c().isAvailable());
}

TEST_F(ROMInstallActionsTest, AnInstalledFileIsReplacedOnlyAfterTheUserConfirms) {
    ASSERT_TRUE(actions->install(file(echo), CalculatorModel::hp15c()));
    const std::string question = "confirm: Replace the installed ROM file of the HP-15C? [Replace]";
    // Dark, then installed: two questions, and the second answer decides.
    dialogs->answers = {true, false};
    // The dark question takes true and the replace question takes false, so install returns false.
    // The old file and the lit display must both survive this.
    EXPECT_FALSE(actions->install(file(dark), CalculatorModel::hp15c()));
    EXPECT_EQ(dialogs->asked.back(), question);
    EXPECT_EQ(bytesOf(installed), echo);
    EXPECT_NE(hp15c().display(), LCDContent::blank);

    dialogs->asked.clear();
    dialogs->answers = {true};
    // The added comment line changes the bytes but not the program. The display still lights, so
    // replacing is the one question left, and the comparison at the end can tell the new file from
    // the old.
    const std::string second = toObjectText(KeyEchoFirmware::image()) + "# the same again\n";
    EXPECT_TRUE(actions->install(file(second), CalculatorModel::hp15c()));
    EXPECT_EQ(dialogs->asked, std::vector<std::string>{question});
    EXPECT_EQ(bytesOf(installed), second);
}

TEST_F(ROMInstallActionsTest, WhatIsNoFileWhereTheROMGoesIsReportedBeforeAnyQuestion) {
    std::filesystem::create_directories(romFolder);
    // A pipe exists without being a regular file, so a check for mere existence would take it for
    // an installed ROM file that could be replaced.
    makePipe(installed);
    // Dark, so a question would come first if the place were not looked at before.
    EXPECT_FALSE(actions->install(file(dark), CalculatorModel::hp15c()));
    EXPECT_EQ(dialogs->asked,
              std::vector<std::string>{"alert: Installing failed | " + installed.string() +
                                       ": it is not a regular file"});
    // symlink_status reads the type of the entry without opening it, which matters because opening
    // a pipe for reading can wait for a writer.
    EXPECT_EQ(std::filesystem::symlink_status(installed).type(), std::filesystem::file_type::fifo);
    EXPECT_FALSE(hp15c().isAvailable());

    auto answering = std::make_unique<AnsweringDialogs>();
    // The reference is taken before the move and stays usable because nowhere owns the dialogs
    // until the test ends.
    const AnsweringDialogs& asked = *answering;
    ROMInstallActions nowhere(*bank, ROMInstaller({}), std::move(answering));
    EXPECT_FALSE(nowhere.install(file(echo), CalculatorModel::hp15c()));
    EXPECT_EQ(asked.asked, std::vector<std::string>{"alert: Installing failed | 15c.obj: there is "
                                                    "no folder for your own files; HOME or "
                                                    "XDG_DATA_HOME names one"});
    // An empty folder joined with the file name gives the relative path 15c.obj, which would land
    // in the working directory.
    EXPECT_FALSE(std::filesystem::exists("15c.obj"));
}

TEST_F(ROMInstallActionsTest, TheMenuEntryAsksForAFileForTheModelItWasBuiltFor) {
    QMenu none;
    actions->addItem(none, CalculatorModel::hp10c());
    EXPECT_TRUE(none.actions().isEmpty());

    // Set before the entry is built, so both its text and the title of the file dialog are
    // expected in German.
    Localization::shared().setLanguage(Language::german);
    QMenu menu;
    actions->addItem(menu, CalculatorModel::hp15c());
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text().toStdString(), "ROM-Datei installieren \u2026");
    // Cancelled: nothing happens.
    menu.actions()[0]->trigger();
    EXPECT_EQ(dialogs->asked,
              std::vector<std::string>{"choose: ROM-Datei für den HP-15C installieren"});
    EXPECT_FALSE(std::filesystem::exists(romFolder));

    // The same action is triggered again, now with a file, and must go through the whole
    // installation for the model given to addItem.
    dialogs->chosen = file(echo);
    menu.actions()[0]->trigger();
    EXPECT_EQ(bytesOf(installed), echo);
    EXPECT_TRUE(hp15c().isAvailable());
}

TEST_F(ROMInstallActionsTest, BothMenusOfAFirmwareModelOfferTheEntryAfterTheHint) {
    // Needed just to construct CalculatorActions. The override may be private because callers
    // reach it through the base class.
    class NoPrompt : public ClearMemoryPrompt {
        bool confirm(const CalculatorModel&) override { return false; }
    } prompt;
    // Models are looked up in the same bank that the installation works on, so a menu built after
    // installing sees the model as available.
    CalculatorActions calculatorActions(
        [this](const CalculatorModel& model) -> Calculator& { return (*bank)[model]; }, prompt,
        romFolder);
    calculatorActions.setROMInstall(*actions);
    // Separators are listed as "---" so that they keep their place and the positions checked below
    // match the menu.
    const auto titles = [](const QMenu& menu) {
        std::vector<std::string> result;
        for (const QAction* action : menu.actions()) {
            result.push_back(action->isSeparator() ? "---" : action->text().toStdString());
        }
        return result;
    };
    QMenu context;
    calculatorActions.addItems(context, CalculatorModel::hp15c());
    const auto shown = titles(context);
    // Stops the test before the fixed positions 1 and 2 are read from a shorter list.
    ASSERT_GE(shown.size(), 3U);
    EXPECT_TRUE(shown[1].starts_with("ROM file 15c.obj missing")) << shown[1];
    EXPECT_EQ(shown[2], "Install ROM file\u2026");

    // Installed, the model keeps the entry, to replace its file; the hint is gone.
    ASSERT_TRUE(actions->install(file(echo), CalculatorModel::hp15c()));
    QMenu bar;
    calculatorActions.addMenuBarItems(bar, CalculatorModel::hp15c());
    // Being first shows that the hint, which stood right before this entry in the other menu, has
    // gone.
    EXPECT_EQ(titles(bar).front(), "Install ROM file\u2026");
    QMenu engine;
    calculatorActions.addMenuBarItems(engine, CalculatorModel::hp10c());
    // Looking for "ROM" anywhere in a title covers the hint as well as the install entry.
    for (const auto& title : titles(engine)) {
        EXPECT_EQ(title.find("ROM"), std::string::npos) << title;
    }
}

TEST_F(ROMInstallActionsTest, TheHP10CNeedsNoFile) {
    // The file is one that the HP-15C accepts, so the refusal comes from the model alone. The
    // alert has no explanation, hence the expected text ends right after the divider.
    EXPECT_FALSE(actions->install(file(echo), CalculatorModel::hp10c()));
    EXPECT_EQ(dialogs->asked, std::vector<std::string>{"alert: The HP-10C needs no ROM file. | "});
    EXPECT_FALSE(std::filesystem::exists(romFolder));
}

} // namespace
} // namespace quillet::test
