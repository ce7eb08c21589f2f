// The program menu's entries and actions over an HP-10C in memory and a store in a temporary
// folder, with every question answered by the test: the menus' items and enabled states, save,
// overwrite, delete and load, and the alerts of an empty memory and a failed write; and a save
// that finds another writer holding the file, which waits on the event loop.
#include "app/menus/ProgramActions.h"

#include "PrivateUserFolders.h"
#include "app/dialogs/ProgramChooser.h"
#include "app/keyboard/KeyboardMonitor.h"
#include "app/platform/PhotoAssets.h"
#include "app/startup/TerminationSignals.h"
#include "app/view/CalculatorView.h"
#include "core/files/FileLock.h"
#include "core/keys/KeyCode.h"
#include "core/keys/Keyboard.h"
#include "core/lcd/DisplayText.h"
#include "core/settings/DisplaySettings.h"
#include "core/settings/Localization.h"
#include "core/settings/MemorySettingsStore.h"
#include "core/text/Strings.h"
#include "host/CalculatorSession.h"
#include "host/TestPlatform.h"
#include "programs/LibraryFile.h"
#include "programs/ProgramLibrary.h"
#include "programs/ProgramReader.h"
#include "support/KeyPresses.h"
#include "support/NutAssembler.h"
#include "support/ProgramFixtures.h"
#include "support/TemporaryFolder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quillet {
namespace {

// Answers from the test's script, and a log of every question asked.
class ScriptedDialogs : public ProgramDialogs {
public:
    // Each override writes one line to the log in the form "kind: text | detail". The tests
    // compare whole logs, so a question asked twice, or in another order, fails a test as surely
    // as a wrong text.
    void alert(const std::string& message, const std::string& info) override {
        log.push_back("alert: " + message + " | " + info);
    }
    bool confirmDelete(const std::string& question, const std::string& info) override {
        log.push_back("confirm: " + question + " | " + info);
        // A question the script did not foresee is a test failure, yet it still gets the declining
        // answer. ADD_FAILURE does not stop the test, and front() on an empty deque would be
        // undefined.
        if (confirmations.empty()) {
            ADD_FAILURE() << "unexpected question " << question;
            return false;
        }
        const bool answer = confirmations.front();
        confirmations.pop_front();
        return answer;
    }
    std::optional<std::string> askName(const std::string& title,
                                       const std::string& initial) override {
        log.push_back("name: " + title + " | " + initial);
        if (names.empty()) {
            ADD_FAILURE() << "unexpected name dialog " << title;
            return std::nullopt;
        }
        // The answer is copied out before pop_front destroys the element; a reference would dangle
        // at the return.
        const auto answer = names.front();
        names.pop_front();
        return answer;
    }
    void showWaiting(const std::string& message, std::function<void()> cancel) override {
        log.push_back("waiting: " + message);
        // Kept so that a test can press Cancel itself. hideWaiting sets it back to null, and
        // calling an empty std::function throws, so a test may call it only while the indication
        // shows.
        cancelWaiting = std::move(cancel);
    }
    void hideWaiting() override {
        log.push_back("waiting hidden");
        cancelWaiting = nullptr;
    }
    std::optional<std::size_t> chooseProgram(const std::string& title,
                                             const std::vector<ProgramEntry>& entries,
                                             bool withErrors) override {
        // Only the number of entries is logged, with a mark when programs with errors may be
        // chosen. Saving passes that flag and loading does not: "choose: Save program | 350 with
        // errors" against "choose: Load program | 350".
        log.push_back("choose: " + title + " | " + std::to_string(entries.size()) +
                      (withErrors ? " with errors" : ""));
        if (choices.empty()) {
            ADD_FAILURE() << "unexpected chooser " << title;
            return std::nullopt;
        }
        const auto answer = choices.front();
        choices.pop_front();
        return answer;
    }
    void beep() override { log.push_back("beep"); }
    void openFolder(const std::filesystem::path& folder) override {
        log.push_back("open: " + folder.string());
    }

    // Grows until a test clears it, so a test with several steps calls clear() between them to
    // compare one step alone.
    std::vector<std::string> log;
    // Answers are taken from the front, one for each question. For names and choices, std::nullopt
    // is the user cancelling the dialog, which is not the same as an empty deque.
    std::deque<bool> confirmations;
    std::deque<std::optional<std::string>> names;
    std::deque<std::optional<std::size_t>> choices;
    // The Cancel of the waiting indication while it shows.
    std::function<void()> cancelWaiting;
};

constexpr KeyCode keyPR{43};
constexpr KeyCode keyCLx{35};

// Written as ScriptedDialogs::alert logs it, with the prefix and the bar between message and
// detail.
const std::string memoryEmptyAlert =
    "alert: Program memory and data registers are empty. | There is nothing to save.";

class ProgramActionsTest : public testing::Test {
protected:
    // The language is shared by the whole process. The initializer reads the old one before the
    // body switches to English, and the destructor puts it back, so that a test run in German
    // leaves nothing behind for the next.
    ProgramActionsTest() : languageBefore(Localization::shared().language()) {
        Localization::shared().setLanguage(Language::english);
        settings.setModelID("hp10c");
        // The raw pointer is taken before ownership moves into the actions. Tests read the log and
        // fill in answers through it, so it is good for as long as the actions live.
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        actions = std::make_unique<ProgramActions>(bank, settings, store, std::move(scripted));
    }
    ~ProgramActionsTest() override { Localization::shared().setLanguage(languageBefore); }

    static const CalculatorModel& model() { return CalculatorModel::hp10c(); }
    static const ProgramMemory& memory() { return *model().programMemory; }
    // Looked up in the bank at each call instead of being kept, so it follows a bank whose
    // calculators are rebuilt.
    Calculator& calculator() { return bank[model()]; }

    void press(std::initializer_list<KeyCode> codes) { test::press(calculator(), codes); }
    // R1 = 5 and one program line, so the image is not empty and the HP-10C can load it.
    void storeFiveAndAProgram() {
        // The clear comes first so that the 5 does not run on from digits already keyed in, since
        // some tests call this repeatedly. The second half switches to program entry, keys a
        // single 1, and switches back.
        press({keyCLx, Keyboard::digit(5), KeyCode::sto, Keyboard::digit(1), keyPR,
               Keyboard::digit(1), keyPR});
    }
    // The key toggles, so this switches off a calculator that is on. Pressing it twice, as some
    // tests do, leaves the calculator on again.
    void switchOff() { press({KeyCode::on}); }

