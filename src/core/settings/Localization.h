// The language of the interface: the user's choice, kept in the settings store under
// "language", and the decision whether texts are German, taken afresh each time it is asked.
#pragma once

#include "core/calculator/ChangeNotifier.h"
#include "core/settings/Language.h"
#include "core/settings/SettingsStore.h"

#include <functional>
#include <optional>
#include <string>

namespace quillet {

class Localization {
public:
    // The value of an environment variable, nothing when it is unset.
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;
    // The first of the user's preferred languages, nothing when there is none.
    using PreferredLanguage = std::function<std::optional<std::string>()>;

    // Reads the stored language once: only a case's exact text selects it, else automatic.
    explicit Localization(SettingsStore& store,
                          PreferredLanguage firstPreferred = processFirstPreferredLanguage);
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    Language language() const { return language_; }
    // Every assignment, also of the current language, is stored and told to the observers.
    void setLanguage(Language language);

    bool isGerman() const { return decidesGerman(language_, firstPreferred_()); }

    ChangeNotifier& changes() { return changes_; }

    // The application's one instance over SettingsStore::standard() and the process
    // environment, made on first use and never destroyed.
    static Localization& shared();

    // Automatic follows the first preferred language: German exactly when it begins with "de";
    // every other language, and none, falls back to English.
    static bool decidesGerman(Language language, const std::optional<std::string>& firstPreferred);

    // The first entry of LANGUAGE (a colon-separated list), else LC_ALL, LC_MESSAGES, LANG;
    // unset and empty ones are skipped. The C and POSIX locales read as "en".
    static std::optional<std::string> firstPreferredLanguage(const Environment& environment);
    static std::optional<std::string> processFirstPreferredLanguage();

private:
    SettingsStore& store_;
    PreferredLanguage firstPreferred_;
    Language language_;
    ChangeNotifier changes_;
};

} // namespace quillet
