/*
 * Holds the interface texts to the rules they share and checks the functions that fill them. Some
 * tests read the texts directly, through Strings::all and everyText, and need no language. The
 * others first set the shared Localization with speak and then compare what Strings returns with
 * the table's text, with a pattern filled by expectedFilling or with a sentence written out. The
 * list in fillCases serves twice: one test runs its cases, another uses their names to see that no
 * pattern is left out.
 */
#include "core/text/Strings.h"

#include "core/settings/Localization.h"
#include "core/text/TextTables.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillet {
namespace {

// Strings answers through the shared Localization; each test sets its language and the
// fixture puts the previous one back.
class StringsTest : public testing::Test {
protected:
    // Saved before the test body runs, so the language is put back even when a failed ASSERT ends
    // the body early.
    void SetUp() override { before_ = Localization::shared().language(); }
    void TearDown() override { Localization::shared().setLanguage(before_); }

    static void speak(Language language) { Localization::shared().setLanguage(language); }

private:
    Language before_ = Language::automatic;
};

// Every text of the interface, with a name to trace it by: the named ones and those the tables
// hold by a value (traced by their English).
std::vector<std::pair<std::string, Text>> everyText() {
    std::vector<std::pair<std::string, Text>> all;
    // The named texts must come first: the placeholder test takes everything from index
    // Strings::all.size() onwards as a table text.
    for (const auto& entry : Strings::all) {
        all.emplace_back(entry.name, entry.text);
    }
    // Generic, because the tables differ in the type of their keys; it needs only rows whose
    // second is a Text.
    const auto add = [&all](const auto& table) {
        for (const auto& row : table) {
            all.emplace_back(row.second.english, row.second);
        }
    };
    add(textTables::libraryLayouts);
    add(textTables::licenceNames);
    add(textTables::styleNames);
    add(textTables::annunciatorWords);
    add(textTables::keyWords);
    add(textTables::languageNames);
    add(textTables::speedNames);
    // A single text and not a table, so no row can supply its name and it is added by hand.
    all.emplace_back("libraryLoaded", textTables::libraryLoaded);
    return all;
}

// The markers {1}, {2}, ... of a text in the order they appear.
std::vector<std::string> markers(std::string_view text) {
    // Takes digits only, so "{}" or "{a}" is not seen as a marker. "{0}" is found, and the
    // numbering check then refuses it, as it counts from 1.
    static const std::regex marker(R"(\{[0-9]+\})");
    std::vector<std::string> found;
    // The iterator needs std::string iterators and its matches point into the string they were
    // found in, so the copy has to live through the whole loop.
    const std::string copy(text);
    for (auto it = std::sregex_iterator(copy.begin(), copy.end(), marker);
         it != std::sregex_iterator(); ++it) {
        found.push_back(it->str());
    }
    return found;
}

TEST_F(StringsTest, NoTextIsEmptyInEitherLanguage) {
    for (const auto& [name, text] : everyText()) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(text.english.empty());
        EXPECT_FALSE(text.german.empty());
    }
}

TEST_F(StringsTest, EveryNameIsWrittenOnce) {
    std::set<std::string_view> names;
    for (const auto& entry : Strings::all) {
        // Other tests look texts up by name, in alike and in covered, where a name used twice
        // would let one text answer for another.
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    }
}

// A pattern's arguments are numbered from {1} without a gap, and both languages use each of
// them, in whatever order the sentence needs; a fixed text has none.
TEST_F(StringsTest, BothLanguagesHaveTheSamePlaceholders) {
    for (const auto& entry : Strings::all) {
        SCOPED_TRACE(entry.name);
        auto english = markers(entry.text.english);
        auto german = markers(entry.text.german);
        // Sorting takes away the order of the sentence, which may differ between the languages.
        // The strings sort by character, which is the order of the numbers for {1} to {9}.
        std::sort(english.begin(), english.end());
        std::sort(german.begin(), german.end());
        EXPECT_EQ(english, german);
        // The expected list is built from the number of markers found, which exposes gaps and
        // repeats. A text with {1} and {3} has two markers, so {1} and {2} are expected and it
        // fails; so does one that uses {1} twice.
        std::vector<std::string> numbered;
        for (std::size_t i = 1; i <= english.size(); ++i) {
            numbered.push_back("{" + std::to_string(i) + "}");
        }
        EXPECT_EQ(english, numbered);
        // The entry's own flag has to agree with its text: set when there is a marker, clear when
        // there is none.
        EXPECT_EQ(entry.pattern, !english.empty());
    }
    // The tables' texts follow the named ones and are shown as they are.
    const auto texts = everyText();
    for (std::size_t i = Strings::all.size(); i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].first);
        EXPECT_TRUE(markers(texts[i].second.english).empty());
        EXPECT_TRUE(markers(texts[i].second.german).empty());
    }
}

