// Puts a test's own system calls in for a file write while it lives, and the previous ones back
// after.
#pragma once

#include "programs/SystemCalls.h"

namespace quillet::test {

class ReplacedSystemCalls {
public:
    explicit ReplacedSystemCalls(const SystemCalls& calls) : saved_(systemCalls) {
        systemCalls = calls;
    }
    ~ReplacedSystemCalls() { systemCalls = saved_; }
    ReplacedSystemCalls(const ReplacedSystemCalls&) = delete;
    ReplacedSystemCalls& operator=(const ReplacedSystemCalls&) = delete;

private:
    SystemCalls saved_;
};

} // namespace quillet::test
