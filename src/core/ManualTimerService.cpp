/*
 * Keeps the running timers in a shared block to which each subscription holds only a weak pointer,
 * so one ended after the service is gone does nothing.
 */
#include "core/ManualTimerService.h"

#include <algorithm>

namespace quillet {

ManualTimerService::ManualTimerService() : timers_(std::make_shared<Timers>()) {}

Subscription ManualTimerService::startRepeating(double intervalSeconds,
                                                std::function<void()> callback) {
    const uint64_t id = timers_->nextId++;
    timers_->running.push_back({id, intervalSeconds, std::move(callback)});
    return Subscription([weak = std::weak_ptr<Timers>(timers_), id] {
        if (const auto timers = weak.lock()) {
            std::erase_if(timers->running, [id](const Timer& t) { return t.id == id; });
        }
    });
}

void ManualTimerService::fire() {
    // Holds the block through the round, even if a callback destroys the service.
    const auto timers = timers_;
    // A copy, since callbacks may start or stop timers: a new one waits for the next fire(), a
    // stopped one is skipped by its id.
    const auto round = timers->running;
    for (const auto& timer : round) {
        const bool stillRunning = std::any_of(timers->running.begin(), timers->running.end(),
                                              [&](const Timer& t) { return t.id == timer.id; });
        if (stillRunning) {
            timer.callback();
        }
    }
}

int ManualTimerService::runningCount() const {
    return static_cast<int>(timers_->running.size());
}

double ManualTimerService::lastInterval() const {
    return timers_->running.empty() ? 0.0 : timers_->running.back().interval;
}

} // namespace quillet
