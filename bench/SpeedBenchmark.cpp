// How long a long program takes at each speed: an HP-10C loop of 10,000 lines and our firmware
// loop of about ten million instructions, each on its host as the application drives it, one
// tick every 1/60 s. At 1x, 10x and 100x the ticks run on simulated time, as fast as the machine
// goes, so the time reported is the calculator's own, what a user waits; at the fastest speed a
// real clock paces the ticks and the time is the wall time the run took. times_real is how many
// times faster than the real calculator that is; CPU is the processor time the run used.
#include "core/calculator/ChangeNotifier.h"
#include "core/keys/KeyCode.h"
#include "core/model/Speed.h"
#include "core/platform/FixedFirmware.h"
#include "core/platform/ManualClock.h"
#include "core/platform/ManualTimerService.h"
#include "core/platform/Platform.h"
#include "core/settings/MemorySettingsStore.h"
#include "host/HP10CCalculator.h"
#include "host/MicrocodeCalculator.h"
#include "hp10c/HP10CStateCoding.h"
#include "support/LoopFirmware.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

using namespace quillet;

constexpr double tick = 1.0 / 60;

// The wall clock as the application's hosts see it, in seconds.
class SteadyClock : public Clock {
public:
    double now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

// Everything a host needs at one speed, with the firmware loop installed as the HP-11C's ROM:
// the simulated clock below the fastest speed, the real one at it.
struct Services {
    explicit Services(const benchmark::State& state)
        : speed(allCases<Speed>[static_cast<std::size_t>(state.range(0))]),
          paced(speed == Speed::fastest), platform{store,         clock(), timers, firmware,
                                                   willTerminate, {},      {}} {
        firmware.install(ModelId::hp11c, test::LoopFirmware::image());
    }

    // Fires the timer tick by tick until the work is done; returns the seconds it took,
    // simulated or, when paced, on the wall clock.
    double runUntil(const std::function<bool()>& done) {
        if (!paced) {
            long ticks = 0;
            while (!done()) {
                ++ticks;
                simulated.advance(tick);
                timers.fire();
            }
            return static_cast<double>(ticks) * tick;
        }
        const auto start = std::chrono::steady_clock::now();
        auto next = start;
        while (!done()) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(tick));
            std::this_thread::sleep_until(next);
            timers.fire();
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    const Clock& clock() const { return paced ? static_cast<const Clock&>(steady) : simulated; }

    Speed speed;
    bool paced;
    ManualClock simulated;
    SteadyClock steady;
    FixedFirmware firmware;
    MemorySettingsStore store;
    ManualTimerService timers{clock()};
    ChangeNotifier willTerminate;
    Platform platform;
};

// 1, STO- 0, RCL 0, x=0, GTO 00, GTO 01: five lines a round, 2000 rounds from R0 = 2000.
HP10C::State countDown() {
    HP10C::State state;
    state.message.reset();
    state.registers[0] = Num::fromDouble(2000);
    state.program[0] = Op{Op::Code::digit, 1};
    state.program[1] = Op{Op::Code::stoSubtract, 0};
    state.program[2] = Op{Op::Code::rcl, 0};
    state.program[3] = Op{Op::Code::xEqualZero, 0};
    state.program[4] = Op{Op::Code::gto, 0};
    state.program[5] = Op{Op::Code::gto, 1};
    return state;
}
constexpr int countDownLines = 10000;

void report(benchmark::State& state, const Services& services, double seconds, double realSeconds) {
    state.SetIterationTime(seconds);
    state.counters["times_real"] = realSeconds / seconds;
    state.SetLabel(std::string(rawValue(services.speed)));
}

void hp10cLoop(benchmark::State& state) {
    Services services(state);
    const std::string json = HP10CStateCoding::encode(countDown());
    services.store.setData("state.hp10c", SettingsStore::Bytes(json.begin(), json.end()));
    for (auto _ : state) {
        HP10CCalculator calculator(CalculatorModel::hp10c(), services.platform);
        calculator.setSpeedFactor(speedFactor(services.speed));
        calculator.setActive(true);
        calculator.keyDown(KeyCode::runStop);
        calculator.keyUp();
        const double seconds = services.runUntil([&] { return !calculator.engine().isRunning(); });
        if (calculator.engine().state().registers[0] != Num::zero) {
            state.SkipWithError("the loop ended before its count");
        }
        report(state, services, seconds,
               countDownLines / static_cast<double>(HP10C::linesPerSecond));
    }
}
BENCHMARK(hp10cLoop)->DenseRange(0, 3)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void firmwareLoop(benchmark::State& state) {
    Services services(state);
    for (auto _ : state) {
        MicrocodeCalculator calculator(CalculatorModel::hp11c(), services.platform);
        calculator.setSpeedFactor(speedFactor(services.speed));
        calculator.setActive(true);
        const double seconds = services.runUntil([&] { return !calculator.nut()->awake; });
        report(state, services, seconds,
               test::LoopFirmware::instructions / CalculatorModel::hp11c().instructionsPerSecond);
    }
}
BENCHMARK(firmwareLoop)->DenseRange(0, 3)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
