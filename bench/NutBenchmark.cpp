// Throughput of the processor: instructions per second of executeInstruction() on a loop of our
// own firmware that mixes the instruction classes real firmware spends its time in, and of the
// same loop through the tracer, each line's text made as a trace file takes it.
#include "nut/Nut.h"
#include "nut/inspection/NutTracer.h"
#include "support/KeyEchoFirmware.h"
#include "support/NutAssembler.h"

#include <benchmark/benchmark.h>

namespace {

using quillet::Nut;

// Runs forever without sleeping: decimal and hexadecimal whole-word arithmetic, field
// operations and tests, pointer and status instructions, RAM select, write and read, short
// and long jumps, calls and returns.
constexpr std::string_view workLoopSource = R"(
        .org 0
        clrabc
        ldi 0x0A
        ramsel
loop:   dec
        ldi 0x123
        a=c w
        a=a+c w
        b=a w
        a=a+b w
        c=a-c w
        ?a<c w
        jc less
        a<>c w
less:   hex
        c=c+c w
        a=a+1 x
        c=c-1 m
        ?c#0 xs
        csr w
        asl m
        dec
        pt=3
        ?pt 3
        c=0 wp
        ldc 7
        pt+
        ?a#c pq
        sets 5
        ?s 5
        clrs 5
        clrst
        wrreg 5
        rdreg 5
        c=m
        m=c
        call sub
        a=0 s
        ?a#0 s
        jnc near
        nop
near:   c<>n
        go far
back:   selp
        c=0 w
        go loop

sub:    a<>b w
        c=b w
        rtn

        .org 0x300
far:    ?p=q
        c=c|a
        n=c
        go back
)";

void executeInstruction(benchmark::State& state) {
    Nut nut(quillet::test::assemble(workLoopSource), 80);
    constexpr int batch = 1000;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            nut.executeInstruction();
        }
        benchmark::DoNotOptimize(nut.a);
    }
    if (!nut.awake || nut.badOps != 0) {
        state.SkipWithError("the work loop stopped or ran an undefined word");
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(executeInstruction);

void tracedInstruction(benchmark::State& state) {
    Nut nut(quillet::test::assemble(workLoopSource), 80);
    constexpr int batch = 1000;
    std::size_t characters = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            if (const auto line = quillet::NutTracer::step(nut)) {
                characters += line->text().size();
            }
        }
    }
    benchmark::DoNotOptimize(characters);
    if (!nut.awake || nut.badOps != 0) {
        state.SkipWithError("the work loop stopped or ran an undefined word");
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(tracedInstruction);

// A whole key press of the key echo firmware: wake, read, display, acknowledge, power off.
void keyEchoKeyCycle(benchmark::State& state) {
    Nut nut(quillet::test::KeyEchoFirmware::image(), 40);
    int64_t instructions = 0;
    for (auto _ : state) {
        nut.pressKey(0x35);
        nut.releaseKey();
        while (nut.awake) {
            nut.executeInstruction();
            ++instructions;
        }
    }
    benchmark::DoNotOptimize(nut.ram[10]);
    state.SetItemsProcessed(instructions);
}
BENCHMARK(keyEchoKeyCycle);

} // namespace
