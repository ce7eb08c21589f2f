// The about window: version, the program's licence by its name, the folders in search order, the
// program folder, the settings file and the Qt version, in the interface language, with folders
// shown as written.
#include "app/dialogs/AboutWindow.h"

#include "PrivateUserFolders.h"
#include "core/ProgramInfo.h"
#include "core/settings/Localization.h"

#include <QLabel>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <string>

namespace quillet::test {
namespace {

// Builds an AboutWindow from fixed facts and the shared Localization, turns its label's rich text
// into plain text with shown(), and searches that text for the expected lines, folders and
// captions. The interface language is state shared by the whole process, so each test sets the one
// it needs first, and the fixture puts the earlier one back at the end.
class AboutWindowTest : public testing::Test {
protected:
    // Localization::shared() outlives the fixture, so a test that ends in German would otherwise
    // leave German behind for whatever runs next.
    ~AboutWindowTest() override { Localization::shared().setLanguage(languageBefore); }

    // What the window shows, as plain text.
    static std::string shown(const AboutWindow& window) {
        // Passing the HTML through a document drops the tags, decodes entities and turns block
        // ends into newlines. The searches for "Programs:\n/home/..." depend on those newlines.
        QTextDocument document;
        document.setHtml(window.label().text());
        return document.toPlainText().toStdString();
    }

    // Read while the fixture is constructed, before a test body can switch the language.
    Language languageBefore = Localization::shared().language();
    PrivateUserFolders folders;
    // The third resource folder holds an ampersand, angle brackets and a "/../" detour, to
    // exercise escaping and path cleaning. The user folder equals the first resource folder, so
    // finding that path alone does not tell which entry was found.
    const AboutWindow::Facts facts{
        .version = "0.7",
        .licence = std::string(programLicence),
        .resourceFolders = {"/home/u/.local/share/Quillet", "/usr/share/Quillet",
                            "/opt/A&B <roms>/bin/../Resources"},
        .userFolder = "/home/u/.local/share/Quillet",
        .settingsFile = "/home/u/.config/Quillet/Quillet.conf",
        .qtVersion = "6.4.2",
    };
};

struct LanguageCase {
    Language language;
    std::vector<std::string> lines;
};

TEST_F(AboutWindowTest, ShowsEveryFactInTheInterfaceLanguage) {
    const std::vector<LanguageCase> cases{
        {Language::english,
         {"Version 0.7", "Licence: GNU GPL 3.0 or later",
          "An emulator of the pocket calculators HP-10C, HP-11C, HP-12C, HP-15C, HP-16C.",
          "ROM files and photographs, searched in this order:", "Programs:", "Settings:",
          "Qt 6.4.2"}},
        {Language::german,
         {"Version 0.7", "Lizenz: GNU GPL 3.0 oder später",
          "Ein Emulator der Taschenrechner HP-10C, HP-11C, HP-12C, HP-15C, HP-16C.",
          "ROM-Dateien und Fotos, in dieser Reihenfolge gesucht:", "Programme:", "Einstellungen:",
          "Qt 6.4.2"}},
    };
    for (const auto& c : cases) {
        Localization::shared().setLanguage(c.language);
        const AboutWindow window(facts, Localization::shared());
        const std::string text = shown(window);
        for (const auto& line : c.lines) {
            EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;
        }
        EXPECT_EQ(window.windowTitle().toStdString(),
                  c.language == Language::german ? "Über Quillet" : "About Quillet");
    }
}

TEST_F(AboutWindowTest, ListsTheFoldersInSearchOrderAsTheyAreWritten) {
    Localization::shared().setLanguage(Language::english);
    const AboutWindow window(facts, Localization::shared());
    const std::string text = shown(window);
    // Each search starts at the previous hit, so a folder listed too early is not found and the
    // order is checked as well as the presence.
    std::size_t last = 0;
    // Characters that mean something in rich text are shown, not read as markup; the folder
    // beside the executable is shown without its detour.
    for (const char* folder :
         {"/home/u/.local/share/Quillet", "/usr/share/Quillet", "/opt/A&B <roms>/Resources"}) {
        const std::size_t at = text.find(folder, last);
        ASSERT_NE(at, std::string::npos) << folder << "\nin\n" << text;
        last = at;
    }
    // The heading is part of the search because the same path also stands in the list of resource
    // folders.
    EXPECT_NE(text.find("Programs:\n/home/u/.local/share/Quillet"), std::string::npos) << text;
    EXPECT_NE(text.find("Settings:\n/home/u/.config/Quillet/Quillet.conf"), std::string::npos);
}

TEST_F(AboutWindowTest, FollowsTheLanguageWhileOpen) {
    Localization::shared().setLanguage(Language::english);
    const AboutWindow window(facts, Localization::shared());
    // The window already exists here, so its label and title have to change without being rebuilt
    // by the test.
    Localization::shared().setLanguage(Language::german);
    EXPECT_NE(shown(window).find("Lizenz: GNU GPL 3.0 oder später"), std::string::npos);
    EXPECT_EQ(window.windowTitle().toStdString(), "Über Quillet");
}

} // namespace
} // namespace quillet::test
