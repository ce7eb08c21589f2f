/*
 * Checks the settings window in both directions: a click on a radio button must reach the settings
 * object and the store behind it, and a value set elsewhere must move the mark in a window already
 * open. The fixture's display and app settings share one in-memory store, so a test can also see
 * that one choice leaves another alone. Tests of stored values fill a store of their own before
 * they build the settings object and the view on it. The language is shared by the whole process,
 * so the fixture starts each test in English and restores the former language at the end.
 */
#include "app/dialogs/SettingsView.h"

#include "PrivateUserFolders.h"
#include "core/settings/AppSettings.h"
#include "core/settings/DisplaySettings.h"
#include "core/settings/Localization.h"
#include "core/settings/MemorySettingsStore.h"

#include <QComboBox>
#include <QFormLayout>
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillet {
namespace {

// The texts come from the shared language, so the tests choose it there and put it back.
class SettingsViewTest : public testing::Test {
protected:
    // The members are initialised before the body runs, so `languageBefore` still gets the old
    // language, and `folders` is in place before the language is changed. The destructor's body
    // likewise runs while `folders` still exists.
    SettingsViewTest() : languageBefore(Localization::shared().language()) {
        Localization::shared().setLanguage(Language::english);
    }
    ~SettingsViewTest() override { Localization::shared().setLanguage(languageBefore); }

    // The titles in button order, so that one comparison covers wording, number and order.
    static std::vector<std::string> texts(const std::vector<QRadioButton*>& buttons) {
        std::vector<std::string> result;
        for (const QRadioButton* button : buttons) {
            result.push_back(button->text().toStdString());
        }
        return result;
    }

    // The position of the first checked button, or -1 when none is checked, so a group without a
    // mark is never taken for one with its first choice marked.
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
    // Must stand before `display` and `app`: members are built in this order and destroyed in
    // reverse, so the store is there for as long as the two settings objects that use it.
    MemorySettingsStore store;
    DisplaySettings display{store};
    AppSettings app{store};
};

TEST_F(SettingsViewTest, Is420PointsWideWith20PointsOfPadding) {
    SettingsView view(display, Localization::shared(), app);
    // Showing the window makes its layout take effect; the width and height read below are those
    // the user gets.
    view.show();
    EXPECT_EQ(view.width(), 420);
    // Equal limits mean that the width is fixed and the user cannot drag it.
    EXPECT_EQ(view.minimumWidth(), view.maximumWidth());
    EXPECT_EQ(view.layout()->contentsMargins(), QMargins(20, 20, 20, 20));
    // The window is tall enough for every row at its smallest height, so nothing is squeezed or
    // cut off.
    EXPECT_GE(view.height(), view.layout()->totalMinimumSize().height());
}

TEST_F(SettingsViewTest, NamesTheChoicesInTheInterfaceLanguage) {
    struct Case {
        Language language;
        std::string title;
        std::string styleLabel;
        std::string languageLabel;
        std::vector<std::string> styles;
        std::vector<std::string> languages;
    };
    const Case cases[] = {
        {Language::english,
         "Settings",
         "Display:",
         "Language:",
         {"Original", "Large digits"},
         {"Automatic (system language)", "Deutsch", "English"}},
        {Language::german,
         "Einstellungen",
         "Anzeige:",
         "Sprache:",
         {"Original", "Große Ziffern"},
         {"Automatisch (Systemsprache)", "Deutsch", "English"}},
    };
    for (const Case& c : cases) {
        // The language is set before the view is built, so this covers the texts a new window
        // starts with. The names Deutsch and English stay the same in either language.
        Localization::shared().setLanguage(c.language);
        SettingsView view(display, Localization::shared(), app);
        EXPECT_EQ(view.windowTitle().toStdString(), c.title);
        EXPECT_EQ(view.styleLabel().text().toStdString(), c.styleLabel);
        EXPECT_EQ(view.languageLabel().text().toStdString(), c.languageLabel);
        EXPECT_EQ(texts(view.styleButtons()), c.styles);
        EXPECT_EQ(texts(view.languageButtons()), c.languages);
    }
}

// A popup list lying wholly inside the window shows as a black box on an X server without a
// compositor, so every choice is a group of radio buttons on the window itself.
TEST_F(SettingsViewTest, OffersEveryChoiceOnTheWindowItselfWithoutAPopupList) {
    SettingsView view(display, Localization::shared(), app);
    // Child widgets report isVisible() only once their window is shown.
    view.show();
    EXPECT_TRUE(view.findChildren<QComboBox*>().isEmpty());
    // Stops here when buttons are missing, since the loop below would pass without checking
    // anything on an empty list.
    ASSERT_EQ(view.sizeButtons().size(), DisplaySettings::scales.size());
    for (const QRadioButton* button : view.sizeButtons()) {
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(view.rect().contains(button->geometry()));
    }
}

TEST_F(SettingsViewTest, ShowsTheStoredChoices) {
    for (const char* stored : {"original", "large"}) {
        MemorySettingsStore own;
        // Written before the settings object is built, so the choice can only come from the store.
        own.setText("displayStyle", stored);
        DisplaySettings settings(own);
        SettingsView view(settings, Localization::shared(), app);
        EXPECT_EQ(checkedIndex(view.styleButtons()), std::string(stored) == "large" ? 1 : 0);
        // The order is automatic, Deutsch, English; the fixture chose English, which is index 2
        // whatever style is stored.
        EXPECT_EQ(checkedIndex(view.languageButtons()), 2);
    }
}

TEST_F(SettingsViewTest, AChosenStyleIsStoredAndAChangeElsewhereIsShown) {
    SettingsView view(display, Localization::shared(), app);
    // click() takes the same path as the user's mouse, signals included; setChecked() would only
    // move the mark.
    view.styleButtons()[1]->click();
    EXPECT_EQ(display.style(), DisplayStyle::large);
    EXPECT_EQ(store.text("displayStyle"), "large");

    // The other direction: nobody touches the view, so it has to follow the change made in the
    // settings object.
    display.setStyle(DisplayStyle::original);
    EXPECT_EQ(checkedIndex(view.styleButtons()), 0);
}

TEST_F(SettingsViewTest, OffersTheFourSizesInEitherLanguage) {
    struct Case {
        Language language;
        std::string label;
    };
    static const std::array<Case, 2> cases{{
        {Language::english, "Size:"},
        {Language::german, "Größe:"},
    }};
    // One list serves both cases, as only the label in front of the sizes is translated.
    const std::vector<std::string> sizes{"100 %", "125 %", "150 %", "200 %"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Localization::shared().setLanguage(c.language);
        SettingsView view(display, Localization::shared(), app);
        EXPECT_EQ(view.sizeLabel().text().toStdString(), c.label);
        EXPECT_EQ(texts(view.sizeButtons()), sizes);
    }
    // An open window follows the switch.
    SettingsView view(display, Localization::shared(), app);
    // The loop ended in German, so this view was built with the German label and must replace it
    // while open.
    Localization::shared().setLanguage(Language::english);
    EXPECT_EQ(view.sizeLabel().text().toStdString(), "Size:");
}

TEST_F(SettingsViewTest, ShowsTheStoredSize) {
    struct Case {
        const char* stored;
        int index;
    };
    // A number that is not offered (7) and a text that is no number (big) both show as the first
    // size, 100 %.
    static constexpr std::array<Case, 6> cases{{
        {"1", 0},
        {"1.25", 1},
        {"1.5", 2},
        {"2", 3},
        {"7", 0},
        {"big", 0},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        MemorySettingsStore own;
        own.setText("scale", c.stored);
        DisplaySettings settings(own);
        SettingsView view(settings, Localization::shared(), app);
        EXPECT_EQ(checkedIndex(view.sizeButtons()), c.index);
    }
}

TEST_F(SettingsViewTest, AChosenSizeIsStoredAtOnceAndAChangeElsewhereIsShown) {
    SettingsView view(display, Localization::shared(), app);
    view.show();
    int told = 0;
    // Counts the notices sent from here on, to compare with the number of clicks.
    const auto subscription = display.changes().subscribe([&] { ++told; });
    struct Case {
        int index;
        double scale;
        const char* stored;
    };
    // No index follows itself, so each click picks a button that is not yet checked and really
    // changes the size. The way is 3, 1, 2 and back to 0.
    static constexpr std::array<Case, 4> cases{{
        {3, 2.0, "2"},
        {1, 1.25, "1.25"},
        {2, 1.5, "1.5"},
        {0, 1.0, "1"},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        view.sizeButtons()[static_cast<std::size_t>(c.index)]->click();
        // Compared exactly, which works because 1, 1.25, 1.5 and 2 have exact binary values.
        EXPECT_EQ(display.scale(), c.scale);
        EXPECT_EQ(store.text("scale"), c.stored);
    }
    // One notice for each of the four clicks: a view that wrote the value back while updating its
    // buttons could push the count higher.
    EXPECT_EQ(told, 4);

    display.setScale(1.5);
    EXPECT_EQ(checkedIndex(view.sizeButtons()), 2);
    // Another setting leaves the size as it is.
    view.styleButtons()[1]->click();
    EXPECT_EQ(display.scale(), 1.5);
    EXPECT_EQ(checkedIndex(view.sizeButtons()), 2);
}

TEST_F(SettingsViewTest, OffersTheFourSpeedsInEitherLanguage) {
    struct Case {
        Language language;
        std::string label;
        std::vector<std::string> speeds;
    };
    // Unlike the sizes, the first and last speeds are worded differently in each language, so each
    // case carries its own list.
    const std::array<Case, 2> cases{{
        {Language::english, "Speed:", {"1× (real calculator)", "10×", "100×", "Fastest"}},
        {Language::german,
         "Geschwindigkeit:",
         {"1× (wie der echte Rechner)", "10×", "100×", "So schnell wie möglich"}},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Localization::shared().setLanguage(c.language);
        SettingsView view(display, Localization::shared(), app);
        EXPECT_EQ(view.speedLabel().text().toStdString(), c.label);
        EXPECT_EQ(texts(view.speedButtons()), c.speeds);
    }
}

TEST_F(SettingsViewTest, ShowsTheStoredSpeedAndAnUnknownOneAsTheRealSpeed) {
    struct Case {
        const char* stored;
        int index;
    };
    // The last two are a number that is not offered and an unknown word; both fall back to index
    // 0, the real calculator's speed.
    static constexpr std::array<Case, 6> cases{{
        {"1", 0},
        {"10", 1},
        {"100", 2},
        {"max", 3},
        {"1000", 0},
        {"fast", 0},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        MemorySettingsStore own;
        own.setText("speed", c.stored);
        AppSettings settings(own);
        SettingsView view(display, Localization::shared(), settings);
        EXPECT_EQ(checkedIndex(view.speedButtons()), c.index);
        // Showing the fallback must not write it: after the window was built on "fast", the store
        // still says "fast".
        EXPECT_EQ(own.text("speed"), c.stored);
    }
}

TEST_F(SettingsViewTest, AChosenSpeedIsStoredAtOnceAndAChangeElsewhereIsShown) {
    SettingsView view(display, Localization::shared(), app);
    view.show();
    struct Case {
        int index;
        Speed speed;
        const char* stored;
    };
    // As with the sizes, no index follows itself, so each click is a real change. The fastest
    // speed is stored as a word, the others as their factor.
    static constexpr std::array<Case, 4> cases{{
        {3, Speed::fastest, "max"},
        {1, Speed::ten, "10"},
        {2, Speed::hundred, "100"},
        {0, Speed::real, "1"},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        view.speedButtons()[static_cast<std::size_t>(c.index)]->click();
        EXPECT_EQ(app.speed(), c.speed);
        EXPECT_EQ(store.text("speed"), c.stored);
    }
    // Set past the view, which has to move its mark to index 2 by itself.
    app.setSpeed(Speed::hundred);
    EXPECT_EQ(checkedIndex(view.speedButtons()), 2);
    // The size belongs to the display settings and the speed to the app settings, but both write
    // to the same store; choosing 200 % must leave the speed at 100×.
    view.sizeButtons()[3]->click();
    EXPECT_EQ(app.speed(), Speed::hundred) << "another setting leaves the speed alone";
    EXPECT_EQ(checkedIndex(view.speedButtons()), 2);
}

TEST_F(SettingsViewTest, AChosenLanguageIsStoredAndTakesEffectAtOnce) {
    SettingsView view(display, Localization::shared(), app);
    // Index 1 is Deutsch. The view was built in English, so the German texts below show that an
    // open window renews its title, labels and buttons.
    view.languageButtons()[1]->click();
    EXPECT_EQ(Localization::shared().language(), Language::german);
    EXPECT_EQ(view.windowTitle().toStdString(), "Einstellungen");
    EXPECT_EQ(view.styleLabel().text().toStdString(), "Anzeige:");
    EXPECT_EQ(view.styleButtons()[1]->text().toStdString(), "Große Ziffern");

    // Changed outside the window this time: both the mark and the texts have to follow.
    Localization::shared().setLanguage(Language::english);
    EXPECT_EQ(checkedIndex(view.languageButtons()), 2);
    EXPECT_EQ(view.styleLabel().text().toStdString(), "Display:");
}

} // namespace
} // namespace quillet
