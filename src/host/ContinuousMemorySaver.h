// Writes the bank's continuous memory while the application runs, so that an end without the
// usual save (a crash, SIGKILL) loses at most one save interval of work.
#pragma once

#include "core/calculator/Subscription.h"
#include "core/platform/TimerService.h"
#include "host/CalculatorBank.h"

#include <functional>

namespace quillet {

class ContinuousMemorySaver {
public:
    static constexpr double saveInterval = 60.0;
    // A shorter interval than this would mostly keep the disk busy.
    static constexpr double shortestInterval = 0.1;

    // The first change after a save starts the clock: one interval later the bank saves and
    // flush() brings the store to the disk. Nothing is written while nothing changes.
    ContinuousMemorySaver(CalculatorBank& bank, TimerService& timers, std::function<void()> flush,
                          double interval = saveInterval);
    ContinuousMemorySaver(const ContinuousMemorySaver&) = delete;
    ContinuousMemorySaver& operator=(const ContinuousMemorySaver&) = delete;

    // Saves and flushes at once if anything changed since the last save: for going to the
    // background, after which the system may end the application without asking.
    void saveNow();
    bool hasUnsavedChanges() const { return changed_; }
    double interval() const { return interval_; }

    // An interval in seconds given as text, taken when it lies between shortestInterval and
    // saveInterval; anything else, or no text (null), gives saveInterval.
    static double intervalFrom(const char* seconds);

private:
    void memoryDidChange();

    CalculatorBank& bank_;
    TimerService& timers_;
    std::function<void()> flush_;
    double interval_;
    bool changed_ = false;
    Subscription changes_;
    Subscription timer_;
};

} // namespace quillet
