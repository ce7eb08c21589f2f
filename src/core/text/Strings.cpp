#include "core/text/Strings.h"

#include "core/settings/Localization.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <utility>

namespace quillet {

namespace {

struct Text {
    std::string_view english;
    std::string_view german;
};

// Parametrised texts mark their arguments as {1}, {2}, ...
namespace texts {

constexpr Text model{"Model", "Modell"};
constexpr Text calculator{"Calculator", "Rechner"};
constexpr Text quit{"Quit", "Beenden"};
constexpr Text toggleDecimal{"Decimal point ↔ decimal comma (ON + .)",
                             "Dezimalpunkt ↔ Dezimalkomma (ON + .)"};
constexpr Text selfTest{"Self test (ON + ×)", "Selbsttest (ON + ×)"};
constexpr Text clearMemory{"Clear continuous memory (ON + −)…", "Dauerspeicher löschen (ON + −) …"};
constexpr Text clearMemoryQuestion{"Clear the continuous memory of the {1}?",
                                   "Dauerspeicher des {1} löschen?"};
constexpr Text clearMemoryInfo{
    "All registers, programs and settings of the calculator are lost. The calculator then "
    "shows “Pr Error”.",
    "Alle Register, Programme und Einstellungen des Rechners gehen verloren. Der Rechner meldet "
    "danach „Pr Error“."};
constexpr Text clear{"Clear", "Löschen"};
constexpr Text cancel{"Cancel", "Abbrechen"};
constexpr Text copyDisplay{"Copy display", "Anzeige kopieren"};
constexpr Text pasteNumber{"Paste number", "Zahl einfügen"};
constexpr Text displayStyle{"Display:", "Anzeige:"};
constexpr Text languageMenu{"Language:", "Sprache:"};
constexpr Text windowSize{"Size:", "Größe:"};
constexpr Text percentage{"{1} %", "{1} %"};
constexpr Text speed{"Speed:", "Geschwindigkeit:"};
constexpr Text speedMenu{"Speed", "Geschwindigkeit"};
constexpr Text programs{"Programs", "Programme"};
constexpr Text noPrograms{"No programs for the {1}", "Keine Programme für den {1}"};
constexpr Text loadProgram{"Load program", "Programm laden"};
constexpr Text saveProgram{"Save program", "Programm speichern"};
constexpr Text noSavedPrograms{"No saved programs", "Keine Programme gespeichert"};
constexpr Text newProgram{"New…", "Neu …"};
constexpr Text morePrograms{"More…", "Weitere …"};
constexpr Text programFilterPlaceholder{"Number or name", "Nummer oder Name"};
constexpr Text programsShown{"{1} of {2} programs", "{1} von {2} Programmen"};
constexpr Text choose{"Choose", "Auswählen"};
constexpr Text memoryEmpty{"Program memory and data registers are empty.",
                           "Programmspeicher und Datenregister sind leer."};
constexpr Text nothingToSave{"There is nothing to save.", "Es gibt nichts zu speichern."};
constexpr Text deleteQuestion{"Delete program {1} “{2}”?", "Programm {1} „{2}“ löschen?"};
constexpr Text deleteInfo{
    "Program memory and data registers are empty. The program will be removed from the list, "
    "the following programs move up.",
    "Programmspeicher und Datenregister sind leer. Das Programm wird aus der Liste entfernt, die "
    "folgenden Programme rücken nach."};
constexpr Text deleteProgram{"Delete", "Löschen"};
constexpr Text overwriteTitle{"Overwrite program {1} “{2}”", "Programm {1} „{2}“ überschreiben"};
constexpr Text saveNewTitle{"Save new program", "Neues Programm speichern"};
constexpr Text nameInfo{"Name: up to {1} characters, letters, digits and spaces only.",
                        "Name: höchstens {1} Zeichen, nur Buchstaben, Ziffern und Leerzeichen."};
constexpr Text namePlaceholder{"Name", "Name"};
constexpr Text save{"Save", "Speichern"};
constexpr Text saveFailed{"Saving failed", "Speichern fehlgeschlagen"};
constexpr Text settings{"Settings…", "Einstellungen …"};
constexpr Text settingsTitle{"Settings", "Einstellungen"};
constexpr Text showProgramFolder{"Show program folder", "Programmordner zeigen"};
constexpr Text folderNotShown{"No file manager could show the program folder.",
                              "Kein Dateimanager konnte den Programmordner zeigen."};
constexpr Text badRegisterLine{"bad line “{1}”", "falsche Zeile „{1}“"};
constexpr Text notRegularFile{"it is not a regular file", "es ist keine gewöhnliche Datei"};
constexpr Text danglingLink{"it is a symbolic link to a file that does not exist",
                            "es ist ein symbolischer Verweis auf eine Datei, die es nicht gibt"};
constexpr Text fileTooLarge{"the file is far too large", "die Datei ist viel zu groß"};
constexpr Text fileLocked{"another program keeps the file locked",
                          "ein anderes Programm hält die Datei gesperrt"};
constexpr Text waitingForLock{
    "Another program is writing the program file. The program is saved as soon as it is done…",
    "Ein anderes Programm schreibt die Programmdatei. Das Programm wird gespeichert, sobald es "
    "fertig ist …"};
constexpr Text saveAbandoned{"Program not saved: another program kept {1} locked",
                             "Programm nicht gespeichert: ein anderes Programm hielt {1} gesperrt"};
constexpr Text fileWriteProtected{"the file is write-protected", "die Datei ist schreibgeschützt"};
constexpr Text settingNotReadBack{
    "the value of “{1}” does not read back as it was written",
    "der Wert von „{1}“ liest sich nicht so zurück, wie er geschrieben wurde"};
constexpr Text settingsNotSaved{"Settings are not saved", "Einstellungen werden nicht gespeichert"};
constexpr Text settingsNotSavedInfo{
    "{1} cannot be used: {2}. The calculators keep running, but what changes from now on is "
    "lost when Quillet ends.",
    "{1} kann nicht benutzt werden: {2}. Die Rechner laufen weiter, aber was sich ab jetzt "
    "ändert, geht beim Beenden von Quillet verloren."};
constexpr Text instanceNotAnswering{
    "Quillet: the process that holds {1} does not answer, perhaps it is another user's; "
    "Quillet starts anyway and does not check for a second start.",
    "Quillet: Der Prozess, der {1} hält, antwortet nicht, vielleicht gehört er einem anderen "
    "Benutzer; Quillet startet trotzdem und prüft nicht auf einen zweiten Start."};
constexpr Text romMissing{"ROM file {1} missing: put it in {2}",
                          "ROM-Datei {1} fehlt: bitte nach {2} legen"};
constexpr Text romMissingEntry{"ROM file {1} missing…", "ROM-Datei {1} fehlt …"};
constexpr Text showFolderButton{"Show folder", "Ordner zeigen"};
constexpr Text installROM{"Install ROM file…", "ROM-Datei installieren …"};
constexpr Text installTitle{"Install ROM file for the {1}", "ROM-Datei für den {1} installieren"};
constexpr Text romFileFilter{"ROM object files (*.obj)", "ROM-Objektdateien (*.obj)"};
constexpr Text allFilesFilter{"All files (*)", "Alle Dateien (*)"};
constexpr Text notROM{"“{1}” is not a ROM object file.", "„{1}“ ist keine ROM-Objektdatei."};
constexpr Text notROMInfo{
    "A ROM object file is text with one word a line: a hexadecimal address, a colon and a "
    "hexadecimal word, such as 01F0:2E0.",
    "Eine ROM-Objektdatei ist Text mit einem Wort je Zeile: eine hexadezimale Adresse, ein "
    "Doppelpunkt und ein hexadezimales Wort, etwa 01F0:2E0."};
constexpr Text cannotRead{"“{1}” cannot be read: {2}", "„{1}“ kann nicht gelesen werden: {2}"};
constexpr Text staysDark{"The {1} stays dark with this file.",
                         "Der {1} bleibt mit dieser Datei dunkel."};
constexpr Text staysDarkInfo{
    "Its display did not come on when ON was pressed; the file may be meant for another model. "
    "Install it anyway?",
    "Seine Anzeige ging beim Drücken von ON nicht an; die Datei gehört vielleicht zu einem "
    "anderen Modell. Trotzdem installieren?"};
constexpr Text installAnyway{"Install anyway", "Trotzdem installieren"};
constexpr Text replaceQuestion{"Replace the installed ROM file of the {1}?",
                               "Installierte ROM-Datei des {1} ersetzen?"};
constexpr Text replaceInfo{"{1} will be overwritten.", "{1} wird überschrieben."};
constexpr Text replace{"Replace", "Ersetzen"};
constexpr Text installFailed{"Installing failed", "Installieren fehlgeschlagen"};
constexpr Text noUserFolder{
    "there is no folder for your own files; HOME or XDG_DATA_HOME names one",
    "es gibt keinen Ordner für eigene Dateien; HOME oder XDG_DATA_HOME nennt einen"};
constexpr Text needsNoROM{"The {1} needs no ROM file.", "Der {1} braucht keine ROM-Datei."};
constexpr Text romHint{"ROM file {1} missing\nRight-click › {2}",
                       "ROM-Datei {1} fehlt\nRechtsklick › {2}"};
constexpr Text firstStartHint{
    "A right-click opens the menu.\n“Pr Error” means that the calculator’s memory was reset; "
    "any key clears the message.",
    "Ein Rechtsklick öffnet das Menü.\n„Pr Error“ heißt, dass der Speicher des Rechners gelöscht "
    "wurde; jede Taste löscht die Meldung."};
constexpr Text returnKey{"Return", "Eingabetaste"};
constexpr Text keypadEnterKey{"Enter (keypad)", "Enter (Ziffernblock)"};
constexpr Text backspaceKey{"Backspace", "Rücktaste"};
constexpr Text deleteKey{"Delete", "Entf"};
constexpr Text spaceKey{"Space", "Leertaste"};
constexpr Text shifted{"Shift+{1}", "Umschalt+{1}"};
constexpr Text playedBy{"Keyboard: {1}", "Tastatur: {1}"};
constexpr Text keyFunction{"{1}: {2}", "{1}: {2}"};
constexpr Text keyboard{"Keyboard…", "Tastatur …"};
constexpr Text keyboardTitle{"{1} keyboard", "Tastatur des {1}"};
constexpr Text computerKey{"Computer key", "Computertaste"};
constexpr Text calculatorKey{"Calculator key", "Rechnertaste"};
constexpr Text about{"About Quillet", "Über Quillet"};
constexpr Text aboutSummary{"An emulator of the pocket calculators {1}.",
                            "Ein Emulator der Taschenrechner {1}."};
constexpr Text version{"Version {1}", "Version {1}"};
constexpr Text licence{"Licence: {1}", "Lizenz: {1}"};
constexpr Text resourceFolders{"ROM files and photographs, searched in this order:",
                               "ROM-Dateien und Fotos, in dieser Reihenfolge gesucht:"};
constexpr Text programFolder{"Programs:", "Programme:"};
constexpr Text settingsFile{"Settings:", "Einstellungen:"};
constexpr Text qtVersion{"Qt {1}", "Qt {1}"};
constexpr Text close{"Close", "Schließen"};
constexpr Text minimise{"Minimise", "Minimieren"};
constexpr Text display{"Display", "Anzeige"};
constexpr Text submenuEntry{"{1}, submenu", "{1}, Untermenü"};
constexpr Text blankDisplay{"display blank", "Anzeige leer"};
constexpr Text grads{"GRAD", "GRAD"};

// The first lines of every library file, then one entry per model's memory image; lines are
// separated by line feeds.
constexpr Text libraryLoaded{
    "What is loaded is the memory image (register and 14 hexadecimal digits, digit 13 first;\n"
    "missing registers are zero). The steps are derived from the program codes, for reading only.",
    "Geladen wird das Speicherabbild (Register und 14 Ziffern hexadezimal, Stelle 13 zuerst;\n"
    "fehlende Register sind null). Die Schritte sind aus den Programmcodes ermittelt, nur zum "
    "Lesen."};
constexpr Text gplLicence{"GNU GPL 3.0 or later", "GNU GPL 3.0 oder später"};

} // namespace texts

constexpr std::array<std::pair<std::string_view, Text>, 5> libraryLayouts{{
    {"HP10C",
     {"Set by the app (emulated without microcode): E0-E9 = R0-R9 (as in Quillet's RAM),\n"
      "FC downwards the allocated program lines (1 byte per line, 00 = GTO 00), FE end of "
      "program.\n"
      "Stack, LAST X, display format and angle mode stay.",
      "Von der App festgelegt (Nachbildung ohne Mikrocode): E0-E9 = R0-R9 (wie im RAM der "
      "Quillet),\n"
      "FC abwärts die zugeteilten Programmzeilen (1 Byte je Zeile, 00 = GTO 00), FE "
      "Programmende.\n"
      "Stack, LAST X, Anzeigeformat und Winkelmodus bleiben."}},
    {"HP11C",
     {"E0-E9 = R0-R9, EA-F3 = R.0-R.9, F4-FC program (grows down from FC, from line 64 into the\n"
      "data registers from R.9 down), FE end of program, FF current line. RI, RAN#, stack and "
      "flags stay.",
      "E0-E9 = R0-R9, EA-F3 = R.0-R.9, F4-FC Programm (wächst von FC abwärts, ab Zeile 64 in "
      "die\n"
      "Datenregister ab R.9), FE Programmende, FF aktuelle Zeile. RI, RAN#, Stack und Flags "
      "bleiben."}},
    {"HP12C",
     {"E6 = R0, E0-E5 = R1-R6, F0-FC = R7-R9, R.0-R.9, E7-E9 Nj, EB-EF FV, PMT, PV, i, n;\n"
      "program: line 1 in FE (digits 13-12), then from FD down, from line 9 into the registers "
      "from R.9 down;\n"
      "FE digit 2 lowest program register, digits 1-0 current line. LAST X, stack and modes "
      "stay.",
      "E6 = R0, E0-E5 = R1-R6, F0-FC = R7-R9, R.0-R.9, E7-E9 Nj, EB-EF FV, PMT, PV, i, n;\n"
      "Programm: Zeile 1 in FE (Stellen 13-12), dann ab FD abwärts, ab Zeile 9 in die Register "
      "ab R.9;\n"
      "FE Stelle 2 unterstes Programmregister, Stellen 1-0 aktuelle Zeile. LAST X, Stack und "
      "Modi bleiben."}},
    {"HP15C",
     {"C0-FF = R2-R65 (program grows down from FF), 14 current line, 15 bounds of the data "
      "registers\n"
      "and matrices, 16 end of program, 17 current byte, 19/1A matrix dimensions. RI, R0, R1, "
      "RAN#, stack\n"
      "and flags stay; flag 8 (complex mode) is set on loading from the bounds.",
      "C0-FF = R2-R65 (Programm wächst von FF abwärts), 14 aktuelle Zeile, 15 Grenzen der "
      "Datenregister\n"
      "und Matrizen, 16 Programmende, 17 aktuelles Byte, 19/1A Matrix-Dimensionen. RI, R0, R1, "
      "RAN#, Stack\n"
      "und Flags bleiben; Flag 8 (Komplexmodus) wird beim Laden nach der Grenzliste gesetzt."}},
    {"HP16C",
     {"E0-FC data registers (packed from E0, sized by the word size) and program (grows down "
      "from FC),\n"
      "FE end of program, FF current line, 06 number base/FLOAT, complement mode, word size.\n"
      "RI, stack and flags stay; FLOAT is set from it on loading.",
      "E0-FC Datenregister (gepackt ab E0, Größe nach der Wortgröße) und Programm (wächst von "
      "FC abwärts),\n"
      "FE Programmende, FF aktuelle Zeile, 06 Zahlenbasis/FLOAT, Komplementmodus, Wortgröße.\n"
      "RI, Stack und Flags bleiben; FLOAT wird beim Laden danach gesetzt."}},
}};

// Licences by their SPDX expression.
constexpr std::array<std::pair<std::string_view, Text>, 1> licenceNames{{
    {"GPL-3.0-or-later", texts::gplLicence},
}};

constexpr std::array<std::pair<DisplayStyle, Text>, 2> styleNames{{
    {DisplayStyle::original, {"Original", "Original"}},
    {DisplayStyle::large, {"Large digits", "Große Ziffern"}},
}};

// Annunciators whose label is a sign rather than a word.
constexpr std::array<std::pair<std::string_view, Text>, 1> annunciatorWords{{
    {"*", {"low battery", "Batterie schwach"}},
}};

// What a screen reader says for a key whose legend is a sign or an abbreviation a speech
// synthesizer reads badly; every other legend is said as it is printed.
constexpr std::array<std::pair<std::string_view, Text>, 43> keyWords{{
    {"√x", {"square root of x", "Quadratwurzel aus x"}},
    {"eˣ", {"e to the x", "e hoch x"}},
    {"10ˣ", {"10 to the x", "10 hoch x"}},
    {"yˣ", {"y to the x", "y hoch x"}},
    {"1/x", {"1 over x", "1 durch x"}},
    {"x⇄y", {"x exchange y", "x tauschen mit y"}},
    {"R↓", {"roll down", "abwärts rollen"}},
    {"Σ+", {"sigma plus", "Summe plus"}},
    {"÷", {"divide", "geteilt durch"}},
    {"×", {"times", "mal"}},
    {"−", {"minus", "minus"}},
    {"+", {"plus", "plus"}},
    {".", {"decimal point", "Dezimalpunkt"}},
    {"%", {"percent", "Prozent"}},
    {"%T", {"percent of total", "Prozent vom Ganzen"}},
    {"Δ%", {"delta percent", "Delta Prozent"}},
    {"←", {"back arrow", "Rückpfeil"}},
    {"BSP", {"backspace", "Rücktaste"}},
    {"CHS", {"change sign", "Vorzeichen wechseln"}},
    {"CLx", {"clear x", "x löschen"}},
    {"EEX", {"enter exponent", "Exponent eingeben"}},
    {"R/S", {"run stop", "Start Stopp"}},
    {"P/R", {"program run", "Programmieren Ausführen"}},
    {"SST", {"single step", "Einzelschritt"}},
    {"GTO", {"go to", "gehe zu"}},
    {"GSB", {"go to subroutine", "Unterprogramm aufrufen"}},
    {"STO", {"store", "speichern"}},
    {"RCL", {"recall", "abrufen"}},
    {"SIN", {"sine", "Sinus"}},
    {"COS", {"cosine", "Kosinus"}},
    {"TAN", {"tangent", "Tangens"}},
    {"PV", {"present value", "Barwert"}},
    {"FV", {"future value", "Endwert"}},
    {"PMT", {"payment", "Zahlung"}},
    {"n", {"n, number of periods", "n, Anzahl der Perioden"}},
    {"i", {"i, interest", "i, Zinssatz"}},
    {"HEX", {"hexadecimal", "hexadezimal"}},
    {"DEC", {"decimal", "dezimal"}},
    {"OCT", {"octal", "oktal"}},
    {"BIN", {"binary", "binär"}},
    {"f", {"f, gold shift", "f, goldene Umschaltung"}},
    {"g", {"g, blue shift", "g, blaue Umschaltung"}},
    {"ON", {"on", "ein"}},
}};

constexpr std::array<std::pair<Language, Text>, 3> languageNames{{
    {Language::automatic, {"Automatic (system language)", "Automatisch (Systemsprache)"}},
    {Language::german, {"Deutsch", "Deutsch"}},
    {Language::english, {"English", "English"}},
}};

constexpr std::array<std::pair<Speed, Text>, 4> speedNames{{
    {Speed::real, {"1× (real calculator)", "1× (wie der echte Rechner)"}},
    {Speed::ten, {"10×", "10×"}},
    {Speed::hundred, {"100×", "100×"}},
    {Speed::fastest, {"Fastest", "So schnell wie möglich"}},
}};

std::string_view chosen(const Text& text) {
    return Localization::shared().isGerman() ? text.german : text.english;
}

std::string plain(const Text& text) {
    return std::string(chosen(text));
}

// Inserts the arguments in one pass over the pattern, so an argument that itself looks like
// a marker stays as it is.
std::string filled(const Text& text, std::initializer_list<std::string_view> arguments) {
    const std::string_view pattern = chosen(text);
    std::string result;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const bool marker = pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
                            pattern[i + 1] >= '1' &&
                            static_cast<std::size_t>(pattern[i + 1] - '1') < arguments.size();
        if (marker) {
            result += *(arguments.begin() + (pattern[i + 1] - '1'));
            i += 2;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

template <typename E, std::size_t N>
std::string named(const std::array<std::pair<E, Text>, N>& names, E value) {
    for (const auto& [member, text] : names) {
        if (member == value) {
            return plain(text);
        }
    }
    return {};
}

} // namespace

std::string Strings::model() {
    return plain(texts::model);
}

std::string Strings::calculator() {
    return plain(texts::calculator);
}

std::string Strings::quit() {
    return plain(texts::quit);
}

std::string Strings::toggleDecimal() {
    return plain(texts::toggleDecimal);
}

std::string Strings::selfTest() {
    return plain(texts::selfTest);
}

std::string Strings::clearMemory() {
    return plain(texts::clearMemory);
}

std::string Strings::clearMemoryInfo() {
    return plain(texts::clearMemoryInfo);
}

std::string Strings::clear() {
    return plain(texts::clear);
}

std::string Strings::cancel() {
    return plain(texts::cancel);
}

std::string Strings::copyDisplay() {
    return plain(texts::copyDisplay);
}

std::string Strings::pasteNumber() {
    return plain(texts::pasteNumber);
}

std::string Strings::displayStyle() {
    return plain(texts::displayStyle);
}

std::string Strings::languageMenu() {
    return plain(texts::languageMenu);
}

std::string Strings::windowSize() {
    return plain(texts::windowSize);
}

std::string Strings::percentage(double scale) {
    const std::string digits = std::to_string(std::lround(scale * 100));
    return filled(texts::percentage, {digits});
}

std::string Strings::speed() {
    return plain(texts::speed);
}

std::string Strings::speedMenu() {
    return plain(texts::speedMenu);
}

std::string Strings::programs() {
    return plain(texts::programs);
}

std::string Strings::loadProgram() {
    return plain(texts::loadProgram);
}

std::string Strings::saveProgram() {
    return plain(texts::saveProgram);
}

std::string Strings::noSavedPrograms() {
    return plain(texts::noSavedPrograms);
}

std::string Strings::newProgram() {
    return plain(texts::newProgram);
}

std::string Strings::memoryEmpty() {
    return plain(texts::memoryEmpty);
}

std::string Strings::nothingToSave() {
    return plain(texts::nothingToSave);
}

std::string Strings::deleteInfo() {
    return plain(texts::deleteInfo);
}

std::string Strings::deleteProgram() {
    return plain(texts::deleteProgram);
}

std::string Strings::saveNewTitle() {
    return plain(texts::saveNewTitle);
}

std::string Strings::namePlaceholder() {
    return plain(texts::namePlaceholder);
}

std::string Strings::save() {
    return plain(texts::save);
}

std::string Strings::saveFailed() {
    return plain(texts::saveFailed);
}

std::string Strings::settings() {
    return plain(texts::settings);
}

std::string Strings::settingsTitle() {
    return plain(texts::settingsTitle);
}

std::string Strings::folderNotShown() {
    return plain(texts::folderNotShown);
}

std::string Strings::showProgramFolder() {
    return plain(texts::showProgramFolder);
}

std::string Strings::clearMemoryQuestion(std::string_view modelName) {
    return filled(texts::clearMemoryQuestion, {modelName});
}

std::string Strings::noPrograms(std::string_view modelName) {
    return filled(texts::noPrograms, {modelName});
}

std::string Strings::morePrograms() {
    return plain(texts::morePrograms);
}

std::string Strings::programFilterPlaceholder() {
    return plain(texts::programFilterPlaceholder);
}

std::string Strings::programsShown(std::size_t shown, std::size_t total) {
    return filled(texts::programsShown, {std::to_string(shown), std::to_string(total)});
}

std::string Strings::choose() {
    return plain(texts::choose);
}

std::string Strings::deleteQuestion(int number, std::string_view programName) {
    const std::string digits = std::to_string(number);
    return filled(texts::deleteQuestion, {digits, programName});
}

std::string Strings::overwriteTitle(int number, std::string_view programName) {
    const std::string digits = std::to_string(number);
    return filled(texts::overwriteTitle, {digits, programName});
}

std::string Strings::nameInfo(int maxLength) {
    const std::string digits = std::to_string(maxLength);
    return filled(texts::nameInfo, {digits});
}

std::string Strings::badRegisterLine(std::string_view line) {
    return filled(texts::badRegisterLine, {line});
}

std::string Strings::notRegularFile() {
    return plain(texts::notRegularFile);
}

std::string Strings::danglingLink() {
    return plain(texts::danglingLink);
}

std::string Strings::fileTooLarge() {
    return plain(texts::fileTooLarge);
}

std::string Strings::fileLocked() {
    return plain(texts::fileLocked);
}

std::string Strings::waitingForLock() {
    return plain(texts::waitingForLock);
}

std::string Strings::saveAbandoned(std::string_view file) {
    return filled(texts::saveAbandoned, {file});
}

std::string Strings::fileWriteProtected() {
    return plain(texts::fileWriteProtected);
}

std::string Strings::settingsNotSaved() {
    return plain(texts::settingsNotSaved);
}

std::string Strings::settingNotReadBack(std::string_view key) {
    return filled(texts::settingNotReadBack, {key});
}

std::string Strings::settingsNotSavedInfo(std::string_view file, std::string_view reason) {
    return filled(texts::settingsNotSavedInfo, {file, reason});
}

std::string Strings::instanceNotAnswering(std::string_view lockFile) {
    return filled(texts::instanceNotAnswering, {lockFile});
}

std::string Strings::romMissing(std::string_view fileName, std::string_view folder) {
    return filled(texts::romMissing, {fileName, folder});
}

std::string Strings::romMissingEntry(std::string_view fileName) {
    return filled(texts::romMissingEntry, {fileName});
}

std::string Strings::showFolderButton() {
    return plain(texts::showFolderButton);
}

std::string Strings::installROM() {
    return plain(texts::installROM);
}

std::string Strings::installTitle(std::string_view modelName) {
    return filled(texts::installTitle, {modelName});
}

std::string Strings::romFileFilter() {
    return plain(texts::romFileFilter);
}

std::string Strings::allFilesFilter() {
    return plain(texts::allFilesFilter);
}

std::string Strings::notROM(std::string_view file) {
    return filled(texts::notROM, {file});
}

std::string Strings::notROMInfo() {
    return plain(texts::notROMInfo);
}

std::string Strings::cannotRead(std::string_view file, std::string_view reason) {
    return filled(texts::cannotRead, {file, reason});
}

std::string Strings::staysDark(std::string_view modelName) {
    return filled(texts::staysDark, {modelName});
}

std::string Strings::staysDarkInfo() {
    return plain(texts::staysDarkInfo);
}

std::string Strings::installAnyway() {
    return plain(texts::installAnyway);
}

std::string Strings::replaceQuestion(std::string_view modelName) {
    return filled(texts::replaceQuestion, {modelName});
}

std::string Strings::replaceInfo(std::string_view file) {
    return filled(texts::replaceInfo, {file});
}

std::string Strings::replace() {
    return plain(texts::replace);
}

std::string Strings::installFailed() {
    return plain(texts::installFailed);
}

std::string Strings::noUserFolder() {
    return plain(texts::noUserFolder);
}

std::string Strings::needsNoROM(std::string_view modelName) {
    return filled(texts::needsNoROM, {modelName});
}

std::string Strings::romHint(std::string_view fileName) {
    return filled(texts::romHint, {fileName, chosen(texts::installROM)});
}

std::string Strings::firstStartHint() {
    return plain(texts::firstStartHint);
}

std::string Strings::returnKey() {
    return plain(texts::returnKey);
}

std::string Strings::keypadEnterKey() {
    return plain(texts::keypadEnterKey);
}

std::string Strings::backspaceKey() {
    return plain(texts::backspaceKey);
}

std::string Strings::deleteKey() {
    return plain(texts::deleteKey);
}

std::string Strings::spaceKey() {
    return plain(texts::spaceKey);
}

std::string Strings::shifted(std::string_view key) {
    return filled(texts::shifted, {key});
}

std::string Strings::playedBy(std::string_view keys) {
    return filled(texts::playedBy, {keys});
}

std::string Strings::keyFunction(std::string_view prefix, std::string_view function) {
    return filled(texts::keyFunction, {prefix, function});
}

std::string Strings::keyboard() {
    return plain(texts::keyboard);
}

std::string Strings::keyboardTitle(std::string_view modelName) {
    return filled(texts::keyboardTitle, {modelName});
}

std::string Strings::computerKey() {
    return plain(texts::computerKey);
}

std::string Strings::calculatorKey() {
    return plain(texts::calculatorKey);
}

std::string Strings::about() {
    return plain(texts::about);
}

std::string Strings::aboutSummary(std::string_view modelNames) {
    return filled(texts::aboutSummary, {modelNames});
}

std::string Strings::version(std::string_view version) {
    return filled(texts::version, {version});
}

std::string Strings::licence(std::string_view licence) {
    return filled(texts::licence, {licence});
}

std::string Strings::resourceFolders() {
    return plain(texts::resourceFolders);
}

std::string Strings::programFolder() {
    return plain(texts::programFolder);
}

std::string Strings::settingsFile() {
    return plain(texts::settingsFile);
}

std::string Strings::qtVersion(std::string_view version) {
    return filled(texts::qtVersion, {version});
}

std::string Strings::close() {
    return plain(texts::close);
}

std::string Strings::minimise() {
    return plain(texts::minimise);
}

std::string Strings::display() {
    return plain(texts::display);
}

std::string Strings::spokenKey(std::string_view legend) {
    std::string word = named(keyWords, legend);
    return word.empty() ? std::string(legend) : word;
}

std::string Strings::submenuEntry(std::string_view title) {
    return filled(texts::submenuEntry, {title});
}

std::string Strings::blankDisplay() {
    return plain(texts::blankDisplay);
}

std::string Strings::annunciator(std::string_view label) {
    std::string word = named(annunciatorWords, label);
    return word.empty() ? std::string(label) : word;
}

std::string Strings::grads() {
    return plain(texts::grads);
}

std::string Strings::name(DisplayStyle style) {
    return named(styleNames, style);
}

std::string Strings::name(Language language) {
    return named(languageNames, language);
}

std::string Strings::name(Speed speed) {
    return named(speedNames, speed);
}

std::vector<std::string> Strings::libraryComments(std::string_view header, Language language) {
    const bool german = language == Language::automatic ? Localization::shared().isGerman()
                                                        : language == Language::german;
    const auto inLanguage = [german](const Text& text) {
        return german ? text.german : text.english;
    };
    std::vector<std::string> lines;
    for (const auto& [model, layout] : libraryLayouts) {
        if (model != header) {
            continue;
        }
        for (const Text* text : {&texts::libraryLoaded, &layout}) {
            for (std::size_t start = 0, end = 0; end != std::string_view::npos; start = end + 1) {
                end = inLanguage(*text).find('\n', start);
                lines.emplace_back(inLanguage(*text).substr(start, end - start));
            }
        }
    }
    return lines;
}

std::string Strings::licenceName(std::string_view spdxExpression) {
    const std::string name = named(licenceNames, spdxExpression);
    return name.empty() ? std::string(spdxExpression) : name;
}

} // namespace quillet
