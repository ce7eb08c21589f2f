// The display style and the window's scale chosen for the whole application, kept in the
// settings store under "displayStyle" and "scale", and where the window was last put, under
// "windowPosition". The window, its views and the settings window observe style and scale.
#pragma once

#include "core/calculator/ChangeNotifier.h"
#include "core/lcd/DisplayStyle.h"
#include "core/settings/SettingsStore.h"

#include <array>
#include <optional>

namespace quillet {

class DisplaySettings {
public:
    // Reads the stored style once: only the exact text "large" selects it.
    explicit DisplaySettings(SettingsStore& store);
    DisplaySettings(const DisplaySettings&) = delete;
    DisplaySettings& operator=(const DisplaySettings&) = delete;

    DisplayStyle style() const { return style_; }
    // Every assignment, also of the current style, is stored and told to the observers.
    void setStyle(DisplayStyle style);

    // The sizes offered for the window, as multiples of the photo's size.
    static constexpr std::array<double, 4> scales{1.0, 1.25, 1.5, 2.0};
    // Photo points are multiplied by this when drawn and hit-tested. Read once: a stored text
    // that is not one of scales counts as 1.0 and stays in the store as it is.
    double scale() const { return scale_; }
    // Stored as its shortest decimal text and told like setStyle; a value that is not one of
    // scales is taken as 1.0.
    void setScale(double scale);

    // The window's top-left corner in screen pixels where the user last put it, stored as
    // "x,y"; nothing when none is stored or the text is not two such integers.
    struct Position {
        int x = 0;
        int y = 0;

        friend bool operator==(const Position&, const Position&) = default;
    };
    std::optional<Position> windowPosition() const;
    // Stored at once and told to no one: nothing follows where the window is.
    void setWindowPosition(Position position);

    ChangeNotifier& changes() { return changes_; }

    // The application's one instance over SettingsStore::standard(), made on first use and
    // never destroyed.
    static DisplaySettings& shared();

private:
    SettingsStore& store_;
    DisplayStyle style_;
    double scale_;
    ChangeNotifier changes_;
};

} // namespace quillet
