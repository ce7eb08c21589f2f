// Every text of the interface in English and German. Each accessor asks Localization::shared()
// when it is called, so nothing is kept translated. Numbers are written in decimal.
#pragma once

#include "core/lcd/DisplayStyle.h"
#include "core/model/Speed.h"
#include "core/settings/Language.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

struct Strings {
    static std::string model();
    static std::string calculator();
    static std::string quit();
    static std::string toggleDecimal();
    static std::string selfTest();
    static std::string clearMemory();
    static std::string clearMemoryQuestion(std::string_view modelName);
    static std::string clearMemoryInfo();
    static std::string clear();
    static std::string cancel();
    // The entries that copy the display and type a number from the clipboard.
    static std::string copyDisplay();
    static std::string pasteNumber();

    static std::string displayStyle();
    static std::string name(DisplayStyle style);
    static std::string languageMenu();
    // The label of the window's scale, and one scale as a whole percentage ("125 %").
    static std::string windowSize();
    static std::string percentage(double scale);
    static std::string name(Language language);
    // The label of the speed in the settings window, the context menu's submenu of speeds,
    // and each speed's name.
    static std::string speed();
    static std::string speedMenu();
    static std::string name(Speed speed);

    static std::string programs();
    static std::string noPrograms(std::string_view modelName);
    static std::string loadProgram();
    static std::string saveProgram();
    static std::string noSavedPrograms();
    // The entry that saves a new program ("new" is a keyword).
    static std::string newProgram();
    // The entry after the first programs of a long list, which opens the chooser of all of them.
    static std::string morePrograms();
    // The chooser's filter field, its count of the programs shown and its button.
    static std::string programFilterPlaceholder();
    static std::string programsShown(std::size_t shown, std::size_t total);
    static std::string choose();
    static std::string memoryEmpty();
    static std::string nothingToSave();
    static std::string deleteQuestion(int number, std::string_view programName);
    static std::string deleteInfo();
    // The button that deletes a program ("delete" is a keyword).
    static std::string deleteProgram();
    static std::string overwriteTitle(int number, std::string_view programName);
    static std::string saveNewTitle();
    static std::string nameInfo(int maxLength);
    static std::string namePlaceholder();
    static std::string save();
    static std::string saveFailed();
    // The entry that opens the settings window.
    static std::string settings();
    // The settings window's title.
    static std::string settingsTitle();
    // The entry that opens the program folder: in the program menu, and in the context menu
    // where no menu bar offers it.
    static std::string showProgramFolder();
    // The alert when no file manager could be started; the folder's path goes below it.
    static std::string folderNotShown();
    static std::string badRegisterLine(std::string_view line);
    // Why a file is refused, after the file's name.
    static std::string notRegularFile();
    static std::string danglingLink();
    static std::string fileTooLarge();
    static std::string fileLocked();
    // The indication while a save waits for another writer, and the log line of a save given up.
    static std::string waitingForLock();
    static std::string saveAbandoned(std::string_view file);
    static std::string fileWriteProtected();
    // Why the settings file is not replaced: a value in it did not read back the same.
    static std::string settingNotReadBack(std::string_view key);
    // The warning, given once, that the settings file cannot be read or written.
    static std::string settingsNotSaved();
    static std::string settingsNotSavedInfo(std::string_view file, std::string_view reason);
    // On standard error when the process that holds the instance lock does not answer.
    static std::string instanceNotAnswering(std::string_view lockFile);
    // The menu entry for a model whose ROM object file is not found, short to keep the menu
    // narrow; the message it opens names the folder where the file belongs, and its button
    // that shows the folder.
    static std::string romMissingEntry(std::string_view fileName);
    static std::string romMissing(std::string_view fileName, std::string_view folder);
    static std::string showFolderButton();
    // The entry that installs a model's ROM object file.
    static std::string installROM();
    // Installing a ROM file: the file dialog's title and filters, what is wrong with a file, the
    // questions before a file that does not switch the model on and before a replacement, and a
    // write that failed.
    static std::string installTitle(std::string_view modelName);
    static std::string romFileFilter();
    static std::string allFilesFilter();
    static std::string notROM(std::string_view file);
    static std::string notROMInfo();
    static std::string cannotRead(std::string_view file, std::string_view reason);
    static std::string staysDark(std::string_view modelName);
    static std::string staysDarkInfo();
    static std::string installAnyway();
    static std::string replaceQuestion(std::string_view modelName);
    static std::string replaceInfo(std::string_view file);
    static std::string replace();
    static std::string installFailed();
    // Why nothing can be installed: a reason after a file's name, lower case.
    static std::string noUserFolder();
    static std::string needsNoROM(std::string_view modelName);
    // Over the display glass of a model whose ROM object file is missing; two lines.
    static std::string romHint(std::string_view fileName);
    // Over the window on the very first start; two lines.
    static std::string firstStartHint();

    // Names of computer keys, and a key typed with Shift.
    static std::string returnKey();
    static std::string keypadEnterKey();
    static std::string backspaceKey();
    static std::string deleteKey();
    static std::string spaceKey();
    static std::string shifted(std::string_view key);
    // A key's tooltip lines: the computer keys that play it, and a function of a prefix key.
    static std::string playedBy(std::string_view keys);
    static std::string keyFunction(std::string_view prefix, std::string_view function);

    // The keyboard window: its entry, its title and its two columns.
    static std::string keyboard();
    static std::string keyboardTitle(std::string_view modelName);
    static std::string computerKey();
    static std::string calculatorKey();

    // The about window: its entry and title, then its lines.
    static std::string about();
    static std::string aboutSummary(std::string_view modelNames);
    static std::string version(std::string_view version);
    static std::string licence(std::string_view licence);
    static std::string resourceFolders();
    static std::string programFolder();
    static std::string settingsFile();
    static std::string qtVersion(std::string_view version);
    // Also what a screen reader says for the window's own close button.
    static std::string close();

    // What a screen reader says for the window's own minimise button and for the display.
    static std::string minimise();
    static std::string display();
    // What a screen reader says for a key with this legend: words for a sign or an
    // abbreviation, the legend itself where it reads well.
    static std::string spokenKey(std::string_view legend);
    // What a screen reader says for a menu entry with this title that opens a submenu.
    static std::string submenuEntry(std::string_view title);
    // What a screen reader says when the display goes blank.
    static std::string blankDisplay();
    // The word for a lit annunciator with this label; a label that is a word stands for itself.
    static std::string annunciator(std::string_view label);
    // "G" and "RAD" lit together read as one word.
    static std::string grads();

    // The fixed comment lines at the top of the library file of the model with this header
    // ("HP11C"), without their "# ": what is loaded, then the layout of the model's memory image.
    // German or English; automatic is the interface language. None for an unknown header.
    static std::vector<std::string> libraryComments(std::string_view header, Language language);
    // A licence's name for people, for its SPDX expression; an expression without one as it is.
    static std::string licenceName(std::string_view spdxExpression);
};

} // namespace quillet
