#include "LoopFirmware.h"

#include "NutAssembler.h"

namespace quillet::test {
namespace {

// The outer count 0x1300 sits in A's M field and counts down through 0 to the borrow: 4865
// passes. Each pass loads 0x3FF into C's X field and counts it down the same way, 1024 times
// c=c-1 and jnc; with ldi, a=a-1 and jnc that is 2051 instructions a pass. Five instructions
// before the loop and the final off make 5 + 4865 * 2051 + 1.
constexpr std::string_view loopSource = R"(
        .org 0
        hex
        c=0 w
        ldi 0x130
        rcr 10              ; C[6..4] = 1, 3, 0: the M field holds 0x1300
        a=c m
outer:  ldi 0x3FF
inner:  c=c-1 x
        jnc inner
        a=a-1 m
        jnc outer
        off
)";

} // namespace

std::string_view LoopFirmware::source() {
    return loopSource;
}

std::vector<uint16_t> LoopFirmware::image() {
    return assemble(loopSource);
}

} // namespace quillet::test
