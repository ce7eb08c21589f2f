// Timers that fire only when told to: tests and the command-line tool drive the calculators'
// ticks with fire().
#pragma once

#include "core/TimerService.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quillet {

class ManualTimerService : public TimerService {
public:
    ManualTimerService();

    Subscription startRepeating(double intervalSeconds, std::function<void()> callback) override;

    // Calls every running timer once, in the order they were started.
    void fire();
    int runningCount() const;
    // The interval of the timer started last that still runs; 0 when none runs.
    double lastInterval() const;

private:
    struct Timer {
        uint64_t id;
        double interval;
        std::function<void()> callback;
    };
    struct Timers {
        std::vector<Timer> running;
        uint64_t nextId = 1;
    };

    std::shared_ptr<Timers> timers_;
};

} // namespace quillet
