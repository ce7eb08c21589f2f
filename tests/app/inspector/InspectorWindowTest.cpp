// The inspector window over a session with the manual clock: its tabs and texts in both
// languages, the buttons that pause, step and continue the current calculator, and the
// refreshes, coalesced to one per display period and none while the calculator is parked.
#include "app/inspector/InspectorWindow.h"

#include "PrivateUserFolders.h"
#include "app/dialogs/ProgramListingView.h"
#include "app/inspector/InspectorTable.h"
#include "app/view/KeyGrid.h"
#include "app/window/SidePlacement.h"
#include "core/keys/Keyboard.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Localization.h"
#include "core/settings/MemorySettingsStore.h"
#include "host/CalculatorSession.h"
#include "host/CounterProgram.h"
#include "host/TestPlatform.h"
#include "hp10c/HP10CStateCoding.h"
#include "support/KeyEchoFirmware.h"
#include "support/NutAssembler.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::test {
namespace {

// Drives the inspector window over a real calculator session whose clock and timers belong to a
// test platform, so a test decides when a period ends. Keys go straight to the calculator, ticks
// let the due refresh happen, and the tables are read back as plain strings by row name. The
// window's refresh count and the number of running timers show whether it read anything and
// whether the calculator came to rest. Firmware images and stored state have to be in place before
// the session is built, or the model has to be rebuilt afterwards. The interface language is
// shared by the whole process, so the fixture puts it back.
void press(Calculator& calculator, KeyCode key) {
    calculator.keyDown(key);
    calculator.keyUp();
}

// Titles come in tab order, so comparing them with an expected list checks the order as well as
// the words.
std::vector<std::string> tabTitles(const InspectorWindow& window) {
    std::vector<std::string> titles;
    for (int i = 0; i < window.tabs().count(); ++i) {
        titles.push_back(window.tabs().tabText(i).toStdString());
    }
    return titles;
}

// The row of a table whose name cell reads this; -1 when there is none.
int rowNamed(const InspectorTable& table, const std::string& name) {
    for (int row = 0; row < table.rowCount(); ++row) {
        const QTableWidgetItem* item = table.item(row, InspectorTable::nameColumn);
        // QTableWidget returns null for a cell that was given no item, so such a row is passed
        // over. With equal names the topmost row wins.
        if (item && item->text().toStdString() == name) {
            return row;
        }
    }
    return -1;
}

// Accepts the -1 of rowNamed, so the two can be nested without a check between them. A missing row
// or cell reads "none", which stays distinct from a cell that is there but empty.
std::string textAt(const InspectorTable& table, int row, int column) {
    const QTableWidgetItem* item = row < 0 ? nullptr : table.item(row, column);
    return item ? item->text().toStdString() : "none";
}

// Members are destroyed in reverse order of declaration: first the window, then the session it was
// built on, then the settings, store and platform beneath them. Keep new members in that order of
// dependence.
class InspectorWindowTest : public testing::Test {
protected:
    // Rows are looked up by their English names, so each test starts in English whatever language
    // was set before it.
    InspectorWindowTest() { Localization::shared().setLanguage(Language::english); }
    // The destructor body runs before the members go, so a window still open sees this last
    // language change.
    ~InspectorWindowTest() override { Localization::shared().setLanguage(languageBefore); }

    // Moves the clock a tick on and fires the timers that are due.
    void tick(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) {
            // The clock moves before the timers fire, because a timer is due by the time it finds.
            // Each period gets its own firing: tick(10) is ten short steps, not one jump of ten
            // periods.
            platform.clock.advance(DisplayRatePacer::period);
            platform.timers.fire();
        }
    }

    // The window over a session of the model, started and shown unless told otherwise.
    InspectorWindow& open(const std::string& model, bool started = true, bool shown = true) {
        // The model is set before the session is built over these settings, so the session comes
        // up with it as the current calculator.
        settings.setModelID(model);
        // Call this once in a test: a second call would replace the session while the first window
        // still stands on it.
        session_ = std::make_unique<CalculatorSession>(platform.platform, settings);
        if (started) {
            session_->start();
        }
        window_ =
            std::make_unique<InspectorWindow>(*session_, Localization::shared(), platform.timers);
        // A hidden window does not refresh, so tests that count refreshes or read live values need
        // it shown.
        if (shown) {
            window_->show();
        }
        return *window_;
    }