// A text alike in both languages is a name, a symbol or a pattern without words; any other is
// a text someone forgot to translate.
TEST_F(StringsTest, EachTextIsTranslated) {
    static const std::set<std::string_view> alike{"namePlaceholder", "percentage", "keyFunction",
                                                  "version",         "qtVersion",  "grads"};
    for (const auto& entry : Strings::all) {
        SCOPED_TRACE(entry.name);
        // Compared both ways: a text outside the list fails when its languages are equal, and a
        // listed one fails as soon as they differ.
        EXPECT_EQ(entry.text.english == entry.text.german, alike.contains(entry.name));
    }
}

// English writes the ellipsis straight after the word ("Settings…"), German after a space
// ("Einstellungen …"), as each language's menus do.
TEST_F(StringsTest, EachLanguageSpacesItsEllipsisItsOwnWay) {
    const std::string_view ellipsis = "\u2026";
    const auto spaced = [ellipsis](std::string_view text, bool wanted) {
        // A text without an ellipsis passes, as the loop never runs. The ellipsis is three bytes
        // long in UTF-8, and searching on from at + 1 starts inside it, where no new match can
        // begin, so each one is met once.
        for (auto at = text.find(ellipsis); at != std::string_view::npos;
             at = text.find(ellipsis, at + 1)) {
            // An ellipsis at the very start fails in both languages, and testing for it first
            // keeps at - 1 from running below zero. Only a plain space counts as one: the last
            // byte of a no-break space is not ' '.
            if (at == 0 || (text[at - 1] == ' ') != wanted) {
                return false;
            }
        }
        return true;
    };
    for (const auto& [name, text] : everyText()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(spaced(text.english, false)) << text.english;
        EXPECT_TRUE(spaced(text.german, true)) << text.german;
    }
}

// What a function makes of its pattern: the arguments, written as the test expects them, in
// place of the markers.
std::string expectedFilling(std::string_view pattern, const std::vector<std::string>& arguments) {
    std::string text(pattern);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string marker = "{" + std::to_string(i + 1) + "}";
        // Replaces one occurrence, which is enough because each marker stands once in a pattern.
        // The search begins at the start again for each argument and so also runs over those
        // already inserted; arguments in fillCases must therefore hold no markers.
        const auto at = text.find(marker);
        // An EXPECT with a check after it, because the fatal ASSERT macros can only be used in
        // functions that return void.
        EXPECT_NE(at, std::string::npos) << marker;
        if (at != std::string::npos) {
            text.replace(at, marker.size(), arguments[i]);
        }
    }
    return text;
}

// One call of a Strings function, the pattern it has to fill and the arguments as they should
// appear in the result.
struct FillCase {
    // The name of the pattern as in Strings::all, with an optional note in brackets that tells
    // several cases of one pattern apart. The coverage test cuts it at the bracket, so the part
    // before must match exactly.
    const char* name;
    const Text& pattern;
    // A function and not a finished text: the list is built once, while the language changes
    // between calls. Being a plain pointer, it takes only lambdas that capture nothing.
    std::string (*filled)();
    std::vector<std::string> arguments;
};

