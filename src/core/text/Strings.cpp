/*
 * Builds the interface's texts from the tables and patterns in the language that applies at the
 * moment of the call. Fixed texts go through chosen(), those with inserted values through
 * filled(), and those looked up by a key or enum value through named(). Apart from
 * libraryComments(), which can be given a language, they all ask Localization::shared(), so the
 * standard settings store must be installed first. The results are copies, so a text already
 * handed out does not follow a later change of language.
 */
#include "core/text/Strings.h"

#include "core/settings/Localization.h"
#include "core/text/TextTables.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <utility>

namespace quillet {

namespace {

std::string_view chosen(const Text& text) {
    return text.in(Localization::shared().isGerman());
}

// Inserts the arguments in one pass over the pattern, so an argument that itself looks like
// a marker stays as it is.
std::string filled(const Text& text, std::initializer_list<std::string_view> arguments) {
    const std::string_view pattern = chosen(text);
    std::string result;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A marker is a brace, one digit from 1 and a closing brace. The bound on i + 2 comes
        // first, so the later reads stay inside the pattern, and the test against '1' keeps the
        // subtraction from going negative. A number without an argument is no marker: with two
        // arguments "{3}" is copied as it stands.
        const bool marker = pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
                            pattern[i + 1] >= '1' &&
                            static_cast<std::size_t>(pattern[i + 1] - '1') < arguments.size();
        if (marker) {
            result += *(arguments.begin() + (pattern[i + 1] - '1'));
            // Together with the loop's own step this passes the three characters of the marker.
            i += 2;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

// Gives the first entry that matches, in the current language. E is deduced from both the table
// and the value, so the two must agree exactly in type.
template <typename E, std::size_t N>
std::string named(const std::array<std::pair<E, Text>, N>& names, E value) {
    for (const auto& [member, text] : names) {
        if (member == value) {
            return std::string(chosen(text));
        }
    }
    // Empty means not listed; spokenKey(), annunciator() and licenceName() rely on that for their
    // fallback.
    return {};
}

} // namespace

std::string translated(const Text& text) {
    return std::string(chosen(text));
}

std::string Strings::percentage(double scale) {
    // Rounded rather than cut off, so a product just below a whole number still gives the right
    // percentage; 1.25 becomes "125".
    const std::string digits = std::to_string(std::lround(scale * 100));
    return filled(Patterns::percentage, {digits});
}

std::string Strings::clearMemoryQuestion(std::string_view modelName) {
    return filled(Patterns::clearMemoryQuestion, {modelName});
}

std::string Strings::noPrograms(std::string_view modelName) {
    return filled(Patterns::noPrograms, {modelName});
}

std::string Strings::programsShown(std::size_t shown, std::size_t total) {
    // The temporary strings live until the end of the full expression, so the views of them stay
    // valid while filled() runs.
    return filled(Patterns::programsShown, {std::to_string(shown), std::to_string(total)});
}

std::string Strings::deleteQuestion(int number, std::string_view programName) {
    // A named string, because filled() takes only views and does not own the digits.
    const std::string digits = std::to_string(number);
    return filled(Patterns::deleteQuestion, {digits, programName});
}

std::string Strings::overwriteTitle(int number, std::string_view programName) {
    const std::string digits = std::to_string(number);
    return filled(Patterns::overwriteTitle, {digits, programName});
}

std::string Strings::nameInfo(int maxLength) {
    const std::string digits = std::to_string(maxLength);
    return filled(Patterns::nameInfo, {digits});
}

std::string Strings::badRegisterLine(std::string_view line) {
    return filled(Patterns::badRegisterLine, {line});
}

std::string Strings::programTooLong(std::string_view line) {
    return filled(Patterns::programTooLong, {line});
}

std::string Strings::saveAbandoned(std::string_view file) {
    return filled(Patterns::saveAbandoned, {file});
}

std::string Strings::settingNotReadBack(std::string_view key) {
    return filled(Patterns::settingNotReadBack, {key});
}

std::string Strings::settingsNotSavedInfo(std::string_view file, std::string_view reason) {
    // The order here fixes the numbers: {1} is the file and {2} the reason. A translation may
    // place them in another order, but swapping the arguments would change both languages.
    return filled(Patterns::settingsNotSavedInfo, {file, reason});
}

std::string Strings::instanceNotAnswering(std::string_view lockFile) {
    return filled(Patterns::instanceNotAnswering, {lockFile});
}

std::string Strings::romMissing(std::string_view fileName, std::string_view folder) {
    return filled(Patterns::romMissing, {fileName, folder});
}

std::string Strings::romMissingEntry(std::string_view fileName) {
    return filled(Patterns::romMissingEntry, {fileName});
}

std::string Strings::installTitle(std::string_view modelName) {
    return filled(Patterns::installTitle, {modelName});
}

std::string Strings::notROM(std::string_view file) {
    return filled(Patterns::notROM, {file});
}

std::string Strings::cannotRead(std::string_view file, std::string_view reason) {
    return filled(Patterns::cannotRead, {file, reason});
}

std::string Strings::staysDark(std::string_view modelName) {
    return filled(Patterns::staysDark, {modelName});
}

std::string Strings::replaceQuestion(std::string_view modelName) {
    return filled(Patterns::replaceQuestion, {modelName});
}

std::string Strings::replaceInfo(std::string_view file) {
    return filled(Patterns::replaceInfo, {file});
}

std::string Strings::needsNoROM(std::string_view modelName) {
    return filled(Patterns::needsNoROM, {modelName});
}

std::string Strings::romHint(std::string_view fileName) {
    // The second argument is itself an interface text, chosen in the same language as the pattern
    // around it, so the hint quotes the title as installROM words it.
    return filled(Patterns::romHint, {fileName, chosen(Strings::installROM)});
}

std::string Strings::shifted(std::string_view key) {
    // The key is inserted as passed; spokenKey() is not applied here.
    return filled(Patterns::shifted, {key});
}

std::string Strings::playedBy(std::string_view keys) {
    return filled(Patterns::playedBy, {keys});
}

std::string Strings::keyFunction(std::string_view prefix, std::string_view function) {
    return filled(Patterns::keyFunction, {prefix, function});
}

std::string Strings::keyboardTitle(std::string_view modelName) {
    return filled(Patterns::keyboardTitle, {modelName});
}

std::string Strings::programListingTitle(std::string_view modelName) {
    return filled(Patterns::programListingTitle, {modelName});
}

std::string Strings::currentStep(std::string_view line) {
    return filled(Patterns::currentStep, {line});
}

std::string Strings::inspectorTitle(std::string_view modelName) {
    return filled(Patterns::inspectorTitle, {modelName});
}

std::string Strings::pauseTip(std::string_view shortcut) {
    return filled(Patterns::pauseTip, {shortcut});
}

std::string Strings::stepTip(std::string_view shortcut) {
    return filled(Patterns::stepTip, {shortcut});
}

std::string Strings::continueTip(std::string_view shortcut) {
    return filled(Patterns::continueTip, {shortcut});
}

std::string Strings::changedValue(std::string_view value) {
    return filled(Patterns::changedValue, {value});
}

std::string Strings::aboutSummary(std::string_view modelNames) {
    return filled(Patterns::aboutSummary, {modelNames});
}

std::string Strings::version(std::string_view version) {
    return filled(Patterns::version, {version});
}

std::string Strings::licence(std::string_view licence) {
    return filled(Patterns::licence, {licence});
}

std::string Strings::qtVersion(std::string_view version) {
    return filled(Patterns::qtVersion, {version});
}

std::string Strings::spokenKey(std::string_view legend) {
    std::string word = named(textTables::keyWords, legend);
    // A legend without a word of its own is returned unchanged, so the result is empty only for an
    // empty legend or an empty word in the table.
    return word.empty() ? std::string(legend) : word;
}

std::string Strings::submenuEntry(std::string_view title) {
    return filled(Patterns::submenuEntry, {title});
}

std::string Strings::annunciator(std::string_view label) {
    std::string word = named(textTables::annunciatorWords, label);
    return word.empty() ? std::string(label) : word;
}

std::string Strings::name(DisplayStyle style) {
    // There is no fallback for the enum names: a value absent from its table gives an empty text.
    return named(textTables::styleNames, style);
}

std::string Strings::name(Language language) {
    return named(textTables::languageNames, language);
}

std::string Strings::name(Speed speed) {
    return named(textTables::speedNames, speed);
}

std::vector<std::string> Strings::libraryComments(std::string_view header, Language language) {
    // Only automatic asks the shared localization; an explicit language decides by itself,
    // whatever the interface speaks.
    const bool german = language == Language::automatic ? Localization::shared().isGerman()
                                                        : language == Language::german;
    std::vector<std::string> lines;
    for (const auto& [model, layout] : textTables::libraryLayouts) {
        // The header must match exactly; an unknown one leaves the result empty, without even the
        // general lines.
        if (model != header) {
            continue;
        }
        // The general text comes first, then the layout of this model, both split in the same
        // language.
        for (const Text* text : {&textTables::libraryLoaded, &layout}) {
            // Splits at line breaks: "a\nb" gives "a" with end 1, then starts at 2 and gives "b"
            // with end at npos. The condition is tested after start = end + 1, so that wrap to 0
            // is never used. An empty text still adds one empty line.
            for (std::size_t start = 0, end = 0; end != std::string_view::npos; start = end + 1) {
                end = text->in(german).find('\n', start);
                // On the last line the count is far larger than what remains; substr cuts it at
                // the end of the text.
                lines.emplace_back(text->in(german).substr(start, end - start));
            }
        }
    }
    return lines;
}

std::string Strings::licenceName(std::string_view spdxExpression) {
    const std::string name = named(textTables::licenceNames, spdxExpression);
    // An expression not in the table is shown as it was given.
    return name.empty() ? std::string(spdxExpression) : name;
}

} // namespace quillet
