#include "host/KeyQueue.h"

#include <algorithm>
#include <limits>

namespace quillet {

void KeyQueue::press(KeyCode keyCode) {
    const bool releaseFirst = endsDown();
    // Room is kept for the press's own release, so that an accepted key always comes up.
    const std::size_t needed = (releaseFirst ? 1 : 0) + 2;
    if (pending_.size() + needed > capacity) {
        return;
    }
    if (releaseFirst) {
        pending_.push_back(Event{});
    }
    pending_.push_back(Event{keyCode});
}

void KeyQueue::release() {
    if (endsDown()) {
        pending_.push_back(Event{});
    }
}

bool KeyQueue::hasRoomFor(std::size_t keys) const {
    const std::size_t needed = (endsDown() ? 1 : 0) + 2 * keys;
    return pending_.size() + needed <= capacity;
}

std::optional<KeyQueue::Event> KeyQueue::takeDue(bool firmwareWaiting) {
    if (pending_.empty() || instructionsUntilDue(firmwareWaiting) > 0) {
        return std::nullopt;
    }
    const Event event = pending_.front();
    pending_.pop_front();
    holding_ = event.pressed.has_value();
    sinceApplied_ = 0;
    return event;
}

int KeyQueue::instructionsUntilDue(bool firmwareWaiting) const {
    if (pending_.empty()) {
        return std::numeric_limits<int>::max();
    }
    if (!pending_.front().pressed) {
        return std::max(minimumHold - sinceApplied_, 0);
    }
    if (sinceApplied_ >= maximumWait) {
        return 0;
    }
    if (sinceApplied_ < minimumGap) {
        return minimumGap - sinceApplied_;
    }
    // The firmware may fall asleep at any instruction, so it is asked after each one.
    return firmwareWaiting ? 0 : 1;
}

void KeyQueue::advance(int instructions) {
    // Saturates at maximumWait, the longest any event waits.
    sinceApplied_ = std::min(sinceApplied_ + std::clamp(instructions, 0, maximumWait), maximumWait);
}

bool KeyQueue::clear() {
    pending_.clear();
    const bool held = holding_;
    if (held) {
        holding_ = false;
        sinceApplied_ = 0;
    }
    return held;
}

bool KeyQueue::endsDown() const {
    return pending_.empty() ? holding_ : pending_.back().pressed.has_value();
}

} // namespace quillet