    std::string fileText() const {
        // Read in binary so that line ends are compared as they were written. When there is no
        // file, nothing is inserted and the result is empty.
        std::ifstream in(store.fileFor(memory()), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void writeFile(const std::string& text) const {
        // A stream does not create folders, and the store's folder does not exist at the start of
        // a test. The temporary stream below is closed at the end of its statement, so the text is
        // on disk on return.
        std::filesystem::create_directories(storeFolder);
        std::ofstream(store.fileFor(memory()), std::ios::binary) << text;
    }
    // The numbers and names of the saved programs, as "1 Loan".
    std::vector<std::string> listing() {
        // Read back through the store, not from a copy, so it shows what a later menu would find
        // in the file.
        std::vector<std::string> result;
        for (const CalculatorProgram& program : store.programs(memory())) {
            result.push_back(std::to_string(program.number) + " " + program.name);
        }
        return result;
    }
    // 50 programs more than a menu shows, of which only number wanted, named so, can be loaded;
    // the calculator's memory is then cleared again. Returns what that program holds.
    static constexpr int wanted = ProgramActions::menuLimit + 20;
    ProgramContent writeLongLibrary(const std::string& wantedName) {
        storeFiveAndAProgram();
        // Taken while the memory still holds the program; the key presses at the end change it.
        const ProgramContent loadable = *calculator().readProgram();
        std::vector<CalculatorProgram> programs;
        for (int number = 1; number <= static_cast<int>(ProgramActions::menuLimit) + 50; ++number) {
            // The fillers hold a single register and no program, so choosing a wrong entry cannot
            // leave the calculator with the content the tests expect.
            programs.push_back(
                {number, number == wanted ? wantedName : "P " + std::to_string(number),
                 number == wanted ? loadable : ProgramContent{{{0xE2, {1}}}}, std::nullopt});
        }
        writeFile(ProgramLibrary::format(programs, memory()));
        press({KeyCode::on, KeyCode::on});
        // Zero in R1 is enough to make the memory differ from the returned content. Without it a
        // load that did nothing would look like a success.
        press({keyCLx, KeyCode::sto, Keyboard::digit(1)});
        return loadable;
    }
    // Saves the content under each name through the store itself.
    void saveAll(const ProgramContent& content, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            // The store returns an error or nothing, hence the assertion on false. Without a
            // program to save over, each call appends, so the numbers follow the order of the
            // names: A, B, C become 1, 2, 3.
            ASSERT_FALSE(store.save(content, name, std::nullopt, memory()));
        }
    }

    // One line per entry, submenu items indented: a separator as "---", a disabled entry
    // followed by " (off)", a submenu's title in brackets.
    static std::vector<std::string> describe(const QMenu& menu, const std::string& indent = "") {
        std::vector<std::string> lines;
        for (QAction* action : menu.actions()) {
            // Tested first because a separator has no text worth showing and its enabled state is
            // of no interest here.
            if (action->isSeparator()) {
                lines.push_back(indent + "---");
                continue;
            }
            // This is the action's own state. A submenu that is off does not mark the lines of its
            // items, which are described by their own actions.
            const std::string off = action->isEnabled() ? "" : " (off)";
            if (QMenu* submenu = action->menu()) {
                lines.push_back(indent + "[" + submenu->title().toStdString() + "]" + off);
                // The recursion indents by two more spaces, so a program in the load menu reads "
                // 1  Loan".
                for (const std::string& line : describe(*submenu, indent + "  ")) {
                    lines.push_back(line);
                }
            } else {
                lines.push_back(indent + action->text().toStdString() + off);
            }
        }
        return lines;
    }
    // Looks one level deep, in submenus with exactly this title in the current language, and
    // returns null when there is no match. A test that triggers the result directly relies on the
    // item being there.
    static QAction* find(const QMenu& menu, const std::string& submenu, const std::string& item) {
        for (QAction* action : menu.actions()) {
            if (action->menu() && action->menu()->title().toStdString() == submenu) {
                for (QAction* inner : action->menu()->actions()) {
                    if (inner->text().toStdString() == item) {
                        return inner;
                    }
                }
            }
        }
        return nullptr;
    }

    // The members are built in this order and destroyed in reverse. Each one is handed those it
    // needs from above: settings its store, the session its platform and settings, the store its
    // folder. The actions come last, so they go first, while the bank and store they refer to
    // still exist.
    test::PrivateUserFolders folders;
    Language languageBefore;
    test::TestPlatform platform;
    MemorySettingsStore settingsStore;
    AppSettings settings{settingsStore};
    CalculatorSession session{platform.platform, settings};
    CalculatorBank& bank = session.bank();
    test::TemporaryFolder programsFolder;
    // Names a folder that is not created here. The test of the folder entry relies on its absence.
    std::filesystem::path storeFolder = programsFolder.path() / "Quillet";
    UserPrograms store{storeFolder};
    // Owned by the actions, not by this pointer.
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<ProgramActions> actions;
};

TEST_F(ProgramActionsTest, MenusShowTheProgramsAndWhatCanBeDoneWithThem) {
    // A program that cannot be read keeps its number and name and shows the offending line behind
    // them.
    const std::string broken = "2  Broken  (bad line “ZZ  nonsense”)";
    // The ampersand has to appear doubled in the menus, because Qt takes a single one as the mark
    // of a mnemonic. The second program holds a line that is no register, so it cannot be loaded,
    // but it can still be saved over.
    const std::string library = "HP10C\n\nPROGRAM 1\nNAME Rent & Tax\nE1  05000000000000\nEND\n"
                                "PROGRAM 2\nNAME Broken\nZZ  nonsense\nEND\n";
    struct Case {
        const char* name;
        bool withPrograms;
        bool off;
        bool context;
        Language language;
        std::vector<std::string> lines;
    };
    // With the calculator off, the menu bar disables the two submenus and leaves their items as
    // they are. The context menu leaves the submenus enabled and disables the items within, along
    // with copy and paste. The folder entry in the menu bar stays enabled in both states.
    const Case cases[] = {
        {"menu bar, no programs",
         false,
         false,
         false,
         Language::english,
         {"[Load program]", "  No saved programs (off)", "[Save program]", "  ---", "  New…", "---",
          "Show program folder"}},
        {"menu bar, no programs, German",
         false,
         false,
         false,
         Language::german,
         {"[Programm laden]", "  Keine Programme gespeichert (off)", "[Programm speichern]",
          "  ---", "  Neu …", "---", "Programmordner zeigen"}},
        {"menu bar, programs",
         true,
         false,
         false,
         Language::english,
         {"[Load program]", "  1  Rent && Tax", "  " + broken + " (off)", "[Save program]",
          "  1  Rent && Tax", "  " + broken, "  ---", "  New…", "---", "Show program folder"}},
        {"menu bar, calculator off",
         true,
         true,
         false,
         Language::english,
         {"[Load program] (off)", "  1  Rent && Tax", "  " + broken + " (off)",
          "[Save program] (off)", "  1  Rent && Tax", "  " + broken, "  ---", "  New…", "---",
          "Show program folder"}},
        {"context menu, no programs",
         false,
         false,
         true,
         Language::english,
         {"---", "[Load program]", "  No saved programs (off)", "[Save program]", "  ---", "  New…",
          "Copy program", "Paste program"}},
        {"context menu, programs",
         true,
         false,
         true,
         Language::english,
         {"---", "[Load program]", "  1  Rent && Tax", "  " + broken + " (off)", "[Save program]",
          "  1  Rent && Tax", "  " + broken, "  ---", "  New…", "Copy program", "Paste program"}},
        {"context menu, calculator off",
         true,
         true,
         true,
         Language::english,
         {"---", "[Load program]", "  1  Rent && Tax (off)", "  " + broken + " (off)",
          "[Save program]", "  1  Rent && Tax (off)", "  " + broken + " (off)", "  ---",
          "  New… (off)", "Copy program (off)", "Paste program (off)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh HP-10C is on; each case has its own calculators and files.
        test::TestPlatform own;
        // Switching a calculator off would carry over into the next case if the fixture's bank
        // were used.
        CalculatorBank ownBank{own.platform};
        test::TemporaryFolder ownFolder;
        UserPrograms ownStore{ownFolder.path()};
        ProgramActions ownActions(ownBank, settings, ownStore, std::make_unique<ScriptedDialogs>());
        if (c.withPrograms) {
            // This store lies directly in the temporary folder, which exists already, so no folder
            // has to be made before writing.
            std::ofstream(ownStore.fileFor(memory()), std::ios::binary) << library;
        }
        if (c.off) {
            ownBank[model()].keyDown(KeyCode::on);
            ownBank[model()].keyUp();
        }
        // Set before the menu is built, since the texts are fixed in the actions at that moment.
        Localization::shared().setLanguage(c.language);
        QMenu menu;
        if (c.context) {
            ownActions.addContextItems(menu);
        } else {
            ownActions.addTo(menu);
        }
        EXPECT_EQ(describe(menu), c.lines);
    }
}

TEST_F(ProgramActionsTest, AModelWithoutProgramMemoryGetsOnlyAnInactiveLine) {
    // A copy, so that removing the program memory does not touch the model the other tests share.
    CalculatorModel without = model();
    without.programMemory.reset();
    QMenu bar;
    actions->addTo(bar, without);
    EXPECT_EQ(describe(bar), std::vector<std::string>{"No programs for the HP-10C (off)"});
    QMenu context;
    actions->addContextItems(context, without);
    EXPECT_TRUE(context.actions().empty());
}

TEST_F(ProgramActionsTest, TheMenusFollowTheCurrentModelAndFilesChangedOutside) {
    QMenu menu;
    // Built once with no library file present; the same menu is then built again after the file
    // has appeared. The new entry proves that the store is read at each build.
    actions->rebuild(menu);
    EXPECT_EQ(find(menu, "Load program", "1  Loan"), nullptr);

    writeFile("HP10C\nPROGRAM 1\nNAME Loan\nE1  05000000000000\nEND\n");
    actions->rebuild(menu);
    EXPECT_NE(find(menu, "Load program", "1  Loan"), nullptr);
    // Clearing a QMenu removes its actions but not the submenus it owns as children. If a rebuild
    // left them, there would be four here after two builds, and two more with each further one.
    EXPECT_EQ(menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size(), 2)
        << "the submenus of the first build are gone";

    // The HP-11C has no ROM here, so it cannot transfer.
    settings.setModelID("hp11c");
    actions->rebuild(menu);
    // Load, save, a separator and the folder entry. The load submenu itself is disabled, and the
    // HP-10C's program must not be offered for another model.
    ASSERT_EQ(menu.actions().size(), 4);
    EXPECT_FALSE(menu.actions()[0]->isEnabled());
    EXPECT_EQ(find(menu, "Load program", "1  Loan"), nullptr);
}

TEST_F(ProgramActionsTest, SavingNewAsksForANameAndAppendsTheProgram) {
    // One program is there beforehand, so appending gives number 2 and shows that the first is
    // kept.
    saveAll(ProgramContent{{{0xE2, {1}}}}, {"First"});
    storeFiveAndAProgram();
    dialogs->names = {"Two Words"};
    QMenu menu;
    actions->addContextItems(menu);
    find(menu, "Save program", "New…")->trigger();

    // The log holds the name question and nothing else: a save that succeeds is not announced.
    EXPECT_EQ(dialogs->log, std::vector<std::string>{"name: Save new program | "});
    EXPECT_EQ(listing(), (std::vector<std::string>{"1 First", "2 Two Words"}));
    const std::string text = fileText();
    // The text is checked as well as the parsed list, since a fault shared by writer and reader
    // would not show in the list.
    EXPECT_NE(text.find("PROGRAM 2\nNAME Two Words\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nE1  05000000000000\n"), std::string::npos) << text;
    EXPECT_EQ(store.programs(memory())[1].content, *calculator().readProgram());
}

TEST_F(ProgramActionsTest, OverwritingProposesTheOldNameAndKeepsTheNumber) {
    saveAll(ProgramContent{{{0xE2, {1}}}}, {"A", "B", "Loan", "D"});
    storeFiveAndAProgram();
    struct Case {
        const char* name;
        std::optional<std::string> answer;
        std::vector<std::string> listing;
        bool replaced;
    };
    // The order matters, for all cases work on one store. The cancelled case has to come before
    // the others: once program 3 has been replaced it equals the calculator's memory, and a cancel
    // could no longer be told from a save. The last case starts from the content saved by the
    // second.
    const Case cases[] = {
        {"cancelled", std::nullopt, {"1 A", "2 B", "3 Loan", "4 D"}, false},
        {"kept name", "Loan", {"1 A", "2 B", "3 Loan", "4 D"}, true},
        {"new name", "Loan 2", {"1 A", "2 B", "3 Loan 2", "4 D"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Index 2 is program 3. It is read anew for each case so that the question is checked
        // against the name the file holds now.
        const CalculatorProgram over = store.programs(memory())[2];
        dialogs->log.clear();
        dialogs->names = {c.answer};
        actions->save(model(), over);
        EXPECT_EQ(dialogs->log, std::vector<std::string>{"name: Overwrite program 3 “" + over.name +
                                                         "” | " + over.name});
        EXPECT_EQ(listing(), c.listing);
        // Compares the two truth values, so a cancelled case fails if the content was replaced,
        // and the others fail if it was not.
        EXPECT_EQ(store.programs(memory())[2].content == *calculator().readProgram(), c.replaced);
    }
}

TEST_F(ProgramActionsTest, AnEmptyMemoryIsNeverSavedAndOffersToDeleteTheProgramSavedOver) {
    const ProgramContent saved{{{0xE2, {1}}}};
    struct Case {
        const char* name;
        std::optional<int> over;
        std::deque<bool> confirmations;
        std::vector<std::string> log;
        std::vector<std::string> listing;
    };
    const std::string question = "confirm: Delete program 2 “B”? | Program memory and data "
                                 "registers are empty. The program will be removed from the "
                                 "list, the following programs move up.";
    // The calculator is fresh and nothing is keyed in, so its memory is empty throughout. No case
    // logs a name question: without a program to save over there is just the alert, and with one
    // the question is whether to delete it.
    const Case cases[] = {
        {"new", std::nullopt, {}, {memoryEmptyAlert}, {"1 A", "2 B", "3 C"}},
        {"over, cancelled", 2, {false}, {question}, {"1 A", "2 B", "3 C"}},
        {"over, deleted", 2, {true}, {question}, {"1 A", "2 C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, as the last one removes a program.
        test::TemporaryFolder folder;
        UserPrograms own{folder.path()};
        for (const char* name : {"A", "B", "C"}) {
            ASSERT_FALSE(own.save(saved, name, std::nullopt, memory()));
        }
        auto scripted = std::make_unique<ScriptedDialogs>();
        ScriptedDialogs& answers = *scripted;
        answers.confirmations = c.confirmations;
        ProgramActions ownActions(bank, settings, own, std::move(scripted));
        std::optional<CalculatorProgram> over;
        if (c.over) {
            // Program numbers start at 1 and the list at 0, so saving over program 2 takes element
            // 1.
            over = own.programs(memory())[static_cast<std::size_t>(*c.over - 1)];
        }
        ownActions.save(model(), over);
        EXPECT_EQ(answers.log, c.log);
        std::vector<std::string> names;
        for (const CalculatorProgram& program : own.programs(memory())) {
            names.push_back(std::to_string(program.number) + " " + program.name);
        }
        // After the deletion C has moved from number 3 to 2; when the user declines, the list is
        // as before.
        EXPECT_EQ(names, c.listing);
    }
}

TEST_F(ProgramActionsTest, DeletingRewritesTheFileWithTheLaterProgramsMovedUp) {
    saveAll(ProgramContent{{{0xE2, {1}}}}, {"A", "B", "C"});
    dialogs->confirmations = {true};
    // Nothing was keyed in, so saving over A asks to delete it. A is the first program, which
    // makes both others move: B from 2 to 1 and C from 3 to 2.
    actions->save(model(), store.programs(memory())[0]);
    const std::string text = fileText();
    EXPECT_NE(text.find("PROGRAM 1\nNAME B\n"), std::string::npos) << text;
    EXPECT_NE(text.find("PROGRAM 2\nNAME C\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("PROGRAM 3"), std::string::npos) << text;
    EXPECT_EQ(text.find("NAME A"), std::string::npos) << text;
}

TEST_F(ProgramActionsTest, AFailedWriteShowsTheSystemsReason) {
    // A file where the program folder should be: the folder cannot be made.
    const std::filesystem::path blocked = programsFolder.path() / "blocked";
    std::ofstream(blocked) << "not a folder";
    std::error_code expected;
    // The same operation is tried here first to learn the system's own message. Its wording
    // differs between platforms, so it cannot be written into the test.
    std::filesystem::create_directories(blocked / "Quillet", expected);
    ASSERT_TRUE(expected);

    UserPrograms own{blocked / "Quillet"};
    auto scripted = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& answers = *scripted;
    answers.names = {"Loan"};
    ProgramActions ownActions(bank, settings, own, std::move(scripted));
    // Without a program in memory the save would end at the alert for an empty memory and never
    // reach the file.
    storeFiveAndAProgram();
    ownActions.save(model(), std::nullopt);
    // The name is asked before the write is tried, so the failure follows a question already
    // answered.
    EXPECT_EQ(answers.log,
              (std::vector<std::string>{"name: Save new program | ",
                                        "alert: Saving failed | " + expected.message()}));
    EXPECT_TRUE(own.programs(memory()).empty());
}

TEST_F(ProgramActionsTest, NothingIsAskedWhileTheCalculatorCannotTransfer) {
    saveAll(ProgramContent{{{0xE2, {1}}}}, {"A"});
    const std::string before = fileText();
    // The memory is filled before switching off. Otherwise the silence could not be put down to
    // the calculator being off.
    storeFiveAndAProgram();
    switchOff();
    actions->save(model(), std::nullopt);
    // Saving over a program is tried too, as it takes another path with a question of its own.
    actions->save(model(), store.programs(memory())[0]);
    EXPECT_TRUE(dialogs->log.empty());
    EXPECT_EQ(fileText(), before);
}

TEST_F(ProgramActionsTest, LoadingPutsTheProgramIntoTheCalculatorAndARefusalBeeps) {
    storeFiveAndAProgram();
    const ProgramContent loadable = *calculator().readProgram();
    // Without an end pointer the HP-10C refuses the image.
    const ProgramContent refused{{{0xE1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0}}}};
    writeFile("HP10C\nPROGRAM 1\nNAME Bad\nZZ  nonsense\nEND\n");
    // Appended behind the program that cannot be read, which keeps its place as number 1. So the
    // list holds Bad, Five and Refused, in that order.
    ASSERT_FALSE(store.save(loadable, "Five", std::nullopt, memory()));
    ASSERT_FALSE(store.save(refused, "Refused", std::nullopt, memory()));
    press({KeyCode::on, KeyCode::on});
    // Changes R1 from 5 to 0, so that the later load of Five has a visible effect; the assertion
    // below makes sure of it.
    press({keyCLx, KeyCode::sto, Keyboard::digit(1)});
    const ProgramContent before = *calculator().readProgram();
    ASSERT_NE(before, loadable);

    const std::vector<CalculatorProgram> programs = store.programs(memory());
    ASSERT_EQ(programs.size(), 3);
    // An unreadable program is passed over without even a beep, unlike one whose content the
    // calculator itself turns down below.
    actions->load(programs[0], model());
    EXPECT_TRUE(dialogs->log.empty()) << "a program with an error is not loaded";
    EXPECT_EQ(calculator().readProgram(), before);

    actions->load(programs[2], model());
    EXPECT_EQ(dialogs->log, std::vector<std::string>{"beep"});
    // A refused image must leave the memory as it was, not half replaced.
    EXPECT_EQ(calculator().readProgram(), before);

    dialogs->log.clear();
    QMenu menu;
    actions->addTo(menu);
    // The good program comes last and goes through the menu item, so the wiring of the entry is
    // tested along with the load.
    find(menu, "Load program", "2  Five")->trigger();
    EXPECT_TRUE(dialogs->log.empty());
    EXPECT_EQ(calculator().readProgram(), loadable);
}

// Qt wraps a menu taller than its screen into columns, which run off the screen's side: as many
// programs as one column holds, with the entry for all of them below them.
TEST_F(ProgramActionsTest, AMenuShowsAsManyProgramsAsOneColumnOfTheScreenHolds) {
    QMenu probe;
    const std::size_t fit = ProgramActions::entriesThatFit(probe);
    // The limit on a menu's entries must lie above what the screen holds, or it would decide the
    // number and the column would not be tested at all.
    ASSERT_LT(fit, ProgramActions::menuLimit) << "the test screen is taller than expected";
    // Every row has the same text, so the width changes only when Qt starts another column. That
    // makes the width a measure of wrapping without showing the menu.
    const auto widthOf = [](std::size_t rows) {
        QMenu menu;
        for (std::size_t i = 0; i < rows; ++i) {
            menu.addAction(QStringLiteral("1  P"));
        }
        return menu.sizeHint().width();
    };
    const int oneColumn = widthOf(1);
    // The row added to the programs is the entry for all of them, which must still fit in the same
    // column.
    EXPECT_EQ(widthOf(fit + 1), oneColumn);
    // Not too few either: one row more wraps.
    EXPECT_GT(widthOf(fit + 2), oneColumn);
}

TEST_F(ProgramActionsTest, ALongListShowsItsFirstProgramsAndAnEntryForAllOfThem) {
    QMenu probe;
    const std::size_t limit = ProgramActions::entriesThatFit(probe);
    struct Case {
        std::size_t count;
        bool more;
    };
    // The edge lies between the second and the third case: a list that just fits gets no extra
    // entry, and one program more brings it in. The last case goes far beyond the edge.
    const std::array cases = {Case{3, false}, Case{limit, false}, Case{limit + 1, true},
                              Case{1000, true}};
    for (const Case& c : cases) {
        for (const bool context : {false, true}) {
            SCOPED_TRACE(std::to_string(c.count) + (context ? " context menu" : " menu bar"));
            std::vector<CalculatorProgram> programs;
            for (std::size_t i = 1; i <= c.count; ++i) {
                programs.push_back({static_cast<int>(i), "P " + std::to_string(i),
                                    ProgramContent{{{0xE2, {1}}}}, std::nullopt});
            }
            writeFile(ProgramLibrary::format(programs, memory()));
            QMenu menu;
            if (context) {
                actions->addContextItems(menu);
            } else {
                actions->addTo(menu);
            }
            const auto lines = describe(menu);
            // Up to the limit all programs are listed, beyond it just the first ones; so the last
            // number shown is the smaller of the two.
            const std::size_t shown = std::min(c.count, limit);
            const std::vector<std::string> lastShown = {"  " + std::to_string(shown) + "  P " +
                                                        std::to_string(shown)};
            // Load: the programs shown, then More; save: the same, a separator and New; then the
            // folder entry after a separator, or in the context menu copy and paste.
            const std::size_t loadItems = shown + (c.more ? 1 : 0);
            // The context menu begins with a separator, which moves every following line down by
            // one.
            const std::size_t first = context ? 1 : 0;
            // Counted by hand for three programs in the menu bar: 1 title and 3 programs, 1 title
            // and 3 programs, a separator and New, a separator and the folder entry, 12 in all.
            // The context menu has 13 because of its leading separator. An assertion, since the
            // lines are indexed below.
            ASSERT_EQ(lines.size(), first + 1 + loadItems + 1 + loadItems + 2 + 2);
            // The submenu's title stands at index first, so program n is n lines further on.
            EXPECT_EQ(lines[first + shown], lastShown[0]);
            EXPECT_EQ(lines[first + 1 + loadItems], "[Save program]");
            EXPECT_EQ(lines[first + 1 + loadItems + shown], lastShown[0]);
            if (c.more) {
                // With the extra entry, loadItems is shown + 1, so this is the line right after
                // the last program.
                EXPECT_EQ(lines[first + loadItems], "  More…");
                EXPECT_EQ(lines[first + 1 + loadItems + loadItems], "  More…");
            }
        }
    }
}

TEST_F(ProgramActionsTest, TheChooserReachesAProgramBeyondTheMenu) {
    const ProgramContent loadable = writeLongLibrary("P " + std::to_string(wanted));
    ASSERT_NE(*calculator().readProgram(), loadable);

    QMenu menu;
    actions->addContextItems(menu);
    // The chooser answers with an index from 0. With wanted at 320 this is 319, past the 300
    // programs a menu can show at most.
    dialogs->choices = {wanted - 1};
    ASSERT_NE(find(menu, "Load program", "More…"), nullptr);
    ASSERT_NE(find(menu, "Save program", "More…"), nullptr);
    find(menu, "Load program", "More…")->trigger();
    EXPECT_EQ(dialogs->log, std::vector<std::string>{"choose: Load program | 350"});
    EXPECT_EQ(calculator().readProgram(), loadable);

    dialogs->log.clear();
    // Two visits to the chooser are scripted: the first picks a program and the name question is
    // then cancelled, the second is cancelled in the chooser itself, after which no name may be
    // asked.
    dialogs->choices = {wanted - 1, std::nullopt};
    dialogs->names = {std::nullopt};
    find(menu, "Save program", "More…")->trigger();
    find(menu, "Save program", "More…")->trigger();
    const std::string name = "P " + std::to_string(wanted);
    EXPECT_EQ(dialogs->log,
              (std::vector<std::string>{"choose: Save program | 350 with errors",
                                        "name: Overwrite program " + std::to_string(wanted) + " “" +
                                            name + "” | " + name,
                                        "choose: Save program | 350 with errors"}));
}

// The chooser as the user meets it, offscreen: typing part of a title and Return loads it.
TEST_F(ProgramActionsTest, TheChooserWindowFindsAndLoadsAProgramBeyondTheMenu) {
    constexpr std::size_t count = ProgramActions::menuLimit + 50;
    const ProgramContent loadable = writeLongLibrary("Needle");

    // The cast picks the constructor that takes a parent widget and shows real dialogs. A bare
    // nullptr would also convert to the owning pointer of the other constructor.
    ProgramActions shown(bank, settings, store, static_cast<QWidget*>(nullptr));
    QMenu menu;
    shown.addContextItems(menu);
    bool seen = false;
    // Queued before the entry is triggered, because that call returns only when the modal chooser
    // closes. The timer fires inside the chooser's own event loop.
    QTimer::singleShot(0, [&] {
        // The cast gives null both when no modal window is open and when it is a different one.
        auto* chooser = qobject_cast<ProgramChooser*>(QApplication::activeModalWidget());
        if (chooser == nullptr) {
            ADD_FAILURE() << "no chooser shown";
            return;
        }
        seen = true;
        EXPECT_EQ(chooser->list().model()->rowCount(), static_cast<int>(count));
        // Typed in lower case although the program is called Needle, so the filter must ignore
        // case.
        QTest::keyClicks(&chooser->filterField(), "needle");
        EXPECT_EQ(chooser->list().model()->rowCount(), 1);
        EXPECT_EQ(chooser->countLabel().text().toStdString(), "1 of 350 programs");
        QTest::keyClick(&chooser->filterField(), Qt::Key_Return);
        // If Return did not close the chooser, it is closed here; otherwise the trigger below
        // would never return and the test would hang instead of failing.
        if (chooser->isVisible()) {
            ADD_FAILURE() << "Return did not choose";
            chooser->reject();
        }
    });
    ASSERT_NE(find(menu, "Load program", "More…"), nullptr);
    find(menu, "Load program", "More…")->trigger();
    // Catches the case in which the lambda found no chooser or never ran, so that none of its
    // checks were made.
    EXPECT_TRUE(seen);
    EXPECT_EQ(calculator().readProgram(), loadable);
}

TEST_F(ProgramActionsTest, ShowingTheFolderCreatesItFirst) {
    ASSERT_FALSE(std::filesystem::exists(storeFolder));
    QMenu menu;
    actions->addTo(menu);
    // The folder entry is the last one of the menu bar's menu.
    menu.actions().back()->trigger();
    EXPECT_TRUE(std::filesystem::is_directory(storeFolder));
    EXPECT_EQ(dialogs->log, std::vector<std::string>{"open: " + storeFolder.string()});
}

// The warnings Qt logs while it lives.
class WarningLog {
public:
    // Qt takes a plain function as its handler, which cannot carry an object, so the instance is
    // reached through a static pointer. That allows one log at a time.
    WarningLog() : previous_(qInstallMessageHandler(note)) { current = this; }
    ~WarningLog() {
        // The previous handler is put back first, so no message arrives here once the pointer has
        // been cleared.
        qInstallMessageHandler(previous_);
        current = nullptr;
    }
    // The static pointer refers to this very object, so a copy would restore the handler a second
    // time.
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    std::vector<std::string> lines;

private:
    static void note(QtMsgType type, const QMessageLogContext&, const QString& message) {
        // Messages of other kinds are dropped and not passed to the previous handler. The null
        // check covers a message that arrives between installing the handler and setting the
        // pointer.
        if (current != nullptr && type == QtWarningMsg) {
            current->lines.push_back(message.toStdString());
        }
    }

    static inline WarningLog* current = nullptr;
    QtMessageHandler previous_;
};

// Another writer holds the library file's lock, as the command-line tool does while it saves.
class ProgramActionsWaitTest : public ProgramActionsTest {
protected:
    ProgramActionsWaitTest() {
        // The lock is taken before anything has been saved, so the folder is made here first.
        std::filesystem::create_directories(storeFolder);
        holdLock();
    }

    void holdLock() {
        // A new lock is made before the old one in held is let go, so callers release first. It
        // does not wait: if the lock is not free at once, the error shows in the assertion. That
        // assertion needs a function returning void and could not stand in the constructor.
        held = std::make_unique<FileLock>(LibraryFile::lockPath(store.fileFor(memory())),
                                          LibraryFile::noWait);
        ASSERT_FALSE(held->error());
    }
    // Has no effect when nothing is held, so it may be called again after a timer has already
    // released the lock.
    void releaseLock() { held.reset(); }
    // How often the log said that the program was not saved; Qt's own warnings do not count.
    long abandonedLines() const {
        // The whole line must match, including the path of the library file.
        return std::count(warnings.lines.begin(), warnings.lines.end(),
                          Strings::saveAbandoned(store.fileFor(memory()).string()));
    }
    bool fileExists() const { return std::filesystem::exists(store.fileFor(memory())); }
    // Runs the event loop until the wait is over; false when it lasts longer than any should.
    bool waitUntilSettled(ProgramActions& waiting) {
        // Keeps processing events between checks, which the waiting save needs in order to try
        // again. The 30 seconds are a bound for a hang, not an expected time.
        return QTest::qWaitFor([&] { return !waiting.isWaiting(); }, 30000);
    }

    std::unique_ptr<FileLock> held;
    WarningLog warnings;
};

TEST_F(ProgramActionsWaitTest, TheCalculatorKeepsRunningWhileASaveWaits) {
    test::TemporaryFolder photoFolder;
    DisplaySettings display{settingsStore};
    PhotoAssets photos{{photoFolder.path()}};
    CalculatorView view{session, settings, display, Localization::shared(), photos};
    view.show();
    const KeyboardMonitor keyboard{
        view, view, settings,
        [this](const CalculatorModel& shown) -> Calculator& { return bank[shown]; }};
    // The content is read before the save starts, to be compared with the file after keys have
    // been typed during the wait.
    storeFiveAndAProgram();
    const ProgramContent saved = *calculator().readProgram();
    dialogs->names = {"Late"};
    QMenu menu;
    actions->addContextItems(menu);
    // Returns while the lock is still held. A save that blocked here could never finish, since the
    // lock is released further down on this same thread.
    find(menu, "Save program", "New…")->trigger();
    EXPECT_EQ(dialogs->log,
              (std::vector<std::string>{"name: Save new program | ",
                                        "waiting: " + translated(Strings::waitingForLock)}));
    EXPECT_TRUE(actions->isWaiting());

    // A key typed meanwhile reaches the calculator, and a timer of the event loop fires.
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        // Posted, not sent, so the key arrives only if the event loop runs during the wait. Qt
        // takes ownership of a posted event and deletes it, hence the plain new.
        QCoreApplication::postEvent(
            &view, new QKeyEvent(type, Qt::Key_7, Qt::NoModifier, QStringLiteral("7")));
    }
    bool timerFired = false;
    QTimer::singleShot(100, [&] { timerFired = true; });
    // Waiting for the timer also gives the posted key events time to be delivered before the
    // display is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return timerFired; }, 30000));
    EXPECT_EQ(DisplayText::of(calculator().display()), " 7.");
    EXPECT_TRUE(actions->isWaiting());
    // Nothing may be written before the lock is free, not even an empty library.
    EXPECT_FALSE(fileExists());

    releaseLock();
    ASSERT_TRUE(waitUntilSettled(*actions));
    EXPECT_EQ(dialogs->log.back(), "waiting hidden");
    ASSERT_EQ(listing(), std::vector<std::string>{"1 Late"});
    // What is saved is the memory as it was when the user asked, whatever was typed since.
    EXPECT_EQ(store.programs(memory())[0].content, saved);
    EXPECT_EQ(abandonedLines(), 0);
}

TEST_F(ProgramActionsWaitTest, AWaitEndsWhenTheFileIsFreeTheUserCancelsOrThePatienceRunsOut) {
    enum class End { released, cancelled, keptLocked };
    struct Case {
        const char* name;
        // Saving over program 1 with an empty memory deletes it; else a new program is saved.
        bool deleting;
        // Decides which timer is started below. With keptLocked there is none, and the wait ends
        // through its own time limit.
        End end;
        std::vector<std::string> listing;
        // The end of the log only, as what comes before differs between a name question and a
        // deletion.
        std::vector<std::string> logEnd;
        // Giving up at the user's wish is noted in the log. Running out of patience is not; it
        // shows an alert instead.
        bool abandoned;
    };
    const std::string failed = "alert: Saving failed | another program keeps the file locked";
    // The deletions first, while the calculator's memory is still empty.
    const Case cases[] = {
        {"deleting, file freed", true, End::released, {"1 B"}, {"waiting hidden"}, false},
        {"deleting, cancelled", true, End::cancelled, {"1 A", "2 B"}, {"waiting hidden"}, true},
        {"deleting, kept locked",
         true,
         End::keptLocked,
         {"1 A", "2 B"},
         {"waiting hidden", failed},
         false},
        {"saving, file freed",
         false,
         End::released,
         {"1 A", "2 B", "3 New"},
         {"waiting hidden"},
         false},
        {"saving, cancelled", false, End::cancelled, {"1 A", "2 B"}, {"waiting hidden"}, true},
        {"saving, kept locked",
         false,
         End::keptLocked,
         {"1 A", "2 B"},
         {"waiting hidden", failed},
         false},
    };
    // The fixture starts with the lock held, which would keep the two programs from being saved at
    // once.
    releaseLock();
    saveAll(ProgramContent{{{0xE2, {1}}}}, {"A", "B"});
    const std::string before = fileText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.lines.clear();
        // Checks that the previous case left the file as it began, so that a failure there is not
        // blamed on this one.
        ASSERT_EQ(fileText(), before);
        if (!c.deleting) {
            storeFiveAndAProgram();
        }
        auto scripted = std::make_unique<ScriptedDialogs>();
        ScriptedDialogs& answers = *scripted;
        // Both kinds of answer are scripted, though a case uses one of them: the name for a save,
        // the confirmation for a deletion.
        answers.names = {"New"};
        answers.confirmations = {true};
        // 300 ms make the case that runs out of patience short. The others keep the usual
        // patience, so that the timer at 200 ms, and not the limit, ends the wait.
        const auto patience =
            c.end == End::keptLocked ? std::chrono::milliseconds(300) : LibraryFile::lockPatience;
        ProgramActions waiting(bank, settings, store, std::move(scripted), patience);
        holdLock();
        // The list is read while the lock is held: reading the library does not wait for it.
        waiting.save(model(),
                     c.deleting ? std::optional(store.programs(memory())[0]) : std::nullopt);
        ASSERT_TRUE(waiting.isWaiting());
        if (c.end == End::released) {
            QTimer::singleShot(200, [this] { releaseLock(); });
        } else if (c.end == End::cancelled) {
            // The answers belong to the waiting actions, which live until the end of this pass,
            // and the callback is set since the save is already waiting.
            QTimer::singleShot(200, [&answers] { answers.cancelWaiting(); });
        }
        ASSERT_TRUE(waitUntilSettled(waiting));
        // After a cancel or a timeout the lock is still held, and it has to be free before the
        // file can be put back.
        releaseLock();

        ASSERT_GE(answers.log.size(), c.logEnd.size());
        EXPECT_EQ(std::vector<std::string>(answers.log.end() - static_cast<long>(c.logEnd.size()),
                                           answers.log.end()),
                  c.logEnd);
        EXPECT_EQ(listing(), c.listing);
        EXPECT_EQ(abandonedLines(), c.abandoned ? 1 : 0);
        // True only after a case in which the lock was released in time; the others must leave the
        // file untouched.
        if (fileText() != before) {
            // Back to the two programs for the next case.
            std::filesystem::remove(store.fileFor(memory()));
            saveAll(ProgramContent{{{0xE2, {1}}}}, {"A", "B"});
        }
    }
}

TEST_F(ProgramActionsWaitTest, AnotherSaveWhileOneWaitsOnlyBeeps) {
    storeFiveAndAProgram();
    // One name for two saves: a second name question would find the script empty and fail the
    // test.
    dialogs->names = {"First"};
    actions->save(model(), std::nullopt);
    ASSERT_TRUE(actions->isWaiting());
    dialogs->log.clear();
    // Turned away before anything is asked, while the first save goes on waiting and is completed
    // below.
    actions->save(model(), std::nullopt);
    EXPECT_EQ(dialogs->log, std::vector<std::string>{"beep"});

    releaseLock();
    ASSERT_TRUE(waitUntilSettled(*actions));
    EXPECT_EQ(listing(), std::vector<std::string>{"1 First"});
}

// A signal to end while a save waits is a quit like any other: the save is given up and said so
// in the log, continuous memory is saved, and the process ends by itself at once. Blocking the
// event loop instead would leave the end to the signal's grace period, which kills the process
// without its memory.
TEST_F(ProgramActionsWaitTest, ASignalToEndWhileASaveWaitsSavesContinuousMemoryAndQuits) {
    // This style runs the test binary again for the child and goes through the fixture anew,
    // instead of forking a process in which Qt is already running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto quitDuringAWait = [this] {
        TerminationSignals terminationSignals;
        // As the application is wired.
        QObject::connect(&terminationSignals, &TerminationSignals::received,
                         QCoreApplication::instance(), &QCoreApplication::quit);
        // Tells the platform's listeners that the end is near, which is when the calculator's
        // memory is written to the platform's store.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         [this] { platform.willTerminate.notify(); });
        storeFiveAndAProgram();
        dialogs->names = {"Late"};
        // Started from the event loop, so the save is already waiting there when the signal comes.
        QTimer::singleShot(0, [this] { actions->save(model(), std::nullopt); });
        // From outside the event loop, as kill does.
        std::thread killer([] {
            // Long enough after the start of the event loop for the save to have begun its wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ::kill(::getpid(), SIGTERM);
        });
        QCoreApplication::exec();
        // A thread must be joined before its object is destroyed, or the process would be
        // terminated.
        killer.join();

        // The three facts are gathered here in the child, whose objects the parent cannot see; the
        // exit code alone carries the verdict back.
        const bool memorySaved = platform.store.data("state.hp10c").has_value();
        const bool logged = abandonedLines() == 1;
        // Printed so that a failure shows which of the three conditions did not hold.
        std::fprintf(stderr, "memory saved %d, logged %d, file written %d\n", memorySaved, logged,
                     fileExists());
        std::fflush(stderr);
        // Without the exit handlers, which would tear down what the test still holds.
        ::_exit(memorySaved && logged && !fileExists() ? 0 : 1);
    };
    EXPECT_EXIT(quitDuringAWait(), testing::ExitedWithCode(0), "");
}

// The program bytes a content holds, to compare programs whatever lies beyond their end.
std::vector<int> programBytes(const CalculatorModel& model, const ProgramContent& content) {
    // Needs a model with program memory, as the pointer is followed unchecked.
    return ProgramReader::programBytes(*model.programMemory, content);
}

// Switches its display on and sleeps, leaving RAM to the program transfer.
constexpr std::string_view displayOnSource = R"(
        .org 0
        jc cold
sleep:  off
cold:   dispoff
        disptog
        go sleep
)";

void setClipboard(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

TEST_F(ProgramActionsTest, APastedListingIsLoadedAndCopyingItBackGivesTheSameProgram) {
    // These four have no firmware in the test platform and could not transfer programs. The bank
    // is rebuilt after each installation so that its calculator runs the new firmware. The HP-10C
    // works without this.
    for (const ModelId id : {ModelId::hp11c, ModelId::hp12c, ModelId::hp15c, ModelId::hp16c}) {
        platform.installFirmware(id, test::assemble(displayOnSource));
        bank.rebuild(CalculatorModel::of(id));
    }
    struct Case {
        const char* name;
        // A function and not a reference, so the table can name the model accessors directly.
        const CalculatorModel& (*model)();
        const char* listing;
        // The same steps as the calculator's own program transfer stores them (the HP-10C's are
        // keyed in).
        ProgramContent stored;
    };
    // Between them the listings cover numbered and unnumbered lines, key codes, names in either
    // case, a blank line and a mixture of these forms in one program.
    const std::array cases{
        Case{"10C numbered", CalculatorModel::hp10c, "001  1\n002  +\n", ProgramContent{}},
        Case{"11C without numbers", CalculatorModel::hp11c, "LBL A\n43 11\n\n  R/S\n",
             test::contentOf({{0xFC, "00000000C0BA0A"}, {0xFE, "000000000003FC"}})},
        Case{"12C numbered", CalculatorModel::hp12c, "001  1         1\n002  31        R/S\n",
             test::contentOf({{0xFE, "1F000000000D00"}, {0xFD, "000000000000A3"}})},
        Case{"15C mixed", CalculatorModel::hp15c, "001 42 21 11 LBL A\nu 45 11\n003 R/S\n",
             test::contentOf({{0xFF, "000000C23ABF0A"}, {0x16, "000000000004FF"}})},
        Case{"16C names", CalculatorModel::hp16c, "lbl a\n1\nR/S\n",
             test::contentOf({{0xFC, "00000000C8F10A"}, {0xFE, "000000000003FC"}})},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        const CalculatorModel& model = tc.model();
        settings.setModelID(model.id);
        Calculator& calculator = bank[model];
        ASSERT_TRUE(calculator.canTransferPrograms());
        dialogs->log.clear();

        ProgramContent stored = tc.stored;
        // Compared by address, as the accessor returns the one shared model. The qualified call is
        // needed because the local variable hides the function's name.
        if (&model == &this->model()) {
            // The HP-10C engine stores what is keyed in; another program is pasted over it.
            press({keyCLx, keyPR, Keyboard::digit(1), KeyCode::plus, keyPR});
            stored = *calculator.readProgram();
            // Without this the calculator would already hold the expected program, and a paste
            // that did nothing would pass.
            setClipboard("2\n");
            actions->pasteProgram(model);
        }
        setClipboard(tc.listing);
        actions->pasteProgram(model);
        EXPECT_TRUE(dialogs->log.empty());
        const ProgramContent pasted = *calculator.readProgram();
        EXPECT_EQ(programBytes(model, pasted), programBytes(model, stored));
        // Two empty programs would be equal as well, so the comparison above means something only
        // when there are bytes.
        ASSERT_FALSE(programBytes(model, pasted).empty());

        actions->copyProgram(model);
        const std::string copied = QGuiApplication::clipboard()->text().toStdString();
        // The copy is numbered even where the pasted listing was not.
        EXPECT_TRUE(copied.starts_with("001  ")) << copied;
        // Another program is put in between, and checked to be different, so that the round trip
        // has to restore the original.
        setClipboard("1\n");
        actions->pasteProgram(model);
        ASSERT_NE(programBytes(model, *calculator.readProgram()), programBytes(model, pasted));
        setClipboard(copied);
        actions->pasteProgram(model);
        EXPECT_EQ(programBytes(model, *calculator.readProgram()), programBytes(model, pasted));
        EXPECT_TRUE(dialogs->log.empty());
    }
}

TEST_F(ProgramActionsTest, AListingThatCannotBeReadChangesNothing) {
    storeFiveAndAProgram();
    const ProgramContent before = *calculator().readProgram();
    struct Case {
        const char* listing;
        std::vector<std::string> log;
    };
    // 200 steps, more than the HP-10C can hold, though each line by itself is readable.
    const std::string tooLong = [] {
        std::string text;
        for (int i = 0; i < 200; ++i) {
            text += "1\n";
        }
        return text;
    }();
    // The first line is good, so the error must name the second: it is reported as "002  FOO",
    // numbered though the listing has no numbers. A clipboard with nothing but white space is no
    // faulty program and gets a beep.
    const std::array cases{
        Case{"1\nFOO\n+\n",
             {"alert: The program on the clipboard cannot be read | " +
              ProgramError::badRegisterLine("002  FOO").text()}},
        Case{"", {"beep"}},
        Case{" \n\t\n", {"beep"}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.listing);
        dialogs->log.clear();
        setClipboard(tc.listing);
        actions->pasteProgram(model());
        EXPECT_EQ(dialogs->log, tc.log);
        // The good first line must not have reached the memory either: a listing is loaded as a
        // whole or not at all.
        EXPECT_EQ(calculator().readProgram(), before);
    }
    dialogs->log.clear();
    setClipboard(tooLong);
    actions->pasteProgram(model());
    // An assertion, since the entry is indexed next. Only the start of the alert is compared, as
    // this case is about the refusal and not the wording of its reason.
    ASSERT_EQ(dialogs->log.size(), 1);
    EXPECT_TRUE(dialogs->log[0].starts_with("alert: The program on the clipboard cannot be read"))
        << dialogs->log[0];
    EXPECT_EQ(calculator().readProgram(), before);
}

} // namespace
} // namespace quillet
