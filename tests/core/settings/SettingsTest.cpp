/*
 * Checks how the settings for display, model, speed and language read from a store, write to it
 * and tell their observers. The usual path is to put a raw value into a fresh MemorySettingsStore,
 * build the settings object over it and see what it makes of the value, with the store's write
 * count showing that reading changed nothing. Assignments are then followed into the store and on
 * to the subscribers, and a second object over the same store plays the part of the next start.
 * The tests of shared objects work on the standard store instead and put the former value back,
 * because that state outlives the test.
 */
#include "core/model/Speed.h"
#include "core/settings/AppSettings.h"
#include "core/settings/DisplaySettings.h"
#include "core/settings/Language.h"
#include "core/settings/Localization.h"
#include "core/settings/MemorySettingsStore.h"

#include <array>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace quillet {
namespace {

// --- DisplaySettings

TEST(DisplaySettingsTest, NothingStoredStartsInTheOriginalStyle) {
    MemorySettingsStore store;
    const DisplaySettings settings(store);
    // The default is only assumed, not saved: the write count of zero below shows that the store
    // stays empty.
    EXPECT_EQ(settings.style(), DisplayStyle::original);
    EXPECT_EQ(store.writes(), 0);
}

TEST(DisplaySettingsTest, OnlyTheExactTextLargeSelectsTheLargeStyle) {
    struct Case {
        const char* stored;
        DisplayStyle style;
    };
    // The text is compared as it stands, without trimming or folding case, so "large " and "Large"
    // both mean the original style.
    static constexpr std::array<Case, 6> cases{{
        {"large", DisplayStyle::large},
        {"original", DisplayStyle::original},
        {"Large", DisplayStyle::original},
        {"LARGE", DisplayStyle::original},
        {"large ", DisplayStyle::original},
        {"", DisplayStyle::original},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        MemorySettingsStore store;
        store.setText("displayStyle", c.stored);
        const DisplaySettings settings(store);
        EXPECT_EQ(settings.style(), c.style);
        // A value that is no style stays until the first change overwrites it.
        EXPECT_EQ(store.text("displayStyle"), c.stored);
        // The one write is the setText above; building the settings adds none.
        EXPECT_EQ(store.writes(), 1);
    }
}

TEST(DisplaySettingsTest, AValueOfAnotherTypeCountsAsMissing) {
    MemorySettingsStore store;
    store.setBoolean("displayStyle", true);
    EXPECT_EQ(DisplaySettings(store).style(), DisplayStyle::original);
    // These bytes spell "large", yet they are not a text entry, so the default applies.
    store.setData("displayStyle", {'l', 'a', 'r', 'g', 'e'});
    EXPECT_EQ(DisplaySettings(store).style(), DisplayStyle::original);
}

TEST(DisplaySettingsTest, EveryAssignmentIsStoredAndTold) {
    MemorySettingsStore store;
    DisplaySettings settings(store);
    // Each call notes what the store holds at that moment. Were observers told before the write,
    // the list would begin with an empty entry instead of "large".
    std::vector<std::optional<std::string>> storedWhenTold;
    const auto subscription =
        settings.changes().subscribe([&] { storedWhenTold.push_back(store.text("displayStyle")); });

    settings.setStyle(DisplayStyle::large);
    EXPECT_EQ(settings.style(), DisplayStyle::large);
    // Setting the style already in force is not skipped: it writes and tells again, which makes
    // three of each in all.
    settings.setStyle(DisplayStyle::large);
    settings.setStyle(DisplayStyle::original);

    EXPECT_EQ(store.writes(), 3);
    EXPECT_EQ(store.text("displayStyle"), "original");
    // Observers hear of the change after it is stored.
    EXPECT_EQ(storedWhenTold,
              (std::vector<std::optional<std::string>>{"large", "large", "original"}));
}

TEST(DisplaySettingsTest, TheLastChoiceIsInForceAfterARestart) {
    MemorySettingsStore store;
    // Each temporary object reads the store anew, as a program start would, so only the stored
    // text can carry the choice from one line to the next.
    DisplaySettings(store).setStyle(DisplayStyle::large);
    EXPECT_EQ(DisplaySettings(store).style(), DisplayStyle::large);
    DisplaySettings(store).setStyle(DisplayStyle::original);
    EXPECT_EQ(DisplaySettings(store).style(), DisplayStyle::original);
}

TEST(DisplaySettingsTest, TheSharedObjectLivesOverTheStandardStore) {
    DisplaySettings& shared = DisplaySettings::shared();
    EXPECT_EQ(&shared, &DisplaySettings::shared());
    // Kept so that the last line can restore it; the shared object and its store serve other tests
    // in this process too.
    const DisplayStyle before = shared.style();
    shared.setStyle(DisplayStyle::large);
    EXPECT_EQ(SettingsStore::standard().text("displayStyle"), "large");
    shared.setStyle(before);
}

// EXPECT_DEATH runs the block in a child process, so removing the store there leaves this process
// with the one it has. It passes only if the child dies and its error output matches the given
// text.
TEST(SettingsStoreDeathTest, TheSharedObjectsAreRefusedAStoreBeforeOneIsInstalled) {
    // Made before the real store, a shared object would keep a store nobody saves; refused.
    EXPECT_DEATH(
        {
            SettingsStore::setStandard(nullptr);
            SettingsStore::standard();
        },
        "before their store is installed");
}

TEST(DisplaySettingsTest, OnlyAnOfferedScaleIsTakenFromTheStore) {
    struct Case {
        const char* what;
        std::optional<MemorySettingsStore::Value> stored;
        double scale;
    };
    // The text is read as a number and then compared with the offered scales, so "2.0" and "1.50"
    // count as 2 and 1.5. The whole text has to be the number, which rules out "1.5x" and " 2".
    // Nothing is rounded to a neighbour: 1.75 gives 1.0, not 1.5 or 2. "1e999" is beyond the range
    // of a double.
    const std::array<Case, 17> cases{{
        {"missing", std::nullopt, 1.0},
        {"1", std::string("1"), 1.0},
        {"1.25", std::string("1.25"), 1.25},
        {"1.5", std::string("1.5"), 1.5},
        {"2", std::string("2"), 2.0},
        {"2.0", std::string("2.0"), 2.0},
        {"1.50", std::string("1.50"), 1.5},
        {"between the offered ones", std::string("1.75"), 1.0},
        {"too small", std::string("0.5"), 1.0},
        {"too large", std::string("3"), 1.0},
        {"negative", std::string("-2"), 1.0},
        {"beyond double", std::string("1e999"), 1.0},
        {"trailing text", std::string("1.5x"), 1.0},
        {"leading space", std::string(" 2"), 1.0},
        {"garbage", std::string("large"), 1.0},
        {"a boolean", true, 1.0},
        {"bytes", MemorySettingsStore::Bytes{'2'}, 1.0},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySettingsStore store;
        if (c.stored) {
            // Chooses the setter by the type the variant holds, so that a boolean or bytes reach
            // the store as such and not as text. The lambda is instantiated once for each type,
            // and if constexpr drops the calls that do not fit it.
            std::visit(
                [&](const auto& value) {
                    using T = std::decay_t<decltype(value)>;
                    // The decay matters: value is a const reference, and with its qualifiers left
                    // on neither comparison would match.
                    if constexpr (std::is_same_v<T, std::string>) {
                        store.setText("scale", value);
                    } else if constexpr (std::is_same_v<T, bool>) {
                        store.setBoolean("scale", value);
                    } else {
                        store.setData("scale", value);
                    }
                },
                *c.stored);
        }
        // Taken after the set-up, which has written once, or not at all for the missing value.
        const int writesBefore = store.writes();
        const DisplaySettings settings(store);
        EXPECT_EQ(settings.scale(), c.scale);
        // Reading leaves whatever was stored alone.
        EXPECT_EQ(store.writes(), writesBefore);
        if (c.stored) {
            // Compares type and content together, so a stored "2.0" must not have been tidied to
            // "2".
            EXPECT_EQ(store.values().at("scale"), *c.stored);
        }
    }
}

TEST(DisplaySettingsTest, EveryScaleAssignmentIsStoredAndToldAndLastsARestart) {
    struct Case {
        double scale;
        const char* stored;
        double after;
    };
    // Whole numbers are stored without decimals, 2.0 as "2". The repeated 2.0 shows that an
    // unchanged scale is stored and told again. For 3.0 the default replaces the value in the
    // store as well as in the object, so "3" is not written.
    static constexpr std::array<Case, 6> cases{{
        {1.25, "1.25", 1.25},
        {1.5, "1.5", 1.5},
        {2.0, "2", 2.0},
        {2.0, "2", 2.0},
        {1.0, "1", 1.0},
        // Not offered: the default takes its place.
        {3.0, "1", 1.0},
    }};
    MemorySettingsStore store;
    DisplaySettings settings(store);
    std::vector<std::optional<std::string>> storedWhenTold;
    const auto subscription =
        settings.changes().subscribe([&] { storedWhenTold.push_back(store.text("scale")); });
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << c.scale);
        settings.setScale(c.scale);
        EXPECT_EQ(settings.scale(), c.after);
        EXPECT_EQ(store.text("scale"), c.stored);
        // One more entry after each round means exactly one call per assignment, and the last
        // entry shows that the new text was already stored by then.
        EXPECT_EQ(storedWhenTold.size(), i + 1);
        EXPECT_EQ(storedWhenTold.back(), c.stored);
        // Reads the written text back through a new object, so writing and reading must agree on
        // the format.
        EXPECT_EQ(DisplaySettings(store).scale(), c.after);
    }
    // The style is a setting of its own.
    EXPECT_EQ(settings.style(), DisplayStyle::original);
    // Both settings share the store and the observers, but assigning a scale must not write a
    // default style beside it.
    EXPECT_FALSE(store.text("displayStyle"));
}

TEST(DisplaySettingsTest, TheWindowPositionIsReadOnlyFromTwoIntegers) {
    using Position = DisplaySettings::Position;
    struct Case {
        const char* stored;
        std::optional<Position> position;
    };
    // Exactly two integers with one comma between them are accepted, and either may be negative. A
    // missing half, a third number, a fraction or a blank instead of the comma spoils the whole
    // text, and no half of it is used. 99999999999 does not fit a 32-bit integer.
    static const std::array<Case, 11> cases{{
        {"120,80", Position{120, 80}},
        {"-1280,0", Position{-1280, 0}},
        {"0,-20", Position{0, -20}},
        {"", std::nullopt},
        {"120", std::nullopt},
        {"120,", std::nullopt},
        {",80", std::nullopt},
        {"120 80", std::nullopt},
        {"120,80,5", std::nullopt},
        {"1.5,80", std::nullopt},
        {"99999999999,0", std::nullopt},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        MemorySettingsStore store;
        store.setText("windowPosition", c.stored);
        EXPECT_EQ(DisplaySettings(store).windowPosition(), c.position);
    }
    // With no entry at all the result is empty too, so a caller can tell an unknown position from
    // a stored 0,0.
    MemorySettingsStore empty;
    EXPECT_EQ(DisplaySettings(empty).windowPosition(), std::nullopt);
}

TEST(DisplaySettingsTest, AWindowPositionIsStoredAtOnceWithoutTellingAndLastsARestart) {
    MemorySettingsStore store;
    DisplaySettings settings(store);
    int told = 0;
    const auto subscription = settings.changes().subscribe([&] { ++told; });
    settings.setWindowPosition({-40, 300});
    EXPECT_EQ(store.text("windowPosition"), "-40,300");
    // Style and scale call subscribers of this same signal; a position goes to the store without
    // calling them.
    EXPECT_EQ(told, 0);
    EXPECT_EQ(DisplaySettings(store).windowPosition(), (DisplaySettings::Position{-40, 300}));
}

// --- AppSettings

TEST(AppSettingsTest, NothingStoredMeansTheHP11C) {
    MemorySettingsStore store;
    const AppSettings settings(store);
    EXPECT_EQ(settings.modelID(), "hp11c");
    // Addresses are compared: model() hands out the table's own row and not a copy.
    EXPECT_EQ(&settings.model(), &CalculatorModel::hp11c());
    EXPECT_EQ(store.writes(), 0);
}

TEST(AppSettingsTest, StoredIdsAreKeptAsTheyAre) {
    struct Case {
        const char* stored;
        const char* model;
    };
    // The id and the model can part company: a stored "hp41c" stays the modelID, while model()
    // falls back to the HP-11C. The fallback is not written back, so the store keeps the unknown
    // id.
    static constexpr std::array<Case, 5> cases{{
        {"hp15c", "hp15c"},
        {"hp10c", "hp10c"},
        {"hp41c", "hp11c"},
        {"HP15C", "hp11c"},
        {"", "hp11c"},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        MemorySettingsStore store;
        store.setText("model", c.stored);
        const AppSettings settings(store);
        EXPECT_EQ(settings.modelID(), c.stored);
        EXPECT_EQ(settings.model().id, c.model);
        EXPECT_EQ(store.text("model"), c.stored);
        EXPECT_EQ(store.writes(), 1);
    }
}

TEST(AppSettingsTest, AValueOfAnotherTypeCountsAsMissing) {
    MemorySettingsStore store;
    // The bytes spell hp15c, so the default hp11c shows that they are not read as text.
    store.setData("model", {'h', 'p', '1', '5', 'c'});
    EXPECT_EQ(AppSettings(store).modelID(), "hp11c");
}

TEST(AppSettingsTest, EveryAssignmentIsStoredAndTold) {
    MemorySettingsStore store;
    AppSettings settings(store);
    int told = 0;
    const auto subscription = settings.changes().subscribe([&] { ++told; });

    settings.setModelID("hp16c");
    EXPECT_EQ(settings.model().id, "hp16c");
    settings.setModelID("hp16c");
    // An id that names no model is still accepted, stored and told; only the lookup in model()
    // falls back.
    settings.setModelID("unknown");

    EXPECT_EQ(store.writes(), 3);
    EXPECT_EQ(told, 3);
    EXPECT_EQ(store.text("model"), "unknown");
    EXPECT_EQ(settings.model().id, "hp11c");
    EXPECT_EQ(AppSettings(store).modelID(), "unknown");
}

// modelID is the id expected to be in force and model the row it leads to; the two differ only
// when the id is unknown. hp11cAvailable is the answer the test gives when asked about the HP-11C.
struct StartCase {
    const char* name;
    std::optional<std::string> stored;
    bool hp11cAvailable;
    const char* modelID;
    const char* model;
};

TEST(AppSettingsTest, AFirstStartWithoutTheHP11CsROMStartsOnTheHP10C) {
    // Only an empty store brings in the HP-10C. A stored hp11c stays in force without its ROM, and
    // so does an unknown id, although its model falls back to that same HP-11C.
    const std::array<StartCase, 7> cases{{
        {"nothing stored, 11C missing", std::nullopt, false, "hp10c", "hp10c"},
        {"nothing stored, 11C present", std::nullopt, true, "hp11c", "hp11c"},
        {"stored 15C, 11C missing", "hp15c", false, "hp15c", "hp15c"},
        {"stored 15C, 11C present", "hp15c", true, "hp15c", "hp15c"},
        {"stored 11C, 11C missing", "hp11c", false, "hp11c", "hp11c"},
        {"stored unknown, 11C missing", "unknown", false, "unknown", "hp11c"},
        {"stored unknown, 11C present", "unknown", true, "unknown", "hp11c"},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySettingsStore store;
        if (c.stored) {
            store.setText("model", *c.stored);
        }
        const int writesBefore = store.writes();
        std::vector<std::string> asked;
        // Notes every question as well as answering it, so the test can check which models were
        // asked about, how often and in what order.
        const auto isAvailable = [&](const CalculatorModel& model) {
            asked.push_back(model.id);
            return model.id == "hp11c" && c.hp11cAvailable;
        };

        EXPECT_EQ(AppSettings::startModelID(store, isAvailable), c.modelID);
        AppSettings settings(store);
        settings.chooseStart(isAvailable);
        EXPECT_EQ(settings.modelID(), c.modelID);
        EXPECT_EQ(settings.model().id, c.model);
        // The chosen start is not saved. A first start that fell to hp10c leaves the store empty,
        // so a later start decides anew and takes hp11c once that is available.
        EXPECT_EQ(store.writes(), writesBefore);
        EXPECT_EQ(store.text("model"), c.stored);
        // A stored model wins without asking; a first start asks about the HP-11C only.
        const std::vector<std::string> expectedAsked =
            c.stored ? std::vector<std::string>{} : std::vector<std::string>{"hp11c", "hp11c"};
        // The id appears twice for a first start because startModelID and chooseStart each ask
        // once.
        EXPECT_EQ(asked, expectedAsked);
    }
}

TEST(AppSettingsTest, AModelPickedAfterAFirstStartIsStoredAndWinsNextTime) {
    MemorySettingsStore store;
    const auto nothingAvailable = [](const CalculatorModel&) { return false; };
    AppSettings first(store);
    int told = 0;
    const auto subscription = first.changes().subscribe([&] { ++told; });
    first.chooseStart(nothingAvailable);
    // Choosing the start tells observers although it stores nothing.
    EXPECT_EQ(told, 1);
    first.setModelID("hp16c");
    EXPECT_EQ(store.text("model"), "hp16c");

    AppSettings second(store);
    // Nothing is available here either, yet the stored hp16c is taken, where an empty store would
    // have led to hp10c.
    second.chooseStart(nothingAvailable);
    EXPECT_EQ(second.modelID(), "hp16c");
}

TEST(AppSettingsTest, TheSharedObjectLivesOverTheStandardStore) {
    AppSettings& shared = AppSettings::shared();
    EXPECT_EQ(&shared, &AppSettings::shared());
    // Held as a copy, so the assignment that follows cannot change the value to be restored.
    const std::string before = shared.modelID();
    shared.setModelID("hp12c");
    EXPECT_EQ(SettingsStore::standard().text("model"), "hp12c");
    shared.setModelID(before);
}

// --- Speed

TEST(SpeedTest, TextsFactorsAndOrder) {
    struct Case {
        Speed speed;
        std::string_view raw;
        double factor;
    };
    // raw is the text kept in the store. Infinity equals itself, so the plain comparison of
    // factors below also works for the fastest speed.
    static constexpr std::array<Case, 4> cases{{
        {Speed::real, "1", 1},
        {Speed::ten, "10", 10},
        {Speed::hundred, "100", 100},
        {Speed::fastest, "max", std::numeric_limits<double>::infinity()},
    }};
    // Asserted because the loop uses this table's positions as indexes into allCases. A speed
    // added to the enumeration fails here until it has a row.
    ASSERT_EQ(allCases<Speed>.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].raw);
        EXPECT_EQ(allCases<Speed>[i], cases[i].speed);
        EXPECT_EQ(rawValue(cases[i].speed), cases[i].raw);
        EXPECT_EQ(fromRaw<Speed>(cases[i].raw), cases[i].speed);
        EXPECT_EQ(speedFactor(cases[i].speed), cases[i].factor);
    }
}

TEST(AppSettingsTest, OnlyAStoredSpeedTextSelectsThatSpeed) {
    struct Case {
        std::optional<std::string> stored;
        Speed speed;
    };
    // Unlike the scale, the speed is matched as text and not read as a number: " 10" is no match
    // for "10", and "1000" is not taken as the nearest speed. What does not match gives the real
    // speed.
    const std::array<Case, 9> cases{{
        {std::nullopt, Speed::real},
        {"1", Speed::real},
        {"10", Speed::ten},
        {"100", Speed::hundred},
        {"max", Speed::fastest},
        {"MAX", Speed::real},
        {"1000", Speed::real},
        {" 10", Speed::real},
        {"", Speed::real},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("nothing"));
        MemorySettingsStore store;
        if (c.stored) {
            store.setText("speed", *c.stored);
        }
        const int writesBefore = store.writes();
        const AppSettings settings(store);
        EXPECT_EQ(settings.speed(), c.speed);
        EXPECT_EQ(store.text("speed"), c.stored) << "an unknown text stays as it is";
        EXPECT_EQ(store.writes(), writesBefore);
    }
    MemorySettingsStore store;
    store.setBoolean("speed", true);
    EXPECT_EQ(AppSettings(store).speed(), Speed::real);
}

TEST(AppSettingsTest, EverySpeedAssignmentIsStoredAndToldApartFromTheModel) {
    MemorySettingsStore store;
    AppSettings settings(store);
    int modelTold = 0;
    int speedTold = 0;
    // Model and speed have a signal each, so a subscriber to one hears nothing of the other.
    const auto model = settings.changes().subscribe([&] { ++modelTold; });
    const auto speed = settings.speedChanges().subscribe([&] { ++speedTold; });

    settings.setSpeed(Speed::hundred);
    EXPECT_EQ(store.text("speed"), "100");
    // The repeated value counts as well, which makes three writes and three calls together with
    // the lines around it.
    settings.setSpeed(Speed::hundred);
    settings.setSpeed(Speed::fastest);
    EXPECT_EQ(store.text("speed"), "max");

    EXPECT_EQ(speedTold, 3);
    EXPECT_EQ(modelTold, 0);
    EXPECT_EQ(store.writes(), 3);
    EXPECT_EQ(AppSettings(store).speed(), Speed::fastest);
    EXPECT_EQ(AppSettings(store).modelID(), "hp11c") << "the model is not touched";
    // Storing a speed must not store the default model with it: a stored hp11c would keep the next
    // start from choosing the HP-10C when the ROM is missing.
    EXPECT_FALSE(store.text("model"));
}

// --- Language and Localization

TEST(LanguageTest, RawValuesAndOrder) {
    struct Case {
        Language language;
        std::string_view raw;
    };
    // The rows follow the order of allCases, which the loop checks by index. For a language, id
    // and rawValue give the same text.
    static constexpr std::array<Case, 3> cases{{
        {Language::automatic, "automatic"},
        {Language::german, "german"},
        {Language::english, "english"},
    }};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].raw);
        EXPECT_EQ(allCases<Language>[i], cases[i].language);
        EXPECT_EQ(rawValue(cases[i].language), cases[i].raw);
        EXPECT_EQ(id(cases[i].language), cases[i].raw);
        EXPECT_EQ(fromRaw<Language>(cases[i].raw), cases[i].language);
    }
    EXPECT_EQ(allCases<Language>.size(), cases.size());
    // Only the exact raw text is understood, neither another case nor a language code such as
    // "de".
    EXPECT_EQ(fromRaw<Language>("German"), std::nullopt);
    EXPECT_EQ(fromRaw<Language>("de"), std::nullopt);
}

