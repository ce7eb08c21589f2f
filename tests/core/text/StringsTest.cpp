#include "core/text/Strings.h"

#include "core/settings/Localization.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace quillet {
namespace {

// Strings answers through the shared Localization; each test sets its language and the
// fixture puts the previous one back.
class StringsTest : public testing::Test {
protected:
    void SetUp() override { before_ = Localization::shared().language(); }
    void TearDown() override { Localization::shared().setLanguage(before_); }

    static void speak(Language language) { Localization::shared().setLanguage(language); }

private:
    Language before_ = Language::automatic;
};

struct TextCase {
    const char* key;
    std::string (*text)();
    const char* english;
    const char* german;
};

// The special characters are escaped so that a look-alike cannot pass: ↔ U+2194, × U+00D7,
// − U+2212, … U+2026, “ U+201C, ” U+201D, „ U+201E.
static constexpr std::array<TextCase, 119> texts{{
    {"model", [] { return translated(Strings::model); }, "Model", "Modell"},
    {"calculator", [] { return translated(Strings::calculator); }, "Calculator", "Rechner"},
    {"quit", [] { return translated(Strings::quit); }, "Quit", "Beenden"},
    {"toggleDecimal", [] { return translated(Strings::toggleDecimal); },
     "Decimal point \u2194 decimal comma (ON + .)", "Dezimalpunkt \u2194 Dezimalkomma (ON + .)"},
    {"selfTest", [] { return translated(Strings::selfTest); }, "Self test (ON + \u00D7)",
     "Selbsttest (ON + \u00D7)"},
    {"clearMemory", [] { return translated(Strings::clearMemory); },
     "Clear continuous memory (ON + \u2212)\u2026", "Dauerspeicher löschen (ON + \u2212) \u2026"},
    {"clearMemoryQuestion", [] { return Strings::clearMemoryQuestion("HP-15C"); },
     "Clear the continuous memory of the HP-15C?", "Dauerspeicher des HP-15C löschen?"},
    {"clearMemoryInfo", [] { return translated(Strings::clearMemoryInfo); },
     "All registers, programs and settings of the calculator are lost. The calculator then "
     "shows \u201CPr Error\u201D.",
     "Alle Register, Programme und Einstellungen des Rechners gehen verloren. Der Rechner "
     "meldet danach \u201EPr Error\u201C."},
    {"clear", [] { return translated(Strings::clear); }, "Clear", "Löschen"},
    {"cancel", [] { return translated(Strings::cancel); }, "Cancel", "Abbrechen"},
    {"copyDisplay", [] { return translated(Strings::copyDisplay); }, "Copy display",
     "Anzeige kopieren"},
    {"pasteNumber", [] { return translated(Strings::pasteNumber); }, "Paste number",
     "Zahl einfügen"},
    {"displayStyle", [] { return translated(Strings::displayStyle); }, "Display:", "Anzeige:"},
    {"name(original)", [] { return Strings::name(DisplayStyle::original); }, "Original",
     "Original"},
    {"name(large)", [] { return Strings::name(DisplayStyle::large); }, "Large digits",
     "Große Ziffern"},
    {"languageMenu", [] { return translated(Strings::languageMenu); }, "Language:", "Sprache:"},
    {"windowSize", [] { return translated(Strings::windowSize); }, "Size:", "Größe:"},
    {"percentage(1)", [] { return Strings::percentage(1.0); }, "100 %", "100 %"},
    {"percentage(1.25)", [] { return Strings::percentage(1.25); }, "125 %", "125 %"},
    {"percentage(2)", [] { return Strings::percentage(2.0); }, "200 %", "200 %"},
    {"name(automatic)", [] { return Strings::name(Language::automatic); },
     "Automatic (system language)", "Automatisch (Systemsprache)"},
    {"name(german)", [] { return Strings::name(Language::german); }, "Deutsch", "Deutsch"},
    {"name(english)", [] { return Strings::name(Language::english); }, "English", "English"},
    {"speed", [] { return translated(Strings::speed); }, "Speed:", "Geschwindigkeit:"},
    {"speedMenu", [] { return translated(Strings::speedMenu); }, "Speed", "Geschwindigkeit"},
    {"name(real)", [] { return Strings::name(Speed::real); }, "1\u00D7 (real calculator)",
     "1\u00D7 (wie der echte Rechner)"},
    {"name(ten)", [] { return Strings::name(Speed::ten); }, "10\u00D7", "10\u00D7"},
    {"name(hundred)", [] { return Strings::name(Speed::hundred); }, "100\u00D7", "100\u00D7"},
    {"name(fastest)", [] { return Strings::name(Speed::fastest); }, "Fastest",
     "So schnell wie möglich"},
    {"programs", [] { return translated(Strings::programs); }, "Programs", "Programme"},
    {"noPrograms", [] { return Strings::noPrograms("HP-12C"); }, "No programs for the HP-12C",
     "Keine Programme für den HP-12C"},
    {"loadProgram", [] { return translated(Strings::loadProgram); }, "Load program",
     "Programm laden"},
    {"saveProgram", [] { return translated(Strings::saveProgram); }, "Save program",
     "Programm speichern"},
    {"noSavedPrograms", [] { return translated(Strings::noSavedPrograms); }, "No saved programs",
     "Keine Programme gespeichert"},
    {"new", [] { return translated(Strings::newProgram); }, "New\u2026", "Neu \u2026"},
    {"morePrograms", [] { return translated(Strings::morePrograms); }, "More\u2026",
     "Weitere \u2026"},
    {"programFilterPlaceholder", [] { return translated(Strings::programFilterPlaceholder); },
     "Number or name", "Nummer oder Name"},
    {"programsShown", [] { return Strings::programsShown(12, 485826); }, "12 of 485826 programs",
     "12 von 485826 Programmen"},
    {"choose", [] { return translated(Strings::choose); }, "Choose", "Auswählen"},
    {"memoryEmpty", [] { return translated(Strings::memoryEmpty); },
     "Program memory and data registers are empty.",
     "Programmspeicher und Datenregister sind leer."},
    {"nothingToSave", [] { return translated(Strings::nothingToSave); },
     "There is nothing to save.", "Es gibt nichts zu speichern."},
    {"deleteQuestion", [] { return Strings::deleteQuestion(3, "Zins"); },
     "Delete program 3 \u201CZins\u201D?", "Programm 3 \u201EZins\u201C löschen?"},
    {"deleteInfo", [] { return translated(Strings::deleteInfo); },
     "Program memory and data registers are empty. The program will be removed from the list, "
     "the following programs move up.",
     "Programmspeicher und Datenregister sind leer. Das Programm wird aus der Liste entfernt, "
     "die folgenden Programme rücken nach."},
    {"delete", [] { return translated(Strings::deleteProgram); }, "Delete", "Löschen"},
    {"overwriteTitle", [] { return Strings::overwriteTitle(12, "Loan 2"); },
     "Overwrite program 12 \u201CLoan 2\u201D", "Programm 12 \u201ELoan 2\u201C überschreiben"},
    {"saveNewTitle", [] { return translated(Strings::saveNewTitle); }, "Save new program",
     "Neues Programm speichern"},
    {"nameInfo", [] { return Strings::nameInfo(48); },
     "Name: up to 48 characters, letters, digits and spaces only.",
     "Name: höchstens 48 Zeichen, nur Buchstaben, Ziffern und Leerzeichen."},
    {"namePlaceholder", [] { return translated(Strings::namePlaceholder); }, "Name", "Name"},
    {"save", [] { return translated(Strings::save); }, "Save", "Speichern"},
    {"saveFailed", [] { return translated(Strings::saveFailed); }, "Saving failed",
     "Speichern fehlgeschlagen"},
    {"settings", [] { return translated(Strings::settings); }, "Settings\u2026",
     "Einstellungen \u2026"},
    {"settingsTitle", [] { return translated(Strings::settingsTitle); }, "Settings",
     "Einstellungen"},
    {"showProgramFolder", [] { return translated(Strings::showProgramFolder); },
     "Show program folder", "Programmordner zeigen"},
    {"folderNotShown", [] { return translated(Strings::folderNotShown); },
     "No file manager could show the program folder.",
     "Kein Dateimanager konnte den Programmordner zeigen."},
    {"badRegisterLine", [] { return Strings::badRegisterLine("R5 x"); },
     "bad line \u201CR5 x\u201D", "falsche Zeile \u201ER5 x\u201C"},
    {"installTitle", [] { return Strings::installTitle("HP-16C"); },
     "Install ROM file for the HP-16C", "ROM-Datei für den HP-16C installieren"},
    {"romFileFilter", [] { return translated(Strings::romFileFilter); }, "ROM object files (*.obj)",
     "ROM-Objektdateien (*.obj)"},
    {"allFilesFilter", [] { return translated(Strings::allFilesFilter); }, "All files (*)",
     "Alle Dateien (*)"},
    {"notROM", [] { return Strings::notROM("a.txt"); },
     "\u201Ca.txt\u201D is not a ROM object file.", "\u201Ea.txt\u201C ist keine ROM-Objektdatei."},
    {"notROMInfo", [] { return translated(Strings::notROMInfo); },
     "A ROM object file is text with one word a line: a hexadecimal address, a colon and a "
     "hexadecimal word, such as 01F0:2E0.",
     "Eine ROM-Objektdatei ist Text mit einem Wort je Zeile: eine hexadezimale Adresse, ein "
     "Doppelpunkt und ein hexadezimales Wort, etwa 01F0:2E0."},
    {"cannotRead", [] { return Strings::cannotRead("15c.obj", "Permission denied"); },
     "\u201C15c.obj\u201D cannot be read: Permission denied",
     "\u201E15c.obj\u201C kann nicht gelesen werden: Permission denied"},
    {"staysDark", [] { return Strings::staysDark("HP-12C"); },
     "The HP-12C stays dark with this file.", "Der HP-12C bleibt mit dieser Datei dunkel."},
    {"staysDarkInfo", [] { return translated(Strings::staysDarkInfo); },
     "Its display did not come on when ON was pressed; the file may be meant for another model. "
     "Install it anyway?",
     "Seine Anzeige ging beim Drücken von ON nicht an; die Datei gehört vielleicht zu einem "
     "anderen Modell. Trotzdem installieren?"},
    {"installAnyway", [] { return translated(Strings::installAnyway); }, "Install anyway",
     "Trotzdem installieren"},
    {"replaceQuestion", [] { return Strings::replaceQuestion("HP-11C"); },
     "Replace the installed ROM file of the HP-11C?",
     "Installierte ROM-Datei des HP-11C ersetzen?"},
    {"replaceInfo", [] { return Strings::replaceInfo("/d/11c.obj"); },
     "/d/11c.obj will be overwritten.", "/d/11c.obj wird überschrieben."},
    {"replace", [] { return translated(Strings::replace); }, "Replace", "Ersetzen"},
    {"installFailed", [] { return translated(Strings::installFailed); }, "Installing failed",
     "Installieren fehlgeschlagen"},
    {"noUserFolder", [] { return translated(Strings::noUserFolder); },
     "there is no folder for your own files; HOME or XDG_DATA_HOME names one",
     "es gibt keinen Ordner für eigene Dateien; HOME oder XDG_DATA_HOME nennt einen"},
    {"needsNoROM", [] { return Strings::needsNoROM("HP-10C"); }, "The HP-10C needs no ROM file.",
     "Der HP-10C braucht keine ROM-Datei."},
    {"romMissingEntry", [] { return Strings::romMissingEntry("15c.obj"); },
     "ROM file 15c.obj missing\u2026", "ROM-Datei 15c.obj fehlt \u2026"},
    {"showFolderButton", [] { return translated(Strings::showFolderButton); }, "Show folder",
     "Ordner zeigen"},
    {"installROM", [] { return translated(Strings::installROM); }, "Install ROM file\u2026",
     "ROM-Datei installieren \u2026"},
    // › U+203A; the entry's own text, so the hint names what the menu shows.
    {"romHint", [] { return Strings::romHint("11c.obj"); },
     "ROM file 11c.obj missing\nRight-click \u203A Install ROM file\u2026",
     "ROM-Datei 11c.obj fehlt\nRechtsklick \u203A ROM-Datei installieren \u2026"},
    {"firstStartHint", [] { return translated(Strings::firstStartHint); },
     "A right-click opens the menu.\n\u201CPr Error\u201D means that the calculator\u2019s "
     "memory was reset; any key clears the message.",
     "Ein Rechtsklick öffnet das Menü.\n\u201EPr Error\u201C heißt, dass der Speicher des "
     "Rechners gelöscht wurde; jede Taste löscht die Meldung."},
    {"returnKey", [] { return translated(Strings::returnKey); }, "Return", "Eingabetaste"},
    {"keypadEnterKey", [] { return translated(Strings::keypadEnterKey); }, "Enter (keypad)",
     "Enter (Ziffernblock)"},
    {"backspaceKey", [] { return translated(Strings::backspaceKey); }, "Backspace", "Rücktaste"},
    {"deleteKey", [] { return translated(Strings::deleteKey); }, "Delete", "Entf"},
    {"spaceKey", [] { return translated(Strings::spaceKey); }, "Space", "Leertaste"},
    {"shifted", [] { return Strings::shifted("A"); }, "Shift+A", "Umschalt+A"},
    {"playedBy", [] { return Strings::playedBy(". , ,"); }, "Keyboard: . , ,", "Tastatur: . , ,"},
    {"keyFunction", [] { return Strings::keyFunction("f", "FIX"); }, "f: FIX", "f: FIX"},
    {"keyboard", [] { return translated(Strings::keyboard); }, "Keyboard\u2026", "Tastatur \u2026"},
    {"keyboardTitle", [] { return Strings::keyboardTitle("HP-15C"); }, "HP-15C keyboard",
     "Tastatur des HP-15C"},
    {"computerKey", [] { return translated(Strings::computerKey); }, "Computer key",
     "Computertaste"},
    {"calculatorKey", [] { return translated(Strings::calculatorKey); }, "Calculator key",
     "Rechnertaste"},
    {"about", [] { return translated(Strings::about); }, "About Quillet", "Über Quillet"},
    {"aboutSummary", [] { return Strings::aboutSummary("HP-10C, HP-11C"); },
     "An emulator of the pocket calculators HP-10C, HP-11C.",
     "Ein Emulator der Taschenrechner HP-10C, HP-11C."},
    {"version", [] { return Strings::version("0.1"); }, "Version 0.1", "Version 0.1"},
    {"licence", [] { return Strings::licence("MIT"); }, "Licence: MIT", "Lizenz: MIT"},
    {"licenceName(GPL-3.0-or-later)", [] { return Strings::licenceName("GPL-3.0-or-later"); },
     "GNU GPL 3.0 or later", "GNU GPL 3.0 oder später"},
    // An expression without a name is shown as it is.
    {"licenceName(MIT)", [] { return Strings::licenceName("MIT"); }, "MIT", "MIT"},
    {"resourceFolders", [] { return translated(Strings::resourceFolders); },
     "ROM files and photographs, searched in this order:",
     "ROM-Dateien und Fotos, in dieser Reihenfolge gesucht:"},
    {"programFolder", [] { return translated(Strings::programFolder); }, "Programs:", "Programme:"},
    {"settingsFile", [] { return translated(Strings::settingsFile); },
     "Settings:", "Einstellungen:"},
    {"qtVersion", [] { return Strings::qtVersion("6.4.2"); }, "Qt 6.4.2", "Qt 6.4.2"},
    {"close", [] { return translated(Strings::close); }, "Close", "Schließen"},
    {"minimise", [] { return translated(Strings::minimise); }, "Minimise", "Minimieren"},
    {"display", [] { return translated(Strings::display); }, "Display", "Anzeige"},
    {"annunciator(*)", [] { return Strings::annunciator("*"); }, "low battery", "Batterie schwach"},
    // A label that is a word is its own word in both languages.
    {"annunciator(PRGM)", [] { return Strings::annunciator("PRGM"); }, "PRGM", "PRGM"},
    {"annunciator(f)", [] { return Strings::annunciator("f"); }, "f", "f"},
    {"grads", [] { return translated(Strings::grads); }, "GRAD", "GRAD"},
    {"notRegularFile", [] { return translated(Strings::notRegularFile); },
     "it is not a regular file", "es ist keine gewöhnliche Datei"},
    {"danglingLink", [] { return translated(Strings::danglingLink); },
     "it is a symbolic link to a file that does not exist",
     "es ist ein symbolischer Verweis auf eine Datei, die es nicht gibt"},
    {"fileTooLarge", [] { return translated(Strings::fileTooLarge); }, "the file is far too large",
     "die Datei ist viel zu groß"},
    {"fileLocked", [] { return translated(Strings::fileLocked); },
     "another program keeps the file locked", "ein anderes Programm hält die Datei gesperrt"},
    {"waitingForLock", [] { return translated(Strings::waitingForLock); },
     "Another program is writing the program file. The program is saved as soon as it is "
     "done\u2026",
     "Ein anderes Programm schreibt die Programmdatei. Das Programm wird gespeichert, sobald es "
     "fertig ist \u2026"},
    {"saveAbandoned", [] { return Strings::saveAbandoned("/d/HP15CPrograms.txt"); },
     "Program not saved: another program kept /d/HP15CPrograms.txt locked",
     "Programm nicht gespeichert: ein anderes Programm hielt /d/HP15CPrograms.txt gesperrt"},
    {"fileWriteProtected", [] { return translated(Strings::fileWriteProtected); },
     "the file is write-protected", "die Datei ist schreibgeschützt"},
    {"settingNotReadBack", [] { return Strings::settingNotReadBack("model"); },
     "the value of \u201Cmodel\u201D does not read back as it was written",
     "der Wert von \u201Emodel\u201C liest sich nicht so zurück, wie er geschrieben wurde"},
    {"settingsNotSaved", [] { return translated(Strings::settingsNotSaved); },
     "Settings are not saved", "Einstellungen werden nicht gespeichert"},
    {"settingsNotSavedInfo",
     [] { return Strings::settingsNotSavedInfo("/x/Quillet.conf", "full"); },
     "/x/Quillet.conf cannot be used: full. The calculators keep running, but what changes from "
     "now on is lost when Quillet ends.",
     "/x/Quillet.conf kann nicht benutzt werden: full. Die Rechner laufen weiter, aber was sich "
     "ab jetzt ändert, geht beim Beenden von Quillet verloren."},
    {"instanceNotAnswering",
     [] { return Strings::instanceNotAnswering("/run/user/1000/quillet-instance.lock"); },
     "Quillet: the process that holds /run/user/1000/quillet-instance.lock does not answer, "
     "perhaps it is another user's; Quillet starts anyway and does not check for a second start.",
     "Quillet: Der Prozess, der /run/user/1000/quillet-instance.lock hält, antwortet nicht, "
     "vielleicht gehört er einem anderen Benutzer; Quillet startet trotzdem und prüft nicht auf "
     "einen zweiten Start."},
    // Numbers are plain decimal: no padding, a sign only when negative.
    {"deleteQuestion(0)", [] { return Strings::deleteQuestion(0, ""); },
     "Delete program 0 \u201C\u201D?", "Programm 0 \u201E\u201C löschen?"},
    {"overwriteTitle(-7)", [] { return Strings::overwriteTitle(-7, "x"); },
     "Overwrite program -7 \u201Cx\u201D", "Programm -7 \u201Ex\u201C überschreiben"},
    {"nameInfo(1000)", [] { return Strings::nameInfo(1000); },
     "Name: up to 1000 characters, letters, digits and spaces only.",
     "Name: höchstens 1000 Zeichen, nur Buchstaben, Ziffern und Leerzeichen."},
    // An argument is inserted as it is, even when it looks like a placeholder.
    {"badRegisterLine({2})", [] { return Strings::badRegisterLine("{1}{2}"); },
     "bad line \u201C{1}{2}\u201D", "falsche Zeile \u201E{1}{2}\u201C"},
}};

TEST_F(StringsTest, EveryTextInEnglish) {
    speak(Language::english);
    for (const auto& c : texts) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.text(), c.english);
    }
}

