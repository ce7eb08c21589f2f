/*
 * Turns a stream of change notices into spaced saves. The first notice sets a flag and starts the
 * timer, and later ones find it running. Timer and outside callers both end in saveNow(), which
 * stops the timer, so the next change starts a full interval.
 */
#include "host/ContinuousMemorySaver.h"

#include <charconv>
#include <string_view>
#include <utility>

namespace quillet {

ContinuousMemorySaver::ContinuousMemorySaver(CalculatorBank& bank, TimerService& timers,
                                             std::function<void()> flush, double interval)
    : bank_(bank), timers_(timers), flush_(std::move(flush)), interval_(interval),
      changes_(bank.memoryChanges().subscribe([this] { memoryDidChange(); })) {}

void ContinuousMemorySaver::memoryDidChange() {
    changed_ = true;
    // A running program changes the memory all the time; the clock still starts only once.
    if (!timer_.isActive()) {
        timer_ = timers_.startRepeating(interval_, [this] { saveNow(); });
    }
}

void ContinuousMemorySaver::saveNow() {
    timer_.reset();
    if (!changed_) {
        return;
    }
    // Cleared before the save, so that a change told during it is kept for the next one.
    changed_ = false;
    bank_.saveContinuousMemory();
    if (flush_) {
        flush_();
    }
}

double ContinuousMemorySaver::intervalFrom(const char* seconds) {
    if (seconds == nullptr) {
        return saveInterval;
    }
    const std::string_view text(seconds);
    double value = 0;
    // The whole text must be a number: "2.5" gives 2.5, while "5s" stops at the s and gives 60, as
    // does "0.05" for being too short.
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The comparisons also refuse a NaN.
    if (error != std::errc() || stop != text.data() + text.size() || !(value >= shortestInterval) ||
        !(value <= saveInterval)) {
        return saveInterval;
    }
    return value;
}

} // namespace quillet
