/*
 * Reads style and scale from their texts when constructed and serves them from members afterwards,
 * while the window position is parsed from the store at each request. Stored text is treated as
 * untrusted input: what does not parse completely falls back to the original style, to 1.0 or to
 * no position. The setters for style and scale store first and notify last.
 */
#include "core/settings/DisplaySettings.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

namespace quillet {

namespace {

constexpr char key[] = "displayStyle";
constexpr char scaleKey[] = "scale";
constexpr char positionKey[] = "windowPosition";

DisplayStyle storedStyle(const SettingsStore& store) {
    const auto text = store.text(key);
    // An empty optional equals no text, so a missing style also ends at the original.
    return text == rawValue(DisplayStyle::large) ? DisplayStyle::large : DisplayStyle::original;
}

double allowedScale(double scale) {
    const auto& scales = DisplaySettings::scales;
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
    // "1.5x" parses as 1.5 but stops before the end, so it gives 1.0, as does "1.3", which is not
    // offered.
    return error == std::errc() && stop == end ? allowedScale(scale) : 1.0;
}

// A whole integer from the front of text, which it removes; nothing when there is none.
std::optional<int> takeInteger(std::string_view& text) {
    // from_chars skips no blanks and takes no plus sign; a number too large for int is an error
    // too.
    int value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc()) {
        return std::nullopt;
    }
    // Of "120,-5" this leaves ",-5" for the caller, which checks the comma itself.
    text.remove_prefix(static_cast<std::size_t>(stop - text.data()));
    return value;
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
    // Ample for the offered scales, the longest text being "1.25", so the result needs no error
    // check.
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), scale_);
    store_.setText(scaleKey, std::string(text.data(), result.ptr));
    changes_.notify();
}

std::optional<DisplaySettings::Position> DisplaySettings::windowPosition() const {
    const auto stored = store_.text(positionKey);
    if (!stored) {
        return std::nullopt;
    }
    std::string_view text = *stored;
    const auto x = takeInteger(text);
    if (!x || text.empty() || text.front() != ',') {
        return std::nullopt;
    }
    text.remove_prefix(1);
    const auto y = takeInteger(text);
    // Anything after the second number voids the whole position: "10,20,30" gives nothing.
    if (!y || !text.empty()) {
        return std::nullopt;
    }
    return Position{*x, *y};
}

void DisplaySettings::setWindowPosition(Position position) {
    store_.setText(positionKey, std::to_string(position.x) + "," + std::to_string(position.y));
}

DisplaySettings& DisplaySettings::shared() {
    // Never destroyed, so nothing torn down at exit can reach a dead object.
    static DisplaySettings* const settings = new DisplaySettings(SettingsStore::standard());
    return *settings;
}

} // namespace quillet
