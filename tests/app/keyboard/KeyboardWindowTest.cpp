// The keyboard window: one row per computer key of the key map with the cap of the calculator
// key it plays, for the current model and in the interface language, following both.
#include "app/keyboard/KeyboardWindow.h"

#include "PrivateUserFolders.h"
#include "app/keyboard/KeyMap.h"
#include "core/model/CalculatorModel.h"
#include "core/settings/AppSettings.h"
#include "core/settings/Localization.h"
#include "core/settings/MemorySettingsStore.h"

#include <QTableWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace quillet::test {
namespace {

using Row = std::pair<std::string, std::string>;

// Column 0 is the computer key and column 1 the cap it plays. item() returns null for a cell that
// was never filled, so this relies on the window setting both cells of each row.
std::vector<Row> shownRows(const KeyboardWindow& window) {
    const QTableWidget& table = window.table();
    std::vector<Row> rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        rows.emplace_back(table.item(row, 0)->text().toStdString(),
                          table.item(row, 1)->text().toStdString());
    }
    return rows;
}

bool contains(const std::vector<Row>& rows, const Row& row) {
    return std::ranges::find(rows, row) != rows.end();
}

class KeyboardWindowTest : public testing::Test {
protected:
    // The expected names and titles are English. The language is shared by the whole process, so
    // the destructor puts the old one back; languageBefore was read before this body ran.
    KeyboardWindowTest() { Localization::shared().setLanguage(Language::english); }
    ~KeyboardWindowTest() override { Localization::shared().setLanguage(languageBefore); }

    Language languageBefore = Localization::shared().language();
    PrivateUserFolders folders;
    // Has to stand above settings, which is constructed from it.
    MemorySettingsStore store;
    AppSettings settings{store};
};

// absent holds pairs that must not be listed for the model, since a key may be missing there or
// play something else.
struct RowsCase {
    const char* modelID;
    std::vector<Row> present;
    std::vector<Row> absent;
};

// The same letter can differ by model: on the HP-16C plain f is the prefix key while Shift+F is
// the digit F, and p plays P/R on the HP-10C but not on the HP-15C.
TEST_F(KeyboardWindowTest, ListsEveryComputerKeyOfTheKeyMapWithTheCapItPlays) {
    const std::vector<RowsCase> cases{
        {"hp15c",
         {{"Return", "ENTER"},
          {"Enter (keypad)", "ENTER"},
          {"Backspace", "←"},
          {"7", "7"},
          {",", "."},
          {"*", "×"},
          {"f", "f"},
          {"g", "g"},
          {"t", "GTO"},
          {"Space", "R/S"}},
         {{"p", "P/R"}}},
        {"hp16c", {{"Shift+A", "A"}, {"Shift+F", "F"}, {"f", "f"}, {"c", "CHS"}}, {{"e", "EEX"}}},
        {"hp10c", {{"p", "P/R"}, {"f", "f"}}, {{"g", "g"}}},
        {"hp12c", {{"c", "CHS"}}, {{"t", "1/x"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modelID);
        settings.setModelID(c.modelID);
        const KeyboardWindow window(settings, Localization::shared());
        const auto rows = shownRows(window);
        // Exactly the key map's list, in its order.
        const auto bindings = KeyMap::bindings(settings.model());
        // Has to stop the test on a mismatch, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(rows.size(), bindings.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].first, bindings[i].name);
        }
        for (const auto& row : c.present) {
            EXPECT_TRUE(contains(rows, row)) << row.first << " → " << row.second;
        }
        for (const auto& row : c.absent) {
            EXPECT_FALSE(contains(rows, row)) << row.first << " → " << row.second;
        }
        EXPECT_EQ(window.windowTitle().toStdString(), settings.model().name + " keyboard");
    }
}

// One window is kept through both changes, so rows and title must be refreshed by the settings and
// the language themselves. Shift+A is checked as absent on the HP-11C first, so its later presence
// can only come from the change of model.
TEST_F(KeyboardWindowTest, FollowsTheModelAndTheLanguageWhileOpen) {
    settings.setModelID("hp11c");
    const KeyboardWindow window(settings, Localization::shared());
    EXPECT_FALSE(contains(shownRows(window), {"Shift+A", "A"}));
    settings.setModelID("hp16c");
    EXPECT_TRUE(contains(shownRows(window), {"Shift+A", "A"}));
    EXPECT_EQ(window.windowTitle().toStdString(), "HP-16C keyboard");

    // Key names, title and column headings are translated, while the caps stay as they are:
    // "Shift+A" becomes "Umschalt+A" but still plays A.
    Localization::shared().setLanguage(Language::german);
    EXPECT_EQ(window.windowTitle().toStdString(), "Tastatur des HP-16C");
    EXPECT_TRUE(contains(shownRows(window), {"Umschalt+A", "A"}));
    EXPECT_TRUE(contains(shownRows(window), {"Eingabetaste", "ENTER"}));
    EXPECT_EQ(window.table().horizontalHeaderItem(0)->text().toStdString(), "Computertaste");
    EXPECT_EQ(window.table().horizontalHeaderItem(1)->text().toStdString(), "Rechnertaste");
}

} // namespace
} // namespace quillet::test