// A source of the first preferred language that a test can change between calls.
struct PreferredLanguageFixture {
    std::optional<std::string> first;
    // The returned function keeps a pointer to this object, so the fixture has to outlive whatever
    // holds the function. In return, a new value in first is seen at the next call.
    Localization::PreferredLanguage source() {
        return [this] { return first; };
    }
};

TEST(LocalizationTest, TheStoredLanguageMustMatchExactly) {
    struct Case {
        const char* stored;
        Language language;
    };
    static constexpr std::array<Case, 6> cases{{
        {"german", Language::german},
        {"english", Language::english},
        {"automatic", Language::automatic},
        {"German", Language::automatic},
        {"ENGLISH", Language::automatic},
        {"de", Language::automatic},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        MemorySettingsStore store;
        store.setText("language", c.stored);
        // The empty braces pass no source of a preferred language; language() returns the setting
        // itself and needs none.
        EXPECT_EQ(Localization(store, {}).language(), c.language);
        EXPECT_EQ(store.writes(), 1);
    }
}

TEST(LocalizationTest, NothingStoredOrAnotherTypeMeansAutomatic) {
    MemorySettingsStore store;
    EXPECT_EQ(Localization(store, {}).language(), Language::automatic);
    // The bytes spell "german" but are no text, so the setting stays automatic.
    store.setData("language", {'g', 'e', 'r', 'm', 'a', 'n'});
    EXPECT_EQ(Localization(store, {}).language(), Language::automatic);
    store.setBoolean("language", true);
    EXPECT_EQ(Localization(store, {}).language(), Language::automatic);
}

TEST(LocalizationTest, EveryAssignmentIsStoredAndTold) {
    MemorySettingsStore store;
    Localization localization(store, {});
    std::vector<std::string> stored;
    // Dereferencing the stored text relies on the write coming before the call to observers; told
    // first, the first call would find no text.
    const auto subscription =
        localization.changes().subscribe([&] { stored.push_back(*store.text("language")); });

    localization.setLanguage(Language::english);
    localization.setLanguage(Language::english);
    localization.setLanguage(Language::automatic);
    localization.setLanguage(Language::german);

    EXPECT_EQ(store.writes(), 4);
    EXPECT_EQ(stored, (std::vector<std::string>{"english", "english", "automatic", "german"}));
    EXPECT_EQ(Localization(store, {}).language(), Language::german);
}

TEST(LocalizationTest, TheDecisionIsTakenAfreshOnEveryCall) {
    MemorySettingsStore store;
    PreferredLanguageFixture preferred{"de-DE"};
    Localization localization(store, preferred.source());
    EXPECT_TRUE(localization.isGerman());
    // Only the source changes, the localization is not touched, so an answer remembered from the
    // first call would show up here.
    preferred.first = "fr-FR";
    EXPECT_FALSE(localization.isGerman());

    localization.setLanguage(Language::german);
    EXPECT_TRUE(localization.isGerman());
    // Set to German before English is chosen: the false that follows can then come only from the
    // setting, and the true after returning to automatic only from the source.
    preferred.first = "de-AT";
    localization.setLanguage(Language::english);
    EXPECT_FALSE(localization.isGerman());
    localization.setLanguage(Language::automatic);
    EXPECT_TRUE(localization.isGerman());
}

TEST(LocalizationTest, WithoutASourceAutomaticMeansEnglish) {
    MemorySettingsStore store;
    // Automatic with no source to ask is the same as having no preferred language, which counts as
    // not German.
    EXPECT_FALSE(Localization(store, nullptr).isGerman());
}

TEST(LocalizationTest, Decision) {
    struct Case {
        Language language;
        const char* firstPreferred; // nullptr: no preferred language
        bool german;
    };
    // A fixed language ignores the preferred one. Automatic goes by the language at the start of
    // the text, so "de-AT" and "de_CH.UTF-8" count as German, while "en-DE" does not, its DE being
    // the region. A lone "d", an empty text and no text at all give English.
    static constexpr std::array<Case, 13> cases{{
        {Language::german, nullptr, true},
        {Language::german, "en", true},
        {Language::english, "de", false},
        {Language::english, nullptr, false},
        {Language::automatic, "de", true},
        {Language::automatic, "de-DE", true},
        {Language::automatic, "de-AT", true},
        {Language::automatic, "de_CH.UTF-8", true},
        {Language::automatic, "fr", false},
        {Language::automatic, "en-DE", false},
        {Language::automatic, "d", false},
        {Language::automatic, "", false},
        {Language::automatic, nullptr, false},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.language)) + " " +
                     (c.firstPreferred ? c.firstPreferred : "(none)"));
        const auto first =
            c.firstPreferred ? std::optional<std::string>(c.firstPreferred) : std::nullopt;
        EXPECT_EQ(Localization::decidesGerman(c.language, first), c.german);
    }
}

