/*
 * Joins requests through waiting_, the handle of the single shot: while it is active, request()
 * adds nothing.
 */
#include "app/inspector/DisplayRatePacer.h"

#include <utility>

namespace quillet {

DisplayRatePacer::DisplayRatePacer(TimerService& timers, std::function<void()> work)
    : timers_(timers), work_(std::move(work)) {}

void DisplayRatePacer::request() {
    if (!waiting_.isActive()) {
        waiting_ = timers_.startSingleShot(period, [this] { runNow(); });
    }
}

void DisplayRatePacer::runNow() {
    // Cleared before the work runs, so that a request made by the work itself arms a new shot
    // instead of being swallowed.
    waiting_.reset();
    work_();
}

} // namespace quillet