TEST_F(StringsTest, EveryTextInGerman) {
    speak(Language::german);
    for (const auto& c : texts) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.text(), c.german);
    }
}

// English writes the ellipsis straight after the word ("Settings…"), German after a space
// ("Einstellungen …"), as each language's menus do.
TEST_F(StringsTest, EachLanguageSpacesItsEllipsisItsOwnWay) {
    const std::string ellipsis = "\u2026";
    const auto spaced = [&ellipsis](const std::string& text, bool wanted) {
        for (auto at = text.find(ellipsis); at != std::string::npos;
             at = text.find(ellipsis, at + 1)) {
            if (at == 0 || (text[at - 1] == ' ') != wanted) {
                return false;
            }
        }
        return true;
    };
    for (const auto& c : texts) {
        SCOPED_TRACE(c.key);
        speak(Language::english);
        EXPECT_TRUE(spaced(c.text(), false)) << c.text();
        speak(Language::german);
        EXPECT_TRUE(spaced(c.text(), true)) << c.text();
    }
}

// The hints drawn over the calculator are read line by line: each line starts a sentence, its
// first letter (after any opening quotation mark) a capital.
TEST_F(StringsTest, EveryLineOfAHintStartsWithACapital) {
    for (const Language language : {Language::english, Language::german}) {
        speak(language);
        for (const std::string& hint :
             {Strings::romHint("15c.obj"), translated(Strings::firstStartHint)}) {
            std::istringstream lines(hint);
            for (std::string line; std::getline(lines, line);) {
                SCOPED_TRACE(line);
                const auto letter = std::find_if(line.begin(), line.end(), [](char c) {
                    return std::isalpha(static_cast<unsigned char>(c)) != 0;
                });
                ASSERT_NE(letter, line.end());
                EXPECT_TRUE(std::isupper(static_cast<unsigned char>(*letter)));
            }
        }
    }
}