    // A default member initializer runs before the constructor body, so this holds the language
    // from before the switch to English.
    Language languageBefore = Localization::shared().language();
    PrivateUserFolders folders;
    TestPlatform platform;
    MemorySettingsStore settingsStore;
    AppSettings settings{settingsStore};
    std::unique_ptr<CalculatorSession> session_;
    std::unique_ptr<InspectorWindow> window_;
};

TEST_F(InspectorWindowTest, ItsTextsFollowTheLanguageAndTheModel) {
    // The window is built once, before the loop, so every text checked below has to change in an
    // open window and not just at construction. It can stay hidden, since these texts do not
    // depend on showing it.
    InspectorWindow& window = open("hp10c", true, false);
    CalculatorSession& session = *session_;
    struct Case {
        Language language;
        const char* title;
        std::vector<std::string> tabs;
        std::array<const char*, 3> buttons;
        const char* stepTip;
        const char* valueHeader;
    };
    const std::array cases{
        Case{Language::english,
             "HP-10C inspector",
             {"Registers", "Memory", "Program"},
             {"Pause", "Step", "Continue"},
             "Runs one instruction or program line (F10)",
             "Value"},
        Case{Language::german,
             "Inspektor des HP-10C",
             {"Register", "Speicher", "Programm"},
             {"Anhalten", "Schritt", "Weiter"},
             "Führt einen Befehl oder eine Programmzeile aus (F10)",
             "Wert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Localization::shared().setLanguage(c.language);
        EXPECT_EQ(window.windowTitle().toStdString(), c.title);
        EXPECT_EQ(tabTitles(window), c.tabs);
        EXPECT_EQ(window.pauseAction().text().toStdString(), c.buttons[0]);
        EXPECT_EQ(window.stepAction().text().toStdString(), c.buttons[1]);
        EXPECT_EQ(window.continueAction().text().toStdString(), c.buttons[2]);
        EXPECT_EQ(window.stepAction().toolTip().toStdString(), c.stepTip);
        // Only the two table tabs have a header; the program tab is a listing. Column 1 is the
        // value column.
        for (const auto tab : {InspectorSection::Tab::registers, InspectorSection::Tab::memory}) {
            EXPECT_EQ(window.table(tab).horizontalHeaderItem(1)->text().toStdString(),
                      c.valueHeader);
        }
    }
    // The image is installed and the model rebuilt before it is chosen. The title then has to
    // follow the setting with no call to refresh, and it is German because the loop ended on that
    // case.
    platform.installFirmware(ModelId::hp11c, KeyEchoFirmware::image());
    session.bank().rebuild(CalculatorModel::hp11c());
    settings.setModelID("hp11c");
    EXPECT_EQ(window.windowTitle().toStdString(), "Inspektor des HP-11C");
}

// The calculator window narrows a companion down to its minimum before covering the calculator:
// so narrowed, the inspector has to fit beside a calculator centred on a 1280 pixel screen.
TEST_F(InspectorWindowTest, ItsLeastWidthFitsBesideACalculatorCentredOnASmallScreen) {
    // Half of what the calculator leaves free, less the gap between the windows. Were the photo
    // 700 pixels wide and the gap 10, the room would be (1280 - 700) / 2 - 10 = 280.
    const int room = (1280 - KeyGrid::photoSize(1.0).width()) / 2 - sideGap;
    InspectorWindow& window = open("hp10c");
    // Labels differ in length between the languages, and so may the least width; the wider one has
    // to fit too.
    for (const Language language : {Language::english, Language::german}) {
        SCOPED_TRACE(language == Language::english ? "English" : "German");
        Localization::shared().setLanguage(language);
        // The layout's hint and an explicitly set minimum can both hold the window open, so the
        // larger of the two is measured.
        EXPECT_LE(window.minimumSizeHint().expandedTo(window.minimumSize()).width(), room);
    }
}

TEST_F(InspectorWindowTest, TheShortcutsAreTheWindowsOwnAndDistinct) {
    InspectorWindow& window = open("hp10c", false, false);
    const std::array actions{&window.pauseAction(), &window.stepAction(), &window.continueAction()};
    for (const QAction* action : actions) {
        // With this context Qt lets the key act only while the action's own window is active, so
        // it does not take keys from the calculator window.
        EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
        // A shortcut works only if its action has been added to a widget. The cast is needed
        // because the list holds non-const pointers; nothing is changed through it.
        EXPECT_TRUE(window.actions().contains(const_cast<QAction*>(action)));
        // The tooltip names the key in the platform's own notation, such as the F10 of the step
        // button, so changing a shortcut means changing what the tooltip shows.
        EXPECT_TRUE(
            action->toolTip().contains(action->shortcut().toString(QKeySequence::NativeText)));
    }
    // All three pairs are compared, since Qt treats two equal shortcuts in one window as ambiguous
    // and triggers neither action.
    EXPECT_NE(actions[0]->shortcut(), actions[1]->shortcut());
    EXPECT_NE(actions[1]->shortcut(), actions[2]->shortcut());
    EXPECT_NE(actions[0]->shortcut(), actions[2]->shortcut());
}

TEST_F(InspectorWindowTest, PausesAndContinuesTheCurrentCalculatorAndClosingLetsItRun) {
    InspectorWindow& window = open("hp10c");
    CalculatorSession& session = *session_;
    window.activateWindow();
    // The shortcuts below are ignored in an inactive window, so the test stops here if the window
    // system does not activate it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    Calculator& calculator = session.current();
    // The order is pause, step, continue. Running allows only the first, paused only the other
    // two.
    const auto enabled = [&window] {
        return std::array{window.pauseAction().isEnabled(), window.stepAction().isEnabled(),
                          window.continueAction().isEnabled()};
    };
    EXPECT_EQ(enabled(), (std::array{true, false, false}));
    QTest::keyClick(&window, Qt::Key_F6);
    EXPECT_TRUE(calculator.isPaused());
    EXPECT_EQ(enabled(), (std::array{false, true, true}));
    // No tick lies between this count and the next, so the extra refresh can come only from the
    // step itself and not from a timer.
    const int before = window.refreshCount();
    window.stepAction().trigger();
    EXPECT_EQ(window.refreshCount(), before + 1) << "a step shows its result at once";
    QTest::keyClick(&window, Qt::Key_F5);
    EXPECT_FALSE(calculator.isPaused());
    EXPECT_EQ(enabled(), (std::array{true, false, false}));

    // Paused again so that closing has something to undo.
    window.pauseAction().trigger();
    // QDialog takes this way out for Escape and for the close button as well.
    window.reject();
    EXPECT_FALSE(calculator.isPaused()) << "no paused calculator is left without its window";
}

TEST_F(InspectorWindowTest, ManyChangesInOnePeriodAreOneRefreshAndAParkedCalculatorNone) {
    InspectorWindow& window = open("hp10c");
    CalculatorSession& session = *session_;
    Calculator& calculator = session.current();
    // Opening and showing the window may already have refreshed it, so the test counts from here
    // and not from zero.
    const int shown = window.refreshCount();
    // A key that clears the fresh engine's message, then digits, each a new display.
    for (const KeyCode key :
         {KeyCode::back, Keyboard::digit(1), Keyboard::digit(2), Keyboard::digit(3)}) {
        press(calculator, key);
    }
    EXPECT_EQ(window.refreshCount(), shown) << "no refresh before the period's end";
    tick();
    // Four keys and one tick make one refresh, not four.
    EXPECT_EQ(window.refreshCount(), shown + 1);

    // Resting, the calculator changes nothing, and the window reads nothing.
    tick(10);
    // The ten ticks before this let any last change settle, so the count is that of a calculator
    // at rest.
    const int resting = window.refreshCount();
    tick(120);
    EXPECT_EQ(window.refreshCount(), resting);
    EXPECT_EQ(platform.timers.runningCount(), 0) << "the calculator is parked";

    // Hidden, the window reads nothing, and catches up when shown again.
    window.hide();
    // This changes the display while the window is hidden; the two ticks after it would have
    // brought a refresh had it been visible.
    press(calculator, Keyboard::digit(4));
    tick(2);
    EXPECT_EQ(window.refreshCount(), resting);
    window.show();
    // No tick is needed: showing the window refreshes it within the call, and once is enough for
    // all it missed.
    EXPECT_EQ(window.refreshCount(), resting + 1);
}

TEST_F(InspectorWindowTest, AFirmwareModelWithoutItsROMFileSaysSoInsteadOfTables) {
    InspectorWindow& window = open("hp11c");
    CalculatorSession& session = *session_;
    const auto* empty = window.findChild<QLabel*>();
    ASSERT_NE(empty, nullptr);
    // The window itself is shown, so this means that the tabs were hidden and not merely that
    // their parent is.
    EXPECT_FALSE(window.tabs().isVisible());
    EXPECT_FALSE(window.pauseAction().isEnabled());

    platform.installFirmware(ModelId::hp11c, KeyEchoFirmware::image());
    session.bank().rebuild(CalculatorModel::hp11c());
    // Called by hand, so the tables come back without waiting for a tick.
    window.refresh();
    EXPECT_TRUE(window.tabs().isVisible());
    EXPECT_TRUE(window.pauseAction().isEnabled());
}

using Tab = InspectorSection::Tab;

TEST_F(InspectorWindowTest, ShowsTheHP10CsStackAndRegistersLiveAndMarksWhatChanged) {
    InspectorWindow& window = open("hp10c");
    CalculatorSession& session = *session_;
    Calculator& calculator = session.current();
    // Clears the fresh engine's message and lets one refresh pass, so the marks checked below
    // compare with a settled state.
    press(calculator, KeyCode::back);
    tick();
    const InspectorTable& registers = window.table(Tab::registers);
    const InspectorTable& memory = window.table(Tab::memory);
    for (const KeyCode key :
         {Keyboard::digit(2), KeyCode::enter, Keyboard::digit(3), KeyCode::plus}) {
        press(calculator, key);
    }
    // All four keys fall into one refresh, so the marks show the difference from before the 2 and
    // not from before the last key.
    tick();
    struct Row {
        Tab tab;
        const char* name;
        const char* value;
        bool changed;
    };
    // 2 ENTER 3 + leaves 2 + 3 = 5 in X and the old X, 3, in LAST X, so both are marked. The angle
    // mode and R9 were not touched and stay plain.
    constexpr std::array rows{
        Row{Tab::registers, "X", "5.000000000 E0", true},
        Row{Tab::registers, "LAST X", "3.000000000 E0", true},
        Row{Tab::registers, "Angle mode", "DEG", false},
        Row{Tab::memory, "R9", "0.000000000 E0", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const InspectorTable& table = window.table(row.tab);
        const int at = rowNamed(table, row.name);
        // Stops here if the row is missing, since the bold check below dereferences its item.
        ASSERT_GE(at, 0);
        EXPECT_EQ(textAt(table, at, InspectorTable::valueColumn), row.value);
        EXPECT_EQ(table.item(at, InspectorTable::valueColumn)->font().bold(), row.changed);
    }
    const int stack = rowNamed(registers, "Stack");
    ASSERT_GE(stack, 0);
    // A section heading is a row of its own whose one cell spans every column, which is why it can
    // be found by name like the others.
    EXPECT_EQ(registers.columnSpan(stack, 0), InspectorTable::columnCount);
    EXPECT_TRUE(registers.isColumnHidden(InspectorTable::decimalColumn));
    EXPECT_TRUE(memory.isColumnHidden(InspectorTable::decimalColumn));
    EXPECT_FALSE(window.listing().list().count() == 0) << "the program tab lists the lines";

    // The next change marks only what it changed.
    press(calculator, KeyCode::enter);
    // ENTER copies the 5 from X into Y, which held 0, and leaves LAST X at 3. So Y gains the mark
    // and LAST X loses the one it had.
    tick();
    EXPECT_FALSE(registers.item(rowNamed(registers, "LAST X"), 1)->font().bold());
    EXPECT_TRUE(registers.item(rowNamed(registers, "Y"), 1)->font().bold());

    // Headings and row names change with the language at once, without a tick or a key.
    Localization::shared().setLanguage(Language::german);
    EXPECT_GE(rowNamed(registers, "Stapel"), 0);
    EXPECT_GE(rowNamed(registers, "Winkelmodus"), 0);
}

TEST_F(InspectorWindowTest, ShowsTheProcessorOfFirmwareWithDecimalReadingsAndItsMemory) {
    platform.installFirmware(ModelId::hp11c, KeyEchoFirmware::image());
    InspectorWindow& window = open("hp11c");
    tick(5);
    const InspectorTable& registers = window.table(Tab::registers);
    const InspectorTable& memory = window.table(Tab::memory);
    EXPECT_FALSE(registers.isColumnHidden(InspectorTable::decimalColumn));
    for (const char* name : {"A", "B", "C", "M", "N", "PC"}) {
        SCOPED_TRACE(name);
        EXPECT_GE(rowNamed(registers, name), 0);
    }
    const int c = rowNamed(registers, "C");
    // A processor register is 14 digits of four bits, shown as one character each, leading zeros
    // included.
    EXPECT_EQ(textAt(registers, c, InspectorTable::valueColumn).size(), 14U);
    EXPECT_NE(textAt(registers, c, InspectorTable::decimalColumn), "");
    EXPECT_GE(rowNamed(memory, "FE (end pointer)"), 0);
    EXPECT_GE(rowNamed(memory, "E0 (storage)"), 0);
}

TEST_F(InspectorWindowTest, CopiesTheValueOfTheSelectedRegister) {
    InspectorWindow& window = open("hp10c");
    CalculatorSession& session = *session_;
    // The first key clears the message of a fresh engine, so the 7 is entered as a number.
    for (const KeyCode key : {KeyCode::back, Keyboard::digit(7)}) {
        press(session.current(), key);
    }
    tick();
    // The window hands out its tables as const; selecting a row changes the table, so the const is
    // cast away here.
    auto& registers = const_cast<InspectorTable&>(window.table(Tab::registers));
    registers.selectRow(rowNamed(registers, "X"));
    // Emptied first, so that text left from before cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    registers.copyAction().trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "7.000000000 E0");
}

// At its first size the text is about the system's; a wider window has larger text in the
// tables, the listing, the buttons and the tabs alike.
TEST_F(InspectorWindowTest, ItsTextGrowsWithTheWindow) {
    InspectorWindow& window = open("hp10c");
    QCoreApplication::processEvents();
    // Each tab's text as it comes up.
    const auto sizes = [&window] {
        auto& tabs = const_cast<QTabWidget&>(window.tabs());
        // The order is that of the tabs, because the same index selects the tab and its widget.
        const std::array<const QWidget*, 3> shown{
            &window.table(Tab::registers), &window.table(Tab::memory), &window.listing().list()};
        std::array<qreal, 5> result{};
        for (int tab = 0; tab < 3; ++tab) {
            tabs.setCurrentIndex(tab);
            // Qt lays out a page only when it comes up, so the events have to run before its font
            // is read.
            QCoreApplication::processEvents();
            result[static_cast<std::size_t>(tab)] =
                shown[static_cast<std::size_t>(tab)]->font().pointSizeF();
        }
        // The last two places hold a tool button and the tab bar, which are visible whichever tab
        // is current.
        result[3] = window.findChild<QToolButton*>()->font().pointSizeF();
        result[4] = window.tabs().tabBar()->font().pointSizeF();
        return result;
    };
    const qreal system = QFontDatabase::systemFont(QFontDatabase::FixedFont).pointSizeF();
    const auto first = sizes();
    // Only the tables and the listing are held against the system's fixed font. With a system size
    // of 10 points they have to lie between 8 and 15.
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(first[i], system * 0.8);
        EXPECT_LT(first[i], system * 1.5);
    }
    window.resize(window.width() * 2, window.height());
    QCoreApplication::processEvents();
    const auto wide = sizes();
    for (std::size_t i = 0; i < wide.size(); ++i) {
        SCOPED_TRACE(i);
        // Twice the width need not give exactly twice the size: text of 10 points has to exceed
        // 16. The height stays as it was, so the width alone drives the growth.
        EXPECT_GT(wide[i], first[i] * 1.6);
    }
}

// Every address reads as a nop, so the program counter counts the instructions run.
constexpr std::string_view nops = R"(
        .org 0
        nop
)";

