// The program listing window: its rows are the library file's step lines of the program in the
// current calculator, after keys and after a load, on the HP-10C and on firmware of our own; the
// HP-10C's current line is marked and named for a screen reader in the interface language; the
// lines grow with the window.
#include "app/dialogs/ProgramListingWindow.h"

#include "PrivateUserFolders.h"
#include "core/keys/Keyboard.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Localization.h"
#include "core/settings/MemorySettingsStore.h"
#include "host/CalculatorSession.h"
#include "host/MicrocodeCalculator.h"
#include "host/TestPlatform.h"
#include "programs/ProgramLibrary.h"
#include "support/KeyEchoFirmware.h"
#include "support/NutAssembler.h"
#include "support/ProgramFixtures.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QListWidget>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillet::test {
namespace {

std::vector<std::string> rowsOf(const ProgramListingWindow& window) {
    std::vector<std::string> rows;
    for (int row = 0; row < window.list().count(); ++row) {
        rows.push_back(window.list().item(row)->text().toStdString());
    }
    return rows;
}

// What a screen reader hears for each row.
std::vector<std::string> spokenRows(const ProgramListingWindow& window) {
    QAccessibleInterface* list =
        QAccessible::queryAccessibleInterface(const_cast<QListWidget*>(&window.list()));
    std::vector<std::string> rows;
    for (int i = 0; list && i < list->childCount(); ++i) {
        rows.push_back(list->child(i)->text(QAccessible::Name).toStdString());
    }
    return rows;
}

// Lets the event loop run until the window shows the rows, or a generous while has passed.
std::vector<std::string> rowsOnceShown(const ProgramListingWindow& window,
                                       const std::vector<std::string>& expected) {
    const QDeadlineTimer deadline(5 * ProgramListingWindow::refreshDelayMs * 10);
    while (rowsOf(window) != expected && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return rowsOf(window);
}

void press(Calculator& calculator, KeyCode key) {
    calculator.keyDown(key);
    calculator.keyUp();
}

class ProgramListingWindowTest : public testing::Test {
protected:
    ProgramListingWindowTest() { Localization::shared().setLanguage(Language::english); }
    ~ProgramListingWindowTest() override { Localization::shared().setLanguage(languageBefore); }

    Language languageBefore = Localization::shared().language();
    PrivateUserFolders folders;
    TestPlatform platform;
    MemorySettingsStore settingsStore;
    AppSettings settings{settingsStore};
};

// The nine lines the HP-10C always has, the first ones as given and GTO 00 after them.
std::vector<std::string> hp10cLines(std::vector<std::string> first) {
    for (std::size_t step = first.size() + 1; step <= 9; ++step) {
        first.push_back("00" + std::to_string(step) + "  22 00     GTO 00");
    }
    return first;
}

TEST_F(ProgramListingWindowTest, FollowsTheHP10CWhileTheUserKeysInAProgramAndMarksTheLine) {
    settings.setModelID("hp10c");
    CalculatorSession session{platform.platform, settings};
    session.start();
    ProgramListingWindow window(session, Localization::shared());
    window.show();
    EXPECT_EQ(rowsOf(window), hp10cLines({}));
    EXPECT_EQ(window.list().currentRow(), -1) << "at line 000 no step is marked";
    EXPECT_EQ(window.windowTitle().toStdString(), "HP-10C program listing");

    Calculator& calculator = session.current();
    // A key that clears the fresh engine's message, program mode, then 1 + GTO 01.
    for (const KeyCode key : {KeyCode::back, KeyCode::g, Keyboard::digit(1), KeyCode::plus,
                              static_cast<KeyCode>(22), Keyboard::digit(0), Keyboard::digit(1)}) {
        press(calculator, key);
    }
    const auto keyed =
        hp10cLines({"001  1         1", "002  40        +", "003  22 01     GTO 01"});
    EXPECT_EQ(rowsOnceShown(window, keyed), keyed);
    ASSERT_EQ(window.list().currentRow(), 2);
    EXPECT_TRUE(window.list().item(2)->font().bold());
    EXPECT_FALSE(window.list().item(1)->font().bold());
    auto spoken = keyed;
    spoken[2] += ", current line";
    EXPECT_EQ(spokenRows(window), spoken);
    EXPECT_EQ(window.list().accessibleName().toStdString(), "Program steps");

    Localization::shared().setLanguage(Language::german);
    spoken[2] = keyed[2] + ", aktuelle Zeile";
    EXPECT_EQ(spokenRows(window), spoken);
    EXPECT_EQ(window.list().accessibleName().toStdString(), "Programmschritte");
    EXPECT_EQ(window.windowTitle().toStdString(), "Programmliste des HP-10C");

    // Hidden, the window reads nothing; shown again, it catches up at once.
    window.hide();
    press(calculator, Keyboard::digit(2));
    QCoreApplication::processEvents();
    EXPECT_EQ(rowsOf(window), keyed);
    window.show();
    const auto more = hp10cLines({keyed[0], keyed[1], keyed[2], "004  2         2"});
    EXPECT_EQ(rowsOf(window), more);
    EXPECT_EQ(window.list().currentRow(), 3);
}

TEST_F(ProgramListingWindowTest, ShowsAProgramLoadedIntoFirmwareMemory) {
    platform.installFirmware(ModelId::hp11c, KeyEchoFirmware::image());
    settings.setModelID("hp11c");
    CalculatorSession session{platform.platform, settings};
    session.start();
    ProgramListingWindow window(session, Localization::shared());
    window.show();
    // The firmware's memory holds no program, which the window says instead of a list.
    EXPECT_EQ(rowsOf(window), std::vector<std::string>{});
    EXPECT_FALSE(window.list().isVisible());

    const auto content = contentOf({{0xFC, "0000000000A121"}, {0xFE, "000000000001FC"}});
    ASSERT_TRUE(session.current().loadProgram(content));
    const auto expected = ProgramLibrary::stepLines(content, ProgramMemory::hp11c());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(rowsOnceShown(window, expected), expected);
    EXPECT_TRUE(window.list().isVisible());
    EXPECT_EQ(window.list().currentRow(), -1) << "firmware tells no current line";
}

// Reading the memory for the list leaves a firmware at work as it was: letting it come to
// rest first would run it on at every refresh, faster than its speed.
TEST_F(ProgramListingWindowTest, ReadingFirmwareAtWorkRunsNoInstruction) {
    platform.installFirmware(ModelId::hp11c, assemble(R"(
        .org 0
        dispoff
        disptog
count:  a=a+1 w
        jnc count
)"));
    settings.setModelID("hp11c");
    CalculatorSession session{platform.platform, settings};
    session.start();
    const auto& calculator = dynamic_cast<const MicrocodeCalculator&>(session.current());
    ASSERT_TRUE(calculator.nut()->awake);
    const Nut::State before = calculator.nut()->state();

    ProgramListingWindow window(session, Localization::shared());
    window.show();
    window.refresh();
    EXPECT_EQ(calculator.nut()->state(), before);
}

TEST_F(ProgramListingWindowTest, TheLinesGrowWithTheWindow) {
    settings.setModelID("hp10c");
    CalculatorSession session{platform.platform, settings};
    ProgramListingWindow window(session, Localization::shared());
    window.resize(300, 400);
    window.show();
    QCoreApplication::processEvents();
    const qreal small = window.list().font().pointSizeF();
    window.resize(600, 400);
    QCoreApplication::processEvents();
    EXPECT_GT(window.list().font().pointSizeF(), small * 1.5);
}

// A listing on a tab that is not shown at first fits its lines when the tab comes up, as one
// shown from the start does.
TEST_F(ProgramListingWindowTest, AListingOnATabShownLaterFitsItsLinesAsOneShownAtOnce) {
    settings.setModelID("hp10c");
    CalculatorSession session{platform.platform, settings};
    QTabWidget tabs;
    tabs.addTab(new QWidget, QStringLiteral("first"));
    auto* later = new ProgramListingView;
    tabs.addTab(later, QStringLiteral("listing"));
    later->read(session.current());
    tabs.resize(600, 400);
    tabs.show();
    QCoreApplication::processEvents();
    tabs.setCurrentIndex(1);
    QCoreApplication::processEvents();

    QTabWidget shown;
    auto* atOnce = new ProgramListingView;
    shown.addTab(atOnce, QStringLiteral("listing"));
    atOnce->read(session.current());
    shown.resize(600, 400);
    shown.show();
    QCoreApplication::processEvents();
    EXPECT_NEAR(later->list().font().pointSizeF(), atOnce->list().font().pointSizeF(), 0.5);
}

} // namespace
} // namespace quillet::test