TEST_F(StringsTest, TheLanguageIsAskedAtEveryCall) {
    speak(Language::german);
    EXPECT_EQ(translated(Strings::model), "Modell");
    speak(Language::english);
    EXPECT_EQ(translated(Strings::model), "Model");
    EXPECT_EQ(Strings::name(Language::german), "Deutsch");
}

TEST_F(StringsTest, TheModelNameSitsBetweenTheQuestionsPiecesUnchanged) {
    speak(Language::english);
    EXPECT_EQ(Strings::clearMemoryQuestion(" HP-16C "),
              "Clear the continuous memory of the  HP-16C ?");
    EXPECT_EQ(Strings::clearMemoryQuestion(""), "Clear the continuous memory of the ?");
    speak(Language::german);
    EXPECT_EQ(Strings::clearMemoryQuestion("HP-10C"), "Dauerspeicher des HP-10C löschen?");
    EXPECT_EQ(Strings::clearMemoryQuestion(""), "Dauerspeicher des  löschen?");
}

struct RomMissingCase {
    const char* fileName;
    const char* folder;
    const char* english;
    const char* german;
};

// The file comes first and the folder second in both languages, each inserted as it is.
static constexpr std::array<RomMissingCase, 3> romMissingCases{{
    {"11c.obj", "/home/u/.local/share/Quillet",
     "ROM file 11c.obj missing: put it in /home/u/.local/share/Quillet",
     "ROM-Datei 11c.obj fehlt: bitte nach /home/u/.local/share/Quillet legen"},
    {"16c.obj", "/tmp/My Data/Quillet", "ROM file 16c.obj missing: put it in /tmp/My Data/Quillet",
     "ROM-Datei 16c.obj fehlt: bitte nach /tmp/My Data/Quillet legen"},
    {"{2}", "{1}", "ROM file {2} missing: put it in {1}",
     "ROM-Datei {2} fehlt: bitte nach {1} legen"},
}};

TEST_F(StringsTest, TheMissingROMTextNamesTheFileAndTheFolder) {
    for (const auto& c : romMissingCases) {
        SCOPED_TRACE(c.fileName);
        speak(Language::english);
        EXPECT_EQ(Strings::romMissing(c.fileName, c.folder), c.english);
        speak(Language::german);
        EXPECT_EQ(Strings::romMissing(c.fileName, c.folder), c.german);
    }
}

TEST_F(StringsTest, AValueThatIsNoCaseHasNoName) {
    speak(Language::english);
    EXPECT_EQ(Strings::name(static_cast<DisplayStyle>(9)), "");
    EXPECT_EQ(Strings::name(static_cast<Language>(9)), "");
}

} // namespace
} // namespace quillet