TEST_F(InspectorWindowTest, EachStepOnFirmwareRunsOneInstructionAndShowsItAtOnce) {
    platform.installFirmware(ModelId::hp11c, assemble(nops));
    InspectorWindow& window = open("hp11c");
    const InspectorTable& registers = window.table(Tab::registers);
    const auto pc = [&registers] {
        // The counter is shown in hexadecimal. Should the row be missing, stoi gets "none" and
        // throws, which fails the test.
        return std::stoi(textAt(registers, rowNamed(registers, "PC"), 1), nullptr, 16);
    };
    tick();
    window.pauseAction().trigger();
    tick();
    // Refreshing by hand makes the table show where the processor really stopped, so the steps are
    // counted from the right address.
    window.refresh();
    const int paused = pc();
    const int refreshes = window.refreshCount();
    tick(60);
    EXPECT_EQ(pc(), paused) << "a paused processor runs nothing";
    EXPECT_EQ(window.refreshCount(), refreshes) << "and the window reads nothing";
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE(step);
        window.stepAction().trigger();
        // Read straight after the trigger with no tick between, so the step has to have run and
        // been shown within the call.
        EXPECT_EQ(pc(), paused + step);
    }
    window.continueAction().trigger();
    tick(2);
    // How many instructions two periods run is left open; it only has to be more than the five
    // steps.
    EXPECT_GT(pc(), paused + 5);
}

