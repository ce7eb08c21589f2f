#include "hp10c/OverflowWatch.h"

namespace quillet {

namespace {

// Per thread, so that engines on other threads keep their own watches.
thread_local OverflowWatch* innermost = nullptr;

} // namespace

OverflowWatch::OverflowWatch() : outer_(innermost) {
    innermost = this;
}

OverflowWatch::~OverflowWatch() {
    innermost = outer_;
}

void OverflowWatch::raise() {
    if (innermost != nullptr) {
        innermost->raised_ = true;
    }
}

} // namespace quillet
