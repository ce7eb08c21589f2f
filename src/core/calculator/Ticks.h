// The period of the hosts' timer. Time-driven work is counted in whole ticks of it, so that
// a stretch of time handed over at once and the same stretch handed over tick by tick add up
// to the same numbers, to the last bit.
#pragma once

namespace quillet {

inline constexpr int ticksPerSecond = 60;
inline constexpr double tickSeconds = 1.0 / ticksPerSecond;

} // namespace quillet
