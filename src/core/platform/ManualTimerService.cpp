/*
 * Keeps timers in a list and calls them when fire() is called, so time passes for them as fast as
 * the caller wishes. Both start methods go through add, which appends the timer under a fresh id
 * and returns a Subscription that can take it out again. Single shots carry a due time read
 * against the clock; repeating timers have none, and that absence is how the other methods tell
 * the two apart.
 */
#include "core/platform/ManualTimerService.h"

#include <algorithm>

namespace quillet {

ManualTimerService::ManualTimerService(const Clock& clock)
    : clock_(clock), timers_(std::make_shared<Timers>()) {}

Subscription ManualTimerService::startRepeating(double intervalSeconds,
                                                std::function<void()> callback) {
    return add({0, intervalSeconds, std::move(callback), std::nullopt});
}

// The due time is fixed here: started at 100 with 2.5 seconds, the timer is due at 102.5. A fire()
// at 102 passes it over, and one at 102.5 or later calls it.
Subscription ManualTimerService::startSingleShot(double seconds, std::function<void()> callback) {
    return add({0, seconds, std::move(callback), clock_.now() + seconds});
}

Subscription ManualTimerService::add(Timer timer) {
    const uint64_t id = timers_->nextId++;
    timer.id = id;
    timers_->running.push_back(std::move(timer));
    // The weak pointer lets the Subscription outlive the service; cancelling then does nothing.
    // Removal goes by id, which is not reused, so cancelling a single shot that has already fired
    // cannot hit another timer.
    return Subscription([weak = std::weak_ptr<Timers>(timers_), id] {
        if (const auto timers = weak.lock()) {
            std::erase_if(timers->running, [id](const Timer& t) { return t.id == id; });
        }
    });
}

void ManualTimerService::fire() {
    const auto timers = timers_;
    // A copy, because callbacks may start or cancel timers and so change the running list. Timers
    // started during the round wait for the next fire().
    const auto round = timers->running;
    for (const auto& timer : round) {
        // Looked up afresh for each timer, since an earlier callback in this round may have
        // cancelled it.
        const auto found = std::find_if(timers->running.begin(), timers->running.end(),
                                        [&](const Timer& t) { return t.id == timer.id; });
        if (found == timers->running.end()) {
            continue;
        }
        if (timer.due) {
            if (clock_.now() < *timer.due) {
                continue;
            }
            // Gone before it calls back, as a single shot is.
            timers->running.erase(found);
        }
        timer.callback();
    }
}

int ManualTimerService::runningCount() const {
    return static_cast<int>(std::count_if(timers_->running.begin(), timers_->running.end(),
                                          [](const Timer& t) { return !t.due; }));
}

double ManualTimerService::lastInterval() const {
    // add appends, so walking backwards meets the latest repeating timer first.
    for (auto timer = timers_->running.rbegin(); timer != timers_->running.rend(); ++timer) {
        if (!timer->due) {
            return timer->interval;
        }
    }
    return 0.0;
}

std::optional<double> ManualTimerService::nextSingleShot() const {
    std::optional<double> next;
    for (const Timer& timer : timers_->running) {
        if (timer.due && (!next || *timer.due < *next)) {
            next = timer.due;
        }
    }
    return next;
}

} // namespace quillet
