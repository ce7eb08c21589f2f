// Puts a test's own system calls in for a file write while it lives, and the previous ones back
// after.
#pragma once

#include "core/files/SystemCalls.h"

#include <csignal>

namespace quillet::test {

// An fsync that kills the process, as a kill would just before the written bytes take the file's
// place.
inline int fsyncThatKills(int) {
    ::raise(SIGKILL);
    return -1;
}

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