// A running HP-10C program steps one line at a time: 1, +, GTO 01 comes round after three.
TEST_F(InspectorWindowTest, EachStepOnTheHP10CRunsOneProgramLine) {
    const std::string json = HP10CStateCoding::encode(counterProgram());
    // The state goes into the platform's store before open(), so the session finds the program
    // there when it starts.
    platform.store.setData("state.hp10c", SettingsStore::Bytes(json.begin(), json.end()));
    InspectorWindow& window = open("hp10c");
    press(session_->current(), KeyCode::runStop);
    tick(3);
    // The program is stopped wherever it happens to be; the checks below hold from any of its
    // three lines.
    window.pauseAction().trigger();
    window.refresh();
    const InspectorTable& registers = window.table(Tab::registers);
    const auto line = [&registers] {
        return textAt(registers, rowNamed(registers, "Program line"), 1);
    };
    std::vector<std::string> lines{line()};
    for (int step = 0; step < 3; ++step) {
        window.stepAction().trigger();
        lines.push_back(line());
    }
    EXPECT_EQ(lines[3], lines[0]);
    EXPECT_NE(lines[1], lines[0]);
    EXPECT_NE(lines[2], lines[1]);
    EXPECT_NE(lines[2], lines[0]);
    tick(30);
    EXPECT_EQ(line(), lines[3]) << "paused, the program stands";
}

// Firmware at rest parks whichever tab is shown: reading the program wakes a firmware host,
// and a window that read it without a change would keep the host awake.
TEST_F(InspectorWindowTest, RestingFirmwareParksWithEveryTabShown) {
    platform.installFirmware(ModelId::hp11c, KeyEchoFirmware::image());
    InspectorWindow& window = open("hp11c");
    auto& tabs = const_cast<QTabWidget&>(window.tabs());
    for (const int tab :
         {InspectorWindow::registersTab, InspectorWindow::memoryTab, InspectorWindow::programTab}) {
        SCOPED_TRACE(tab);
        tabs.setCurrentIndex(tab);
        // Changing the tab may wake the host, so it gets time to come to rest before the count is
        // taken.
        tick(120);
        const int resting = window.refreshCount();
        tick(120);
        EXPECT_EQ(window.refreshCount(), resting);
        // A steady count alone would not show a host kept awake; no running timer does.
        EXPECT_EQ(platform.timers.runningCount(), 0) << "the calculator is parked";
    }
}

} // namespace
} // namespace quillet::test
