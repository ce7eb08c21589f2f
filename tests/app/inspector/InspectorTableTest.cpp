// A tab of the inspector as a table: section titles across the columns, name, value and a
// decimal column only where a row has a reading, changed values bold, coloured and said to a
// screen reader in the interface language, and the selected value copied.
#include "app/inspector/InspectorTable.h"

#include "core/settings/Localization.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPalette>
#include <QTest>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillet::test {
namespace {

using Tab = InspectorSection::Tab;

// The table's texts row by row. A cell without an item gives "-", which keeps it apart from an
// item with empty text: the cells beside a title have no item, while a missing decimal reading is
// an empty one.
std::vector<std::vector<std::string>> cellsOf(const InspectorTable& table) {
    std::vector<std::vector<std::string>> cells;
    for (int row = 0; row < table.rowCount(); ++row) {
        std::vector<std::string> line;
        for (int column = 0; column < InspectorTable::columnCount; ++column) {
            const QTableWidgetItem* item = table.item(row, column);
            line.push_back(item ? item->text().toStdString() : "-");
        }
        cells.push_back(line);
    }
    return cells;
}

// What a screen reader hears for a cell.
std::string spoken(InspectorTable& table, int row, int column) {
    // Goes through Qt's accessibility interfaces, as a screen reader does, and not through the
    // item. Qt owns the interfaces, so nothing is freed here. The texts returned for a missing
    // table or cell make a comparison fail readably.
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(&table);
    QAccessibleTableInterface* cells = interface ? interface->tableInterface() : nullptr;
    if (!cells) {
        return "no table";
    }
    QAccessibleInterface* cell = cells->cellAt(row, column);
    return cell ? cell->text(QAccessible::Name).toStdString() : "no cell";
}

// Each row holds name, value, decimal reading and whether it changed. Every titled section takes
// one table row for its title, so the table shows Registers in row 0, A in 1, C in 2, Status in 3,
// P in 4 and CY in 5. C and P are the changed ones.
const std::vector<InspectorSection> processor{
    {Tab::registers,
     "Registers",
     {{"A", "0000000000002A", "42", false}, {"C", "90000000000001", "-1", true}}},
    {Tab::registers, "Status", {{"P", "3", "", true}, {"CY", "0", "", false}}},
};

class InspectorTableTest : public testing::Test {
protected:
    // The members are built before this body, so `languageBefore` holds the former language. The
    // table too is built in that language and meets English only afterwards.
    InspectorTableTest() { Localization::shared().setLanguage(Language::english); }
    ~InspectorTableTest() override { Localization::shared().setLanguage(languageBefore); }

