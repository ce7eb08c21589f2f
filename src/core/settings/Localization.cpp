/*
 * Decides between German and English from two inputs: the stored choice, held as a member, and the
 * user's first preferred language, fetched through a replaceable function. The process version of
 * that function reads environment variables and passes them through the same parsing that any
 * other Environment gets. Since the preferred language is not cached, only the explicit choice has
 * a setter and observers.
 */
#include "core/settings/Localization.h"

#include <array>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace quillet {

namespace {

constexpr char key[] = "language";

// Where the locale's language comes from when LANGUAGE gives none, most specific first.
constexpr std::array<const char*, 3> localeVariables = {"LC_ALL", "LC_MESSAGES", "LANG"};

Language storedLanguage(const SettingsStore& store) {
    const auto text = store.text(key);
    return text ? fromRaw<Language>(*text).value_or(Language::automatic) : Language::automatic;
}

// The C locale names no language; the interface then speaks English.
std::string spoken(const std::string& entry) {
    // "C.UTF-8" becomes "en", while "de_DE.UTF-8" passes through unchanged with its region and
    // encoding.
    const bool neutral =
        entry == "C" || entry == "POSIX" || entry.starts_with("C.") || entry.starts_with("POSIX.");
    return neutral ? "en" : entry;
}

// Empty entries are skipped: ":de:en" gives "de", and a list of colons alone gives nothing.
std::optional<std::string> firstEntry(std::string_view list) {
    while (!list.empty()) {
        const auto colon = list.find(':');
        const auto entry = list.substr(0, colon);
        if (!entry.empty()) {
            return std::string(entry);
        }
        // Without this stop npos + 1 would wrap to 0, remove nothing and loop forever.
        if (colon == std::string_view::npos) {
            break;
        }
        list.remove_prefix(colon + 1);
    }
    return std::nullopt;
}

} // namespace

Localization::Localization(SettingsStore& store, PreferredLanguage firstPreferred)
    : store_(store), firstPreferred_(std::move(firstPreferred)), language_(storedLanguage(store)) {
    if (!firstPreferred_) {
        firstPreferred_ = [] { return std::optional<std::string>(); };
    }
}

void Localization::setLanguage(Language language) {
    language_ = language;
    store_.setText(key, std::string(rawValue(language_)));
    changes_.notify();
}

Localization& Localization::shared() {
    // Never destroyed, so nothing torn down at exit can reach a dead object.
    static Localization* const localization = new Localization(SettingsStore::standard());
    return *localization;
}

bool Localization::decidesGerman(Language language,
                                 const std::optional<std::string>& firstPreferred) {
    switch (language) {
    case Language::german:
        return true;
    case Language::automatic:
        // A prefix test, so "de", "de_AT" and "de_DE.UTF-8" all count; the comparison is
        // case-sensitive.
        return firstPreferred && firstPreferred->starts_with("de");
    case Language::english:
        break;
    }
    return false;
}

std::optional<std::string> Localization::firstPreferredLanguage(const Environment& environment) {
    if (!environment) {
        return std::nullopt;
    }
    if (const auto languages = environment("LANGUAGE")) {
        // A LANGUAGE without a usable entry falls through to the locale variables.
        if (const auto entry = firstEntry(*languages)) {
            return spoken(*entry);
        }
    }
    for (const char* variable : localeVariables) {
        const auto value = environment(variable);
        if (value && !value->empty()) {
            return spoken(*value);
        }
    }
    return std::nullopt;
}

std::optional<std::string> Localization::processFirstPreferredLanguage() {
    return firstPreferredLanguage([](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        // getenv returns null for an unset variable, which std::optional<std::string> must not be
        // built from.
        return value ? std::optional<std::string>(value) : std::nullopt;
    });
}

} // namespace quillet
