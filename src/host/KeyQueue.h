// The keys typed or pasted into a firmware calculator, held back so that the firmware sees each
// one: presses and releases wait, counted in processor instructions, until they are due.
#pragma once

#include "core/keys/KeyCode.h"
#include "nut/Nut.h"

#include <cstddef>
#include <deque>
#include <optional>

namespace quillet {

class KeyQueue {
public:
    // Seventeen keys with their releases: the longest number the display shows (ten digits,
    // point, EEX, two exponent digits and both signs) fits in one paste, after the key that
    // clears a shown error. When it is full,
    // further typed keys are dropped: a press without room for itself and its release is
    // dropped together with that release, so no key is left down.
    static constexpr std::size_t capacity = 34;
    // Our firmware reads the code of a key that wakes it 16 instructions after the press, and a
    // key pressed while the keyboard's release debounce runs counts only if it is still down
    // when the debounce ends: with a firmware that polls the keyboard without sleeping, a key
    // pressed just after the release of the one before had to stay down 33 instructions
    // (Nut::kbdReleaseDebounceCycles + 1) to be seen. One tick's worth leaves a margin of two.
    static constexpr int minimumHold = 64;
    // Up at least for the keyboard's release debounce before the next press, so that the
    // press cannot read as the last key still held. A firmware that sleeps between keys needs
    // only the 4 instructions from its release check to its power-off.
    static constexpr int minimumGap = Nut::kbdReleaseDebounceCycles;
    // A firmware that never goes back to sleep, such as a running program, is given the next
    // key after one second's worth of instructions at most: more than our slowest test
    // firmware spends on a key (430 instructions from the press to sleeping again).
    static constexpr int maximumWait = 3839;

    // What the queue asks to be done on the key line: a key to press, or nothing to release it.
    struct Event {
        std::optional<KeyCode> pressed;

        friend bool operator==(const Event&, const Event&) = default;
    };

    // A typed key going down. A key still down in the queue's sequence is released first,
    // as the calculator models one key at a time.
    void press(KeyCode keyCode);
    // A typed key coming up; ignored when the queue's sequence has no key down.
    void release();
    // Whether that many more keys, each pressed and released, fit in the queue.
    bool hasRoomFor(std::size_t keys) const;

    // The event due now, taken off the queue: the caller applies it to the processor.
    // firmwareWaiting tells whether the firmware has gone back to waiting for a key (asleep).
    std::optional<Event> takeDue(bool firmwareWaiting);
    // How many instructions may run before takeDue must be asked again.
    int instructionsUntilDue(bool firmwareWaiting) const;
    // Instructions that ran since the last call.
    void advance(int instructions);

    // Drops what is pending and forgets the key it holds, counting it as released now.
    // Returns whether it held one.
    bool clear();

    bool isEmpty() const { return pending_.empty(); }
    std::size_t size() const { return pending_.size(); }
    bool isHolding() const { return holding_; }

private:
    // Whether a key is down once every pending event has been applied.
    bool endsDown() const;

    std::deque<Event> pending_;
    bool holding_ = false;
    // Instructions since the last applied event; starts as long ago.
    int sinceApplied_ = maximumWait;
};

} // namespace quillet