    Language languageBefore = Localization::shared().language();
    InspectorTable table;
};

TEST_F(InspectorTableTest, ShowsTitlesAcrossTheColumnsAndEachRowsValues) {
    table.showSections(processor);
    EXPECT_EQ(cellsOf(table), (std::vector<std::vector<std::string>>{
                                  {"Registers", "-", "-"},
                                  {"A", "0000000000002A", "42"},
                                  {"C", "90000000000001", "-1"},
                                  {"Status", "-", "-"},
                                  {"P", "3", ""},
                                  {"CY", "0", ""},
                              }));
    // The two title rows. They cannot be selected, which keeps a title from being copied as a
    // value.
    for (const int title : {0, 3}) {
        SCOPED_TRACE(title);
        EXPECT_EQ(table.columnSpan(title, 0), InspectorTable::columnCount);
        EXPECT_TRUE(table.item(title, 0)->font().bold());
        EXPECT_FALSE(table.item(title, 0)->flags() & Qt::ItemIsSelectable);
    }
    // An ordinary row keeps its cells apart, so a title's span must not reach it.
    EXPECT_EQ(table.columnSpan(1, 0), 1);
    EXPECT_FALSE(table.isColumnHidden(InspectorTable::decimalColumn));
    EXPECT_EQ(table.horizontalHeaderItem(1)->text().toStdString(), "Value");

    // The HP-10C's rows have no decimal reading, and no column for it.
    table.showSections({{Tab::registers, "", {{"X", "1.000000000 00", "", false}}}});
    // The new section replaces the old ones. Its title is empty and takes no row, so X stands in
    // row 0.
    EXPECT_EQ(cellsOf(table), (std::vector<std::vector<std::string>>{{"X", "1.000000000 00", ""}}));
    EXPECT_TRUE(table.isColumnHidden(InspectorTable::decimalColumn));
}

TEST_F(InspectorTableTest, MarksChangedValuesAndSaysSoInTheLanguage) {
    table.showSections(processor);
    struct Cell {
        int row;
        int column;
        bool marked;
        const char* english;
        const char* german;
    };
    // In a changed row the name is marked as well, but only value and decimal are spoken with the
    // addition: C is read as "C", its value as "90000000000001, changed".
    constexpr std::array cells{
        Cell{1, 1, false, "0000000000002A", "0000000000002A"},
        Cell{1, 2, false, "42", "42"},
        Cell{2, 0, true, "C", "C"},
        Cell{2, 1, true, "90000000000001, changed", "90000000000001, geändert"},
        Cell{2, 2, true, "-1, changed", "-1, geändert"},
        Cell{4, 1, true, "3, changed", "3, geändert"},
        Cell{5, 1, false, "0", "0"},
    };
    // Taken from the unchanged row A, as the colour that marked cells must differ from and
    // unmarked ones must share.
    const QColor plain = table.item(1, 1)->foreground().color();
    for (const Language language : {Language::english, Language::german}) {
        Localization::shared().setLanguage(language);
        // Puts the rows already shown into the new language, without handing over the sections
        // again.
        table.applyTexts();
        for (const Cell& cell : cells) {
            SCOPED_TRACE(std::to_string(cell.row) + "," + std::to_string(cell.column));
            const QTableWidgetItem* item = table.item(cell.row, cell.column);
            EXPECT_EQ(item->font().bold(), cell.marked);
            EXPECT_EQ(item->foreground().color() != plain, cell.marked);
            EXPECT_EQ(spoken(table, cell.row, cell.column),
                      language == Language::english ? cell.english : cell.german);
        }
    }
    // German came last in the loop, so the header must still be German here.
    EXPECT_EQ(table.horizontalHeaderItem(2)->text().toStdString(), "Dezimal");

    // The next refresh with nothing changed takes the marks away again.
    auto calm = processor;
    // Row 1 of the first section is C, which the table shows in its row 2 below the title; the
    // line after this one calms P.
    calm[0].rows[1].changed = false;
    calm[1].rows[0].changed = false;
    table.showSections(calm);
    EXPECT_FALSE(table.item(2, 1)->font().bold());
    EXPECT_EQ(spoken(table, 2, 1), "90000000000001");
}

TEST_F(InspectorTableTest, CopiesTheSelectedRowsValueButNotATitle) {
    table.showSections(processor);
    table.show();
    // A known text to start from, so that the first case cannot pass on something left in the
    // clipboard.
    QGuiApplication::clipboard()->setText("before");
    struct Case {
        int row;
        const char* copied;
    };
    // The order matters. A title copies nothing, so its case expects the value copied just before:
    // row 0 leaves C's value from row 2 in place, and row 3 leaves P's "3" from row 4.
    constexpr std::array cases{Case{2, "90000000000001"}, Case{0, "90000000000001"}, Case{4, "3"},
                               Case{3, "3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        table.selectRow(c.row);
        table.setFocus();
        QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.copied);
    }
    // The same copy by way of the action and not the key. It takes the value column, not the
    // decimal 42 beside it.
    table.selectRow(1);
    table.copyAction().trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "0000000000002A");
    EXPECT_EQ(table.copyAction().text().toStdString(), "Copy value");
}

// The mark stands out from the background and from plain text in a light and a dark palette.
TEST_F(InspectorTableTest, TheChangedColourStandsOutOnLightAndDarkBackgrounds) {
    struct Case {
        const char* what;
        QColor base;
        QColor text;
    };
    const std::array cases{Case{"light", Qt::white, Qt::black},
                           Case{"dark", QColor(30, 30, 30), QColor(230, 230, 230)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy of the table's palette, with just the two colours under test replaced.
        QPalette palette = table.palette();
        palette.setColor(QPalette::Base, c.base);
        palette.setColor(QPalette::Text, c.text);
        table.setPalette(palette);
        // Showing no sections first clears the old rows, so the cells checked below were coloured
        // under the palette just set.
        table.showSections({});
        table.showSections(processor);
        const QColor marked = table.item(2, 1)->foreground().color();
        // Far from the background in lightness, and another hue than the grey text.
        EXPECT_GT(std::abs(marked.lightnessF() - c.base.lightnessF()), 0.3);
        // Black and the light grey text have saturation 0, so a mark above 0.5 is clearly a
        // colour.
        EXPECT_GT(marked.hsvSaturationF(), 0.5);
    }
}

} // namespace
} // namespace quillet::test