TEST(LocalizationTest, FirstPreferredLanguageFromTheEnvironment) {
    // nullptr: the variable is unset.
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* first; // nullptr: none
        bool german;
    };
    // LANGUAGE is looked at first, as a list parted by colons whose first entry that is not empty
    // counts: ":de_CH" gives de_CH, and ":" gives nothing. After it come LC_ALL, LC_MESSAGES and
    // LANG, with empty values passed over. C and POSIX, with or without a character set, mean "en"
    // and end the search, so LC_ALL=C wins over a German LANG.
    static constexpr std::array<Case, 15> cases{{
        {"de_DE:en", nullptr, nullptr, nullptr, "de_DE", true},
        {"fr", nullptr, nullptr, "de_DE.UTF-8", "fr", false},
        {"en:de", nullptr, nullptr, "de_DE.UTF-8", "en", false},
        {":de_CH", nullptr, nullptr, "en_US.UTF-8", "de_CH", true},
        {"", "de_AT.UTF-8", nullptr, "en_US.UTF-8", "de_AT.UTF-8", true},
        {":", nullptr, nullptr, "de_DE.UTF-8", "de_DE.UTF-8", true},
        {nullptr, "en_GB.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", "en_GB.UTF-8", false},
        {nullptr, nullptr, "de_DE.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", true},
        {nullptr, "", "", "de_DE.UTF-8", "de_DE.UTF-8", true},
        {nullptr, nullptr, nullptr, "C", "en", false},
        {nullptr, nullptr, nullptr, "POSIX", "en", false},
        {nullptr, nullptr, nullptr, "C.UTF-8", "en", false},
        {nullptr, "C", nullptr, "de_DE.UTF-8", "en", false},
        {"", "", "", "", nullptr, false},
        {nullptr, nullptr, nullptr, nullptr, nullptr, false},
    }};
    for (const auto& c : cases) {
        // Shows an empty variable as a pair of quotes and a missing one as unset, since the two
        // are separate cases in the table.
        const auto shown = [](const char* value) {
            return value ? std::string("\"") + value + "\"" : std::string("unset");
        };
        SCOPED_TRACE("LANGUAGE " + shown(c.language) + ", LC_ALL " + shown(c.lcAll) +
                     ", LC_MESSAGES " + shown(c.lcMessages) + ", LANG " + shown(c.lang));
        std::map<std::string, std::string> variables;
        const std::array<std::pair<const char*, const char*>, 4> set{{
            {"LANGUAGE", c.language},
            {"LC_ALL", c.lcAll},
            {"LC_MESSAGES", c.lcMessages},
            {"LANG", c.lang},
        }};
        for (const auto& [name, value] : set) {
            // A null pointer leaves the name out of the map, so the lookup below reports it as
            // unset, while "" goes in as an empty value.
            if (value) {
                variables[name] = value;
            }
        }
        // The lookup is passed in as a function, so the cases run on this map and the real
        // environment is neither read nor changed.
        const auto environment = [&](const std::string& name) -> std::optional<std::string> {
            const auto found = variables.find(name);
            return found == variables.end() ? std::nullopt
                                            : std::optional<std::string>(found->second);
        };

        const auto first = Localization::firstPreferredLanguage(environment);
        EXPECT_EQ(first, c.first ? std::optional<std::string>(c.first) : std::nullopt);
        // Feeds the result straight into the decision, so a locale name such as de_AT.UTF-8 must
        // be usable there without any trimming.
        EXPECT_EQ(Localization::decidesGerman(Language::automatic, first), c.german);
    }
}

TEST(LocalizationTest, NoEnvironmentGivesNoLanguage) {
    // An empty function must be noticed before it is called, since calling an empty std::function
    // throws.
    EXPECT_EQ(Localization::firstPreferredLanguage(nullptr), std::nullopt);
}

TEST(LocalizationTest, TheSharedObjectLivesOverTheStandardStore) {
    Localization& shared = Localization::shared();
    EXPECT_EQ(&shared, &Localization::shared());
    // Kept to be restored at the end, as the shared object outlives this test.
    const Language before = shared.language();
    shared.setLanguage(Language::german);
    EXPECT_EQ(SettingsStore::standard().text("language"), "german");
    // Holds whatever language the system prefers, because a fixed setting decides alone.
    EXPECT_TRUE(shared.isGerman());
    shared.setLanguage(before);
}

} // namespace
} // namespace quillet
