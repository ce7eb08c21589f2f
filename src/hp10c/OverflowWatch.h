// Notes whether a Num result left the range while the watch lives. Each engine operation and
// each pure function that must not report one (the display's rounding, reading a snapshot)
// opens its own watch, so two engines, or two threads, never see each other's overflows.
// Watches nest on their thread: an overflow is noted by the innermost one only. Without a
// watch an overflow just saturates.
#pragma once

namespace quillet {

class OverflowWatch {
public:
    OverflowWatch();
    ~OverflowWatch();
    OverflowWatch(const OverflowWatch&) = delete;
    OverflowWatch& operator=(const OverflowWatch&) = delete;

    bool raised() const { return raised_; }

    // Notes an overflow in this thread's innermost watch, if there is one.
    static void raise();

private:
    bool raised_ = false;
    OverflowWatch* outer_;
};

} // namespace quillet
