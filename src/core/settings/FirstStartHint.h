// The hint over the window on the very first start: that a right-click opens the menu and what
// "Pr Error" means. It is shown only when the settings store holds nothing yet. The first click
// or key dismisses it and stores a mark, so no later start shows it again; a start that ends
// otherwise stores its continuous memory, which does the same.
#pragma once

#include "core/calculator/ChangeNotifier.h"
#include "core/settings/SettingsStore.h"

namespace quillet {

class FirstStartHint {
public:
    static constexpr char shownKey[] = "firstStartHintShown";

    // Decides before anything else is stored: build it first of all over the store.
    explicit FirstStartHint(SettingsStore& store);
    FirstStartHint(const FirstStartHint&) = delete;
    FirstStartHint& operator=(const FirstStartHint&) = delete;

    bool isVisible() const { return visible_; }
    // Hides the hint for good and stores the mark; told to the observers once.
    void dismiss();

    ChangeNotifier& changes() { return changes_; }

private:
    SettingsStore& store_;
    bool visible_;
    ChangeNotifier changes_;
};

} // namespace quillet
