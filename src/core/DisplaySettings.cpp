#include "core/DisplaySettings.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace quillet {

namespace {

constexpr char key[] = "displayStyle";
constexpr char scaleKey[] = "scale";

DisplayStyle storedStyle(const SettingsStore& store) {
    const auto text = store.text(key);
    // An absent text equals no value, so it gives the original style as well.
    return text == rawValue(DisplayStyle::large) ? DisplayStyle::large : DisplayStyle::original;
}

double allowedScale(double scale) {
    const auto& scales = DisplaySettings::scales;
    // There is no rounding to the nearest scale: 1.3 gives 1.0, and so does NaN, which equals
    // nothing.
    return std::ranges::find(scales, scale) != scales.end() ? scale : 1.0;
}

double storedScale(const SettingsStore& store) {
    const auto text = store.text(scaleKey);
    if (!text) {
        return 1.0;
    }
    // The whole text must be the number; the offered scales are exact in binary, so equality
    // with one of them is safe.
    double scale = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, scale);
    // "1.5" gives 1.5. "1.5x" stops before the end and "1.3" is not offered, so both give 1.0.
    return error == std::errc() && stop == end ? allowedScale(scale) : 1.0;
}

} // namespace

DisplaySettings::DisplaySettings(SettingsStore& store)
    : store_(store), style_(storedStyle(store)), scale_(storedScale(store)) {}

void DisplaySettings::setStyle(DisplayStyle style) {
    style_ = style;
    store_.setText(key, std::string(rawValue(style_)));
    changes_.notify();
}

void DisplaySettings::setScale(double scale) {
    scale_ = allowedScale(scale);
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), scale_);
    // to_chars() writes no terminating null, so its end pointer sets the length. A scale of 1.0 is
    // stored as "1", and 1.25 as "1.25".
    store_.setText(scaleKey, std::string(text.data(), result.ptr));
    changes_.notify();
}

DisplaySettings& DisplaySettings::shared() {
    // Never destroyed, so nothing torn down at exit can reach a dead object.
    static DisplaySettings* const settings = new DisplaySettings(SettingsStore::standard());
    return *settings;
}

} // namespace quillet