// Each function fills its own pattern with its arguments in their order; numbers are plain
// decimal, with no padding and a sign only when negative; a scale is a whole percentage.
const std::vector<FillCase>& fillCases() {
    using P = Strings::Patterns;
    // 1000 and 485826 have to come out without a thousands separator, in German too. Double
    // spaces, as in "080  42 21 11", and the empty name beside slot 0 have to come through
    // unchanged.
    static const std::vector<FillCase> cases{
        {"clearMemoryQuestion",
         P::clearMemoryQuestion,
         [] { return Strings::clearMemoryQuestion("HP-15C"); },
         {"HP-15C"}},
        {"percentage(1)", P::percentage, [] { return Strings::percentage(1.0); }, {"100"}},
        {"percentage(1.25)", P::percentage, [] { return Strings::percentage(1.25); }, {"125"}},
        {"percentage(2)", P::percentage, [] { return Strings::percentage(2.0); }, {"200"}},
        {"noPrograms", P::noPrograms, [] { return Strings::noPrograms("HP-12C"); }, {"HP-12C"}},
        {"programsShown",
         P::programsShown,
         [] { return Strings::programsShown(12, 485826); },
         {"12", "485826"}},
        {"deleteQuestion",
         P::deleteQuestion,
         [] { return Strings::deleteQuestion(3, "Zins"); },
         {"3", "Zins"}},
        {"deleteQuestion(0)",
         P::deleteQuestion,
         [] { return Strings::deleteQuestion(0, ""); },
         {"0", ""}},
        {"overwriteTitle",
         P::overwriteTitle,
         [] { return Strings::overwriteTitle(12, "Loan 2"); },
         {"12", "Loan 2"}},
        {"overwriteTitle(-7)",
         P::overwriteTitle,
         [] { return Strings::overwriteTitle(-7, "x"); },
         {"-7", "x"}},
        {"nameInfo", P::nameInfo, [] { return Strings::nameInfo(48); }, {"48"}},
        {"nameInfo(1000)", P::nameInfo, [] { return Strings::nameInfo(1000); }, {"1000"}},
        {"programTooLong",
         P::programTooLong,
         [] { return Strings::programTooLong("080  42 21 11"); },
         {"080  42 21 11"}},
        {"badRegisterLine",
         P::badRegisterLine,
         [] { return Strings::badRegisterLine("R5 x"); },
         {"R5 x"}},
        {"saveAbandoned",
         P::saveAbandoned,
         [] { return Strings::saveAbandoned("/d/P.txt"); },
         {"/d/P.txt"}},
        {"settingNotReadBack",
         P::settingNotReadBack,
         [] { return Strings::settingNotReadBack("model"); },
         {"model"}},
        {"settingsNotSavedInfo",
         P::settingsNotSavedInfo,
         [] { return Strings::settingsNotSavedInfo("/x/Quillet.conf", "full"); },
         {"/x/Quillet.conf", "full"}},
        {"instanceNotAnswering",
         P::instanceNotAnswering,
         [] { return Strings::instanceNotAnswering("/run/q.lock"); },
         {"/run/q.lock"}},
        {"romMissingEntry",
         P::romMissingEntry,
         [] { return Strings::romMissingEntry("15c.obj"); },
         {"15c.obj"}},
        {"romMissing",
         P::romMissing,
         [] { return Strings::romMissing("11c.obj", "/d"); },
         {"11c.obj", "/d"}},
        {"installTitle",
         P::installTitle,
         [] { return Strings::installTitle("HP-16C"); },
         {"HP-16C"}},
        {"notROM", P::notROM, [] { return Strings::notROM("a.txt"); }, {"a.txt"}},
        {"cannotRead",
         P::cannotRead,
         [] { return Strings::cannotRead("15c.obj", "Denied"); },
         {"15c.obj", "Denied"}},
        {"staysDark", P::staysDark, [] { return Strings::staysDark("HP-12C"); }, {"HP-12C"}},
        {"replaceQuestion",
         P::replaceQuestion,
         [] { return Strings::replaceQuestion("HP-11C"); },
         {"HP-11C"}},
        {"replaceInfo",
         P::replaceInfo,
         [] { return Strings::replaceInfo("/d/11c.obj"); },
         {"/d/11c.obj"}},
        {"needsNoROM", P::needsNoROM, [] { return Strings::needsNoROM("HP-10C"); }, {"HP-10C"}},
        {"shifted", P::shifted, [] { return Strings::shifted("A"); }, {"A"}},
        {"playedBy", P::playedBy, [] { return Strings::playedBy(". , ,"); }, {". , ,"}},
        {"keyFunction",
         P::keyFunction,
         [] { return Strings::keyFunction("f", "FIX"); },
         {"f", "FIX"}},
        {"keyboardTitle",
         P::keyboardTitle,
         [] { return Strings::keyboardTitle("HP-15C"); },
         {"HP-15C"}},
        {"programListingTitle",
         P::programListingTitle,
         [] { return Strings::programListingTitle("HP-11C"); },
         {"HP-11C"}},
        {"currentStep",
         P::currentStep,
         [] { return Strings::currentStep("001  42 21 11  LBL A"); },
         {"001  42 21 11  LBL A"}},
        {"inspectorTitle",
         P::inspectorTitle,
         [] { return Strings::inspectorTitle("HP-15C"); },
         {"HP-15C"}},
        {"pauseTip", P::pauseTip, [] { return Strings::pauseTip("F6"); }, {"F6"}},
        {"stepTip", P::stepTip, [] { return Strings::stepTip("F10"); }, {"F10"}},
        {"continueTip", P::continueTip, [] { return Strings::continueTip("F5"); }, {"F5"}},
        {"changedValue",
         P::changedValue,
         [] { return Strings::changedValue("0000000000002A"); },
         {"0000000000002A"}},
        {"aboutSummary",
         P::aboutSummary,
         [] { return Strings::aboutSummary("HP-10C, HP-11C"); },
         {"HP-10C, HP-11C"}},
        {"version", P::version, [] { return Strings::version("0.1"); }, {"0.1"}},
        {"licence", P::licence, [] { return Strings::licence("MIT"); }, {"MIT"}},
        {"qtVersion", P::qtVersion, [] { return Strings::qtVersion("6.4.2"); }, {"6.4.2"}},
        {"submenuEntry", P::submenuEntry, [] { return Strings::submenuEntry("Speed"); }, {"Speed"}},
    };
    return cases;
}

