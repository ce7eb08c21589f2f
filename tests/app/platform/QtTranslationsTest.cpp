// Qt's own texts follow the interface language, also when it changes while running.
#include "app/platform/QtTranslations.h"

#include "core/settings/Localization.h"
#include "core/settings/MemorySettingsStore.h"

#include <QCoreApplication>
#include <QString>
#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace quillet {
namespace {

// Labels of the file dialog that installing a ROM file opens.
std::string lookIn() {
    // translate() returns the source text when no installed translator knows it, so English needs
    // no translation file.
    return QCoreApplication::translate("QFileDialog", "Look in:").toStdString();
}
std::string dateColumn() {
    return QCoreApplication::translate("QFileSystemModel", "Date Modified").toStdString();
}

// One step of the test: the chosen language and the system's locale, with the two labels expected
// from them.
struct LanguageCase {
    const char* what;
    Language language;
    const char* systemLanguage;
    const char* lookIn;
    const char* dateColumn;
};

TEST(QtTranslationsTest, QtSpeaksTheInterfaceLanguageAndFollowsItsChanges) {
    MemorySettingsStore store;
    std::string system = "en_GB.UTF-8";
    // Reads system by reference, so a case can change the system's language under a running
    // Localization.
    Localization localization(store, [&system] { return std::optional<std::string>(system); });
    const QtTranslations translations(localization);
    // Without the German file the labels would stay English and the German rows would fail for a
    // misleading reason.
    ASSERT_TRUE(translations.hasGerman()) << "Qt's German translation is missing: "
                                             "install qt6-translations-l10n";
    // The expected language flips from row to row, so German has to be both installed and taken
    // away again. French falls back to English.
    static constexpr std::array cases{
        LanguageCase{"automatic on an English system", Language::automatic, "en_GB.UTF-8",
                     "Look in:", "Date Modified"},
        LanguageCase{"German chosen", Language::german, "en_GB.UTF-8",
                     "Suchen in:", "\u00C4nderungsdatum"},
        LanguageCase{"English chosen on a German system", Language::english, "de_AT.UTF-8",
                     "Look in:", "Date Modified"},
        LanguageCase{"automatic on a German system", Language::automatic, "de_DE.UTF-8",
                     "Suchen in:", "\u00C4nderungsdatum"},
        LanguageCase{"automatic on a French system", Language::automatic, "fr_FR.UTF-8",
                     "Look in:", "Date Modified"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before setLanguage(), the call after which the labels are checked.
        system = c.systemLanguage;
        localization.setLanguage(c.language);
        EXPECT_EQ(lookIn(), c.lookIn);
        EXPECT_EQ(dateColumn(), c.dateColumn);
    }
}

TEST(QtTranslationsTest, QtSpeaksEnglishAgainOnceItIsGone) {
    MemorySettingsStore store;
    // No language is chosen, so the German system decides.
    Localization localization(store, [] { return std::optional<std::string>("de_DE"); });
    {
        const QtTranslations translations(localization);
        ASSERT_TRUE(translations.hasGerman());
        EXPECT_EQ(lookIn(), "Suchen in:");
    }
    // Localization still says German here, so only the end of the QtTranslations object can have
    // brought English back.
    EXPECT_EQ(lookIn(), "Look in:");
}

} // namespace
} // namespace quillet
