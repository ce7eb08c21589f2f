// Timers that fire only when told to: tests and the command-line tool drive the calculators'
// ticks with fire(), moving the clock the timers read between the calls.
#pragma once

#include "core/platform/Clock.h"
#include "core/platform/TimerService.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quillet {

class ManualTimerService : public TimerService {
public:
    // Single shots fall due by this clock.
    explicit ManualTimerService(const Clock& clock);

    Subscription startRepeating(double intervalSeconds, std::function<void()> callback) override;
    Subscription startSingleShot(double seconds, std::function<void()> callback) override;

    // Calls every repeating timer once and every single shot whose time has come by the clock,
    // in the order they were started.
    void fire();
    // How many repeating timers run.
    int runningCount() const;
    // The interval of the repeating timer started last that still runs; 0 when none runs.
    double lastInterval() const;
    // When the next single shot falls due, by the clock; nothing when none waits.
    std::optional<double> nextSingleShot() const;

private:
    struct Timer {
        uint64_t id;
        double interval;
        std::function<void()> callback;
        // A single shot's time; repeating timers have none.
        std::optional<double> due;
    };
    struct Timers {
        std::vector<Timer> running;
        uint64_t nextId = 1;
    };

    Subscription add(Timer timer);

    const Clock& clock_;
    std::shared_ptr<Timers> timers_;
};

} // namespace quillet