TEST_F(StringsTest, EachFunctionFillsItsPatternWithItsArguments) {
    for (const bool german : {false, true}) {
        // Has to come before the cases run: filled() takes the language from the shared
        // Localization, while the expected side is told it through in(german). If the two
        // disagreed, the cases would compare one language with the other.
        speak(german ? Language::german : Language::english);
        for (const auto& c : fillCases()) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(c.filled(), expectedFilling(c.pattern.in(german), c.arguments));
        }
    }
}

// Every pattern but the hint's has a case above, so none is filled unseen.
TEST_F(StringsTest, EveryPatternHasAFillingCase) {
    // Entered by hand because one of its arguments is itself a translated text, which the fixed
    // arguments of a FillCase cannot follow; the next test covers it.
    std::set<std::string_view> covered{"romHint"};
    for (const auto& c : fillCases()) {
        // "percentage(1.25)" is entered as "percentage". Without a bracket find gives npos, and
        // substr then keeps the whole name. The views point into string literals, so they stay
        // valid after the loop.
        covered.insert(std::string_view(c.name).substr(0, std::string_view(c.name).find('(')));
    }
    for (const auto& entry : Strings::all) {
        SCOPED_TRACE(entry.name);
        // Fails for a pattern without a case and also for a case named after a text that is not a
        // pattern.
        EXPECT_EQ(entry.pattern, covered.contains(entry.name));
    }
}

// The hint names the menu entry that installs the file with the entry's own text.
TEST_F(StringsTest, TheROMHintNamesTheInstallEntry) {
    for (const bool german : {false, true}) {
        speak(german ? Language::german : Language::english);
        // translated reads the language set just above, so the entry quoted inside the hint has to
        // change together with the sentence around it.
        EXPECT_EQ(Strings::romHint("11c.obj"),
                  expectedFilling(Strings::Patterns::romHint.in(german),
                                  {"11c.obj", translated(Strings::installROM)}));
    }
}

// An argument is inserted as it is, even when it looks like a marker.
TEST_F(StringsTest, AnArgumentThatLooksLikeAMarkerStaysAsItIs) {
    speak(Language::english);
    const std::string_view pattern = Strings::Patterns::badRegisterLine.english;
    const auto marker = pattern.find("{1}");
    ASSERT_NE(marker, std::string_view::npos);
    // The 3 is the length of "{1}", the only marker in this pattern. Filling the result a second
    // time would replace the inserted "{1}" again, or look for a second argument that does not
    // exist, and the texts would differ.
    const std::string expected =
        std::string(pattern.substr(0, marker)) + "{1}{2}" + std::string(pattern.substr(marker + 3));
    EXPECT_EQ(Strings::badRegisterLine("{1}{2}"), expected);
}

