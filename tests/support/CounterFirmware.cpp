#include "CounterFirmware.h"

#include "NutAssembler.h"

namespace quillet::test {
namespace {

// The count sits in C's M field (digits 3 to 12) and goes into register 10 as it is, so its
// bits light segments of positions 6 to 10 directly. The delay count is loaded into C's X
// field, which is cleared again before the next write. One pass of the loop: wrreg, ldi, a=c,
// 189 times a=a-1 and jnc, c=0, c=c+1, jnc: 6 + 378 = 384 instructions.
constexpr std::string_view counterSource = R"(
        .org 0
        hex
        dispoff             ; display on without blinking
        disptog
        c=0 w
        ramsel
        wrreg 9             ; nothing lit left of position 6
count:  wrreg 10
        ldi 188
        a=c x
wait:   a=a-1 x             ; carry once it passes 0: 189 passes
        jnc wait
        c=0 x
        c=c+1 m
        jnc count
        jnc count           ; the count wrapped (carry set); carry is clear again here
)";

} // namespace

std::string_view CounterFirmware::source() {
    return counterSource;
}

std::vector<uint16_t> CounterFirmware::image() {
    return assemble(counterSource);
}

} // namespace quillet::test
