// The dialog that asks for a program's name: its texts and field, the name cleaned of extra
// spaces, and a name of only spaces refused with a beep while the dialog stays open.
#include "app/dialogs/ProgramNameDialog.h"

#include "PrivateUserFolders.h"
#include "core/settings/Localization.h"

#include <QString>
#include <gtest/gtest.h>
#include <string>

namespace quillet {
namespace {

// Drives the program name dialog through its field and buttons and checks its texts, result and
// cleaned name. Beeps arrive through a callback that counts in the fixture, so a refusal can be
// observed without sound. The shared interface language is set to English for each test and
// restored afterwards.
class ProgramNameDialogTest : public testing::Test {
protected:
    ProgramNameDialogTest() : languageBefore(Localization::shared().language()) {
        Localization::shared().setLanguage(Language::english);
    }
    ~ProgramNameDialogTest() override { Localization::shared().setLanguage(languageBefore); }

    test::PrivateUserFolders folders;
    Language languageBefore;
    // Each test gets a fresh fixture, so the count starts at zero; the callbacks capture the
    // fixture to reach it.
    int beeps = 0;
};

TEST_F(ProgramNameDialogTest, ShowsTheTitleTheRulesAndTheInitialName) {
    struct Case {
        Language language;
        const char* info;
        const char* save;
        const char* cancel;
    };
    static constexpr Case cases[] = {
        {Language::english, "Name: up to 48 characters, letters, digits and spaces only.", "Save",
         "Cancel"},
        {Language::german, "Name: höchstens 48 Zeichen, nur Buchstaben, Ziffern und Leerzeichen.",
         "Speichern", "Abbrechen"},
    };
    for (const Case& c : cases) {
        Localization::shared().setLanguage(c.language);
        // The title is passed in ready-made and must appear unchanged, even in the German case.
        ProgramNameDialog dialog("Overwrite program 3 “Loan”", "Loan", nullptr);
        EXPECT_EQ(dialog.titleLabel().text().toStdString(), "Overwrite program 3 “Loan”");
        EXPECT_EQ(dialog.infoLabel().text().toStdString(), c.info);
        EXPECT_EQ(dialog.field().text().toStdString(), "Loan");
        EXPECT_EQ(dialog.field().placeholderText().toStdString(), "Name");
        // The dialog has not been shown yet, so the field must have this size from construction.
        EXPECT_EQ(dialog.field().size(), QSize(320, 24));
        EXPECT_EQ(dialog.saveButton().text().toStdString(), c.save);
        EXPECT_EQ(dialog.cancelButton().text().toStdString(), c.cancel);
        EXPECT_TRUE(dialog.saveButton().isDefault());
    }
}

TEST_F(ProgramNameDialogTest, JoinsTheWordsWithSingleSpaces) {
    struct Case {
        const char* text;
        const char* name;
    };
    // Outer spaces go and inner runs shrink to one. Text of spaces alone becomes empty, the same
    // as no text at all.
    static constexpr Case cases[] = {
        {"Loan", "Loan"}, {"  Two   Words  ", "Two Words"}, {"a b  c", "a b c"}, {"   ", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgramNameDialog::cleaned(QString::fromUtf8(c.text)), c.name) << c.text;
    }
}

TEST_F(ProgramNameDialogTest, RefusesOnlySpacesWithABeepAndStaysOpen) {
    ProgramNameDialog dialog("Save new program", "", nullptr, [this] { ++beeps; });
    dialog.show();
    dialog.field().setText("   ");
    dialog.saveButton().click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(beeps, 1);

    // The same dialog is used again, which shows that a refusal leaves it working.
    dialog.field().setText("  Two   Words  ");
    dialog.saveButton().click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // name() gives the cleaned text, not the raw spacing still typed in the field.
    EXPECT_EQ(dialog.name(), "Two Words");
    // Still one, from the earlier refusal: a successful save is silent.
    EXPECT_EQ(beeps, 1);
}

TEST_F(ProgramNameDialogTest, CancellingRejectsWhateverTheField) {
    ProgramNameDialog dialog("Save new program", "Loan", nullptr, [this] { ++beeps; });
    dialog.show();
    dialog.cancelButton().click();
    // A QDialog's result is Rejected before anything is clicked, so it is the closing that proves
    // the button worked.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(beeps, 0);
}

} // namespace
} // namespace quillet
