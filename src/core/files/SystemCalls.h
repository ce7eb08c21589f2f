// The system calls of a file write that a test puts its own in for, to see the write's steps or
// stop it halfway; the real calls otherwise. Plain pointers: the default costs one indirect call.
#pragma once

#include <unistd.h>

namespace quillet {

struct SystemCalls {
    int (*fsync)(int descriptor) = ::fsync;
};

// The calls AtomicFile makes.
inline constinit SystemCalls systemCalls{};

} // namespace quillet
