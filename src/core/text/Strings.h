// Every text of the interface in English and German, each written once in Texts.inc. A fixed
// text is a constant shown with translated(Strings::settings); a text with arguments is a
// function that fills its pattern. Both ask Localization::shared() when they are called, so
// nothing is kept translated. Numbers are written in decimal.
#pragma once

#include "core/lcd/DisplayStyle.h"
#include "core/model/Speed.h"
#include "core/settings/Language.h"
#include "core/text/Text.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

struct Strings {
#define QUILLET_TEXT(name, english, german) static constexpr Text name{english, german};
#define QUILLET_PATTERN(name, english, german)
#include "core/text/Texts.inc"
#undef QUILLET_TEXT
#undef QUILLET_PATTERN

    // The patterns the functions below fill, under the functions' names.
    struct Patterns {
#define QUILLET_TEXT(name, english, german)
#define QUILLET_PATTERN(name, english, german) static constexpr Text name{english, german};
#include "core/text/Texts.inc"
#undef QUILLET_TEXT
#undef QUILLET_PATTERN
    };

    struct Entry {
        std::string_view name;
        Text text;
        // Filled by the function of the same name rather than shown as it is.
        bool pattern = false;
    };

    // Every text and pattern of Texts.inc with its name, in the order written there.
    static constexpr std::array all{
#define QUILLET_TEXT(name, english, german) Entry{#name, name, false},
#define QUILLET_PATTERN(name, english, german) Entry{#name, Patterns::name, true},
#include "core/text/Texts.inc"
#undef QUILLET_TEXT
#undef QUILLET_PATTERN
    };

    static std::string clearMemoryQuestion(std::string_view modelName);
    static std::string name(DisplayStyle style);
    static std::string percentage(double scale);
    static std::string name(Language language);
    static std::string name(Speed speed);
    static std::string noPrograms(std::string_view modelName);
    static std::string programsShown(std::size_t shown, std::size_t total);
    static std::string deleteQuestion(int number, std::string_view programName);
    static std::string overwriteTitle(int number, std::string_view programName);
    static std::string nameInfo(int maxLength);
    static std::string badRegisterLine(std::string_view line);
    static std::string programTooLong(std::string_view line);
    static std::string saveAbandoned(std::string_view file);
    static std::string settingNotReadBack(std::string_view key);
    static std::string settingsNotSavedInfo(std::string_view file, std::string_view reason);
    static std::string instanceNotAnswering(std::string_view lockFile);
    static std::string romMissingEntry(std::string_view fileName);
    static std::string romMissing(std::string_view fileName, std::string_view folder);
    static std::string installTitle(std::string_view modelName);
    static std::string notROM(std::string_view file);
    static std::string cannotRead(std::string_view file, std::string_view reason);
    static std::string staysDark(std::string_view modelName);
    static std::string replaceQuestion(std::string_view modelName);
    static std::string replaceInfo(std::string_view file);
    static std::string needsNoROM(std::string_view modelName);
    // The second argument is the entry that installs the ROM file, so the hint names what the
    // menu shows.
    static std::string romHint(std::string_view fileName);
    static std::string shifted(std::string_view key);
    static std::string playedBy(std::string_view keys);
    static std::string keyFunction(std::string_view prefix, std::string_view function);
    static std::string keyboardTitle(std::string_view modelName);
    static std::string programListingTitle(std::string_view modelName);
    static std::string currentStep(std::string_view line);
    static std::string inspectorTitle(std::string_view modelName);
    // A tooltip of the inspector's buttons, with the shortcut's name.
    static std::string pauseTip(std::string_view shortcut);
    static std::string stepTip(std::string_view shortcut);
    static std::string continueTip(std::string_view shortcut);
    static std::string changedValue(std::string_view value);
    static std::string aboutSummary(std::string_view modelNames);
    static std::string version(std::string_view version);
    static std::string licence(std::string_view licence);
    static std::string qtVersion(std::string_view version);
    static std::string submenuEntry(std::string_view title);

    // What a screen reader says for a key with this legend: words for a sign or an
    // abbreviation, the legend itself where it reads well.
    static std::string spokenKey(std::string_view legend);
    // The word for a lit annunciator with this label; a label that is a word stands for itself.
    static std::string annunciator(std::string_view label);

    // The fixed comment lines at the top of the library file of the model with this header
    // ("HP11C"), without their "# ": what is loaded, then the layout of the model's memory image.
    // German or English; automatic is the interface language. None for an unknown header.
    static std::vector<std::string> libraryComments(std::string_view header, Language language);
    // A licence's name for people, for its SPDX expression; an expression without one as it is.
    static std::string licenceName(std::string_view spdxExpression);
};

// The text in the interface language, as Localization::shared() decides at this call.
std::string translated(const Text& text);

} // namespace quillet