TEST_F(StringsTest, ATableLooksUpItsValueAndPassesOthersThrough) {
    speak(Language::english);
    EXPECT_EQ(Strings::licenceName("GPL-3.0-or-later"), textTables::gplLicence.english);
    // No row matches this name, so it has to come back as it was given, not as an empty text.
    EXPECT_EQ(Strings::licenceName("MIT"), "MIT");
    // Relies on the row for "*" being the first of its table, as the root key below relies on the
    // first row of keyWords. Whoever reorders those tables has to change the index here.
    EXPECT_EQ(Strings::annunciator("*"), textTables::annunciatorWords[0].second.english);
    // A label that is a word is its own word in both languages.
    EXPECT_EQ(Strings::annunciator("PRGM"), "PRGM");
    EXPECT_EQ(Strings::spokenKey("ENTER"), "ENTER");
    speak(Language::german);
    EXPECT_EQ(Strings::annunciator("f"), "f");
    EXPECT_EQ(Strings::spokenKey("\u221Ax"), textTables::keyWords[0].second.german);
}

// Each value's name is its own row, in the language asked.
TEST_F(StringsTest, EachValueIsNamedByItsRow) {
    // The type of the table's key decides which kind of value Strings::name is asked about, so one
    // lambda serves the styles, the languages and the speeds.
    const auto check = [](const auto& table, bool german) {
        for (const auto& [value, text] : table) {
            SCOPED_TRACE(text.english);
            EXPECT_EQ(Strings::name(value), text.in(german));
        }
    };
    for (const bool german : {false, true}) {
        speak(german ? Language::german : Language::english);
        check(textTables::styleNames, german);
        check(textTables::languageNames, german);
        check(textTables::speedNames, german);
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
            // getline drops the line break, so each pass sees one line as it is drawn.
            for (std::string line; std::getline(lines, line);) {
                SCOPED_TRACE(line);
                // The test goes byte by byte and passes over the bytes of a quotation mark. The
                // cast is needed because a byte above 127 may be negative as a char, for which
                // isalpha is undefined.
                const auto letter = std::find_if(line.begin(), line.end(), [](char c) {
                    return std::isalpha(static_cast<unsigned char>(c)) != 0;
                });
                // Fatal, because the next line reads through the iterator. A line without a
                // letter, a blank one included, therefore fails the test.
                ASSERT_NE(letter, line.end());
                EXPECT_TRUE(std::isupper(static_cast<unsigned char>(*letter)));
            }
        }
    }
}

TEST_F(StringsTest, TheLanguageIsAskedAtEveryCall) {
    // The same text is asked for in German and then in English, so an answer kept from the first
    // call would show up in the second.
    speak(Language::german);
    EXPECT_EQ(translated(Strings::model), "Modell");
    speak(Language::english);
    EXPECT_EQ(translated(Strings::model), "Model");
    // A language is named in its own words: German is "Deutsch" even while the interface speaks
    // English.
    EXPECT_EQ(Strings::name(Language::german), "Deutsch");
}

TEST_F(StringsTest, TheModelNameSitsBetweenTheQuestionsPiecesUnchanged) {
    speak(Language::english);
    // The argument brings its own spaces, which add to those of the pattern: two before the name
    // and one before the question mark. Nothing is trimmed.
    EXPECT_EQ(Strings::clearMemoryQuestion(" HP-16C "),
              "Clear the continuous memory of the  HP-16C ?");
    // With nothing inserted, the space in front of the marker is left before the question mark.
    EXPECT_EQ(Strings::clearMemoryQuestion(""), "Clear the continuous memory of the ?");
    speak(Language::german);
    EXPECT_EQ(Strings::clearMemoryQuestion("HP-10C"), "Dauerspeicher des HP-10C löschen?");
    // The German marker stands between two spaces, and both remain when the name is empty.
    EXPECT_EQ(Strings::clearMemoryQuestion(""), "Dauerspeicher des  löschen?");
}

// A call of romMissing with both sentences written out in full. expectedFilling could not serve
// for the row with file "{2}" and folder "{1}": after the first step both places read "{2}", and
// the second would put the folder where the file belongs.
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
    // The cast makes a value that has no row. The answer has to be an empty text, not the name of
    // some other row.
    EXPECT_EQ(Strings::name(static_cast<DisplayStyle>(9)), "");
    EXPECT_EQ(Strings::name(static_cast<Language>(9)), "");
}

} // namespace
} // namespace quillet
