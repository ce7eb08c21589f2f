/*
 * Checks the settings form against the objects behind it: the display settings over a store in
 * memory, and the shared localization. Changes are driven both ways, by clicking a radio button
 * and reading the model, and by changing the model and reading which button is checked. The
 * fixture starts each test in English, and the button indexes used here follow the order of the
 * texts listed in the naming test.
 */
#include "app/SettingsView.h"

#include "PrivateUserFolders.h"
#include "core/DisplaySettings.h"
#include "core/Localization.h"
#include "core/MemorySettingsStore.h"

#include <QFormLayout>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillet {
namespace {

// The texts come from the shared language, so the tests choose it there and put it back.
class SettingsViewTest : public testing::Test {
protected:
    // The old language is saved in the initializer list, before the body replaces it.
    SettingsViewTest() : languageBefore(Localization::shared().language()) {
        Localization::shared().setLanguage(Language::english);
    }
    ~SettingsViewTest() override { Localization::shared().setLanguage(languageBefore); }

    static std::vector<std::string> texts(const std::vector<QRadioButton*>& buttons) {
        std::vector<std::string> result;
        for (const QRadioButton* button : buttons) {
            result.push_back(button->text().toStdString());
        }
        return result;
    }

    // Gives the index of the first checked button, or -1 when none is, so a group without a choice
    // fails a comparison with any real index.
    static int checkedIndex(const std::vector<QRadioButton*>& buttons) {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i]->isChecked()) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    test::PrivateUserFolders folders;
    Language languageBefore;
    // Declared before display, which is built on it and so must also be destroyed first.
    MemorySettingsStore store;
    DisplaySettings display{store};
};

TEST_F(SettingsViewTest, Is420PointsWideWith20PointsOfPadding) {
    SettingsView view(display, Localization::shared());
    view.show();
    EXPECT_EQ(view.width(), 420);
    // Equal minimum and maximum mean that the width is fixed, not merely 420 at first.
    EXPECT_EQ(view.minimumWidth(), view.maximumWidth());
    EXPECT_EQ(view.layout()->contentsMargins(), QMargins(20, 20, 20, 20));
    EXPECT_GE(view.height(), view.layout()->totalMinimumSize().height());
}

TEST_F(SettingsViewTest, NamesTheChoicesInTheInterfaceLanguage) {
    struct Case {
        Language language;
        std::string styleLabel;
        std::vector<std::string> styles;
        std::vector<std::string> languages;
    };
    const Case cases[] = {
        {Language::english,
         "Display:",
         {"Original", "Large digits"},
         {"Automatic (system language)", "Deutsch", "English"}},
        {Language::german,
         "Anzeige:",
         {"Original", "Große Zahlen"},
         {"Automatisch (Systemsprache)", "Deutsch", "English"}},
    };
    for (const Case& c : cases) {
        // Set before the view is built, so this covers the texts given at construction; renaming
        // an existing view is tested further down.
        Localization::shared().setLanguage(c.language);
        SettingsView view(display, Localization::shared());
        EXPECT_EQ(view.styleLabel().text().toStdString(), c.styleLabel);
        EXPECT_EQ(view.languageLabel().text().toStdString(), "Sprache / Language");
        EXPECT_EQ(texts(view.styleButtons()), c.styles);
        EXPECT_EQ(texts(view.languageButtons()), c.languages);
    }
}

TEST_F(SettingsViewTest, ShowsTheStoredChoices) {
    for (const char* stored : {"original", "large"}) {
        MemorySettingsStore own;
        // Stored before DisplaySettings is built, as a choice from an earlier run would be.
        own.setText("displayStyle", stored);
        DisplaySettings settings(own);
        SettingsView view(settings, Localization::shared());
        EXPECT_EQ(checkedIndex(view.styleButtons()), std::string(stored) == "large" ? 1 : 0);
        // Index 2 is English, the fixture's language, after the automatic choice at 0 and Deutsch
        // at 1.
        EXPECT_EQ(checkedIndex(view.languageButtons()), 2);
    }
}

TEST_F(SettingsViewTest, AChosenStyleIsStoredAndAChangeElsewhereIsShown) {
    SettingsView view(display, Localization::shared());
    // click() takes the path of a user's click, signals included, which setting the style directly
    // would skip.
    view.styleButtons()[1]->click();
    EXPECT_EQ(display.style(), DisplayStyle::large);
    EXPECT_EQ(store.text("displayStyle"), "large");

    // This change does not pass through the view, which must move its check mark back to button 0
    // by itself.
    display.setStyle(DisplayStyle::original);
    EXPECT_EQ(checkedIndex(view.styleButtons()), 0);
}

TEST_F(SettingsViewTest, AChosenLanguageIsStoredAndTakesEffectAtOnce) {
    SettingsView view(display, Localization::shared());
    // Button 1 is Deutsch. The texts checked next belong to the view already open, so it must
    // rename itself without being rebuilt.
    view.languageButtons()[1]->click();
    EXPECT_EQ(Localization::shared().language(), Language::german);
    EXPECT_EQ(view.styleLabel().text().toStdString(), "Anzeige:");
    EXPECT_EQ(view.styleButtons()[1]->text().toStdString(), "Große Zahlen");

    Localization::shared().setLanguage(Language::english);
    EXPECT_EQ(checkedIndex(view.languageButtons()), 2);
    EXPECT_EQ(view.styleLabel().text().toStdString(), "Display:");
}

} // namespace
} // namespace quillet
