// The chooser of a long program list, offscreen: what a filter shows, what can be chosen, and
// what it answers.
#include "app/dialogs/ProgramChooser.h"

#include "core/settings/Localization.h"

#include <QTest>
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillet {
namespace {

// Opens a ProgramChooser over a thousand made-up entries, narrows it through the filter field and
// compares the rows, count label, button state and answer. The answer is a position in the entries
// vector, not a program number, so it stays the same whatever rows the filter hides. The fixture
// sets English for the shared localization and restores the earlier language afterwards.
class ProgramChooserTest : public testing::Test {
protected:
    // The old language is saved in the initializer list, before the body overwrites it.
    ProgramChooserTest() : languageBefore(Localization::shared().language()) {
        Localization::shared().setLanguage(Language::english);
        for (int i = 1; i <= 1000; ++i) {
            entries.push_back({i, "Program " + std::to_string(i), std::nullopt, 0, 0});
        }
        // Numbers start at 1 and positions at 0, so position 499 is program 500 and position 699
        // is program 700.
        entries[499].name = "Zinsen für Ölkauf";
        entries[699].name = "Broken";
        entries[699].error = ProgramError::badRegisterLine("ZZ");
    }
    ~ProgramChooserTest() override { Localization::shared().setLanguage(languageBefore); }

    static std::vector<std::string> titlesShown(const ProgramChooser& chooser) {
        std::vector<std::string> titles;
        // This is the model the list displays, so its rows are those left after filtering.
        const auto* model = chooser.list().model();
        for (int row = 0; row < model->rowCount(); ++row) {
            titles.push_back(model->index(row, 0).data().toString().toStdString());
        }
        return titles;
    }

    Language languageBefore;
    std::vector<ProgramEntry> entries;
};

TEST_F(ProgramChooserTest, TheFilterShowsTheTitlesHoldingEveryWord) {
    struct Case {
        const char* filter;
        std::vector<std::string> titles;
        const char* count;
    };
    // Words match anywhere in the title, in any order and case, including the number and the error
    // text. "99" occurs in 99, in 199 to 999 by hundreds, and in 990 to 998, which makes 1 + 9 + 9
    // = 19.
    const std::array cases = {
        Case{"999", {"999  Program 999"}, "1 of 1000 programs"},
        Case{"  program   99 ", {}, "19 of 1000 programs"},
        Case{"ölKAUF zins", {"500  Zinsen für Ölkauf"}, "1 of 1000 programs"},
        Case{"bad line", {"700  Broken  (bad line “ZZ”)"}, "1 of 1000 programs"},
        Case{"nothing like it", {}, "0 of 1000 programs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        ProgramChooser chooser("Load program", entries, true, nullptr);
        EXPECT_EQ(chooser.list().model()->rowCount(), 1000);
        chooser.filterField().setText(QString::fromUtf8(c.filter));
        // An empty list of titles means they are not compared; the count label and the button
        // still are.
        if (!c.titles.empty()) {
            EXPECT_EQ(titlesShown(chooser), c.titles);
        }
        EXPECT_EQ(chooser.countLabel().text().toStdString(), c.count);
        EXPECT_EQ(chooser.chooseButton().isEnabled(), chooser.list().model()->rowCount() > 0);
    }
}

TEST_F(ProgramChooserTest, AProgramWithAnErrorCanBeChosenOnlyWhereAllowed) {
    for (const bool withErrors : {false, true}) {
        SCOPED_TRACE(withErrors);
        ProgramChooser chooser("Load program", entries, withErrors, nullptr);
        chooser.show();
        QTest::keyClicks(&chooser.filterField(), "broken");
        ASSERT_EQ(chooser.list().model()->rowCount(), 1);
        EXPECT_EQ(chooser.chooseButton().isEnabled(), withErrors);
        // Calling accept() directly goes past the disabled button, so the dialog itself has to
        // refuse the broken program and stay open.
        chooser.accept();
        EXPECT_EQ(chooser.isVisible(), !withErrors);
        // Position 699 is the program numbered 700, although it is the only row shown.
        EXPECT_EQ(chooser.chosen(), withErrors ? std::optional<std::size_t>(699) : std::nullopt);
    }
}

TEST_F(ProgramChooserTest, ClearingTheFilterShowsAllAgainAndChoosesTheFirst) {
    ProgramChooser chooser("Save program", entries, false, nullptr);
    EXPECT_EQ(chooser.windowTitle().toStdString(), "Save program");
    QTest::keyClicks(&chooser.filterField(), "999");
    chooser.filterField().clear();
    EXPECT_EQ(chooser.list().model()->rowCount(), 1000);
    // No row is picked by hand after clearing, so accepting has to take the first entry, not the
    // 999 that was showing before.
    chooser.accept();
    EXPECT_EQ(chooser.chosen(), std::optional<std::size_t>(0));
}

TEST_F(ProgramChooserTest, SpeaksGerman) {
    // Set before construction; the window title comes from the caller, while the other texts
    // follow this language.
    Localization::shared().setLanguage(Language::german);
    ProgramChooser chooser("Programm laden", entries, false, nullptr);
    EXPECT_EQ(chooser.countLabel().text().toStdString(), "1000 von 1000 Programmen");
    EXPECT_EQ(chooser.chooseButton().text().toStdString(), "Auswählen");
    EXPECT_EQ(chooser.filterField().placeholderText().toStdString(), "Nummer oder Name");
}

} // namespace
} // namespace quillet
