// The first start's hint: shown only over a store that holds nothing, dismissed once for good,
// and never shown again over the store it marked.
#include "core/settings/FirstStartHint.h"

#include "core/settings/MemorySettingsStore.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillet {
namespace {

struct StoreCase {
    const char* what;
    std::function<void(SettingsStore&)> fill;
    bool visible;
};

TEST(FirstStartHintTest, IsShownOnlyWhenNothingIsStoredYet) {
    const std::vector<StoreCase> cases{
        {"nothing stored", [](SettingsStore&) {}, true},
        {"a model chosen", [](SettingsStore& s) { s.setText("model", "hp15c"); }, false},
        {"only continuous memory",
         [](SettingsStore& s) {
             s.setData("state.hp10c", {1, 2});
         },
         false},
        {"an empty text", [](SettingsStore& s) { s.setText("language", ""); }, false},
        {"the mark alone", [](SettingsStore& s) { s.setBoolean(FirstStartHint::shownKey, true); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySettingsStore store;
        c.fill(store);
        const int writesBefore = store.writes();
        const FirstStartHint hint(store);
        EXPECT_EQ(hint.isVisible(), c.visible);
        // Deciding writes nothing: a start that is never clicked leaves the store as it was.
        EXPECT_EQ(store.writes(), writesBefore);
    }
}

TEST(FirstStartHintTest, TheFirstDismissalHidesItStoresTheMarkAndTellsOnce) {
    MemorySettingsStore store;
    FirstStartHint hint(store);
    int told = 0;
    const Subscription subscription = hint.changes().subscribe([&told] { ++told; });
    hint.dismiss();
    hint.dismiss();
    EXPECT_FALSE(hint.isVisible());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(store.boolean(FirstStartHint::shownKey), true);
    EXPECT_EQ(store.writes(), 1);

    // The next start over the same store shows nothing.
    const FirstStartHint next(store);
    EXPECT_FALSE(next.isVisible());
}

TEST(FirstStartHintTest, AHintThatWasNeverShownStoresNothingWhenDismissed) {
    MemorySettingsStore store;
    store.setText("model", "hp10c");
    FirstStartHint hint(store);
    int told = 0;
    const Subscription subscription = hint.changes().subscribe([&told] { ++told; });
    hint.dismiss();
    EXPECT_EQ(told, 0);
    EXPECT_FALSE(store.boolean(FirstStartHint::shownKey).has_value());
}

} // namespace
} // namespace quillet
