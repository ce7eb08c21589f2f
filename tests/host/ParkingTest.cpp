// Parking the timer changes nothing: seeded random scripts of mouse and typed keys, pastes,
// program transfers, ON combinations and idle stretches, played at the same instants on a
// calculator whose timer parks and on one whose timer ticks every period, leave both with the
// same display, the same answers and the same memory after every step.
#include "core/calculator/ChangeNotifier.h"
#include "core/keys/Keyboard.h"
#include "core/platform/FixedFirmware.h"
#include "core/platform/ManualClock.h"
#include "core/platform/ManualTimerService.h"
#include "core/platform/Platform.h"
#include "core/settings/MemorySettingsStore.h"
#include "host/HP10CCalculator.h"
#include "host/MicrocodeCalculator.h"
#include "host/TickDriver.h"
#include "hp10c/HP10CMemoryImage.h"
#include "support/KeyEchoFirmware.h"
#include "support/NutAssembler.h"

#include <array>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace quillet::test {
namespace {

// Shows the scan code of a key, then works for as many loop rounds as the code is large (up
// to about 500 instructions, several ticks at the real speed) before it sleeps; STO (0xC8)
// leaves the display blinking, any other key steady.
constexpr std::string_view busyEchoSource = R"(
        .org 0
        jc cold
scan:   ?key
        jnc sleep
        c=0 w
        ramsel
        c=key
        rcr 3               ; the scan code in C[1..0], the rest zero
        wrreg 10
        a=c w
        ldi 0xC8
        ?a#c x
        jc steady
        dispblink
        go work
steady: dispoff
        disptog
work:   a=a-1 x
        jnc work
release: kbreset
        ?key
        jc release
sleep:  off
cold:   dispoff
        disptog
        go scan
)";

// One calculator's services over the clock both share: the timers, the store and the firmware
// are its own.
struct Services {
    explicit Services(const Clock& shared) : clock(shared), timers(shared) {}

    const Clock& clock;
    FixedFirmware firmware;
    MemorySettingsStore store;
    ManualTimerService timers;
    ChangeNotifier willTerminate;
    Platform platform{store, clock, timers, firmware, willTerminate, {}, {}};
};

std::string answer(bool accepted) {
    return accepted ? "accepted" : "refused";
}

std::string answer(const std::optional<ProgramContent>& content) {
    if (!content) {
        return "refused";
    }
    std::ostringstream out;
    for (const auto& [address, digits] : content->registers) {
        out << address << ':';
        for (const auto digit : digits) {
            out << int{digit};
        }
        out << ' ';
    }
    return out.str();
}

auto snapshot(const MicrocodeCalculator& calculator) {
    return calculator.nut()->state();
}

auto snapshot(const HP10CCalculator& calculator) {
    return calculator.engine().state();
}

// What is quick to compare after every period: where the processor stands, or the engine's
// whole state, which is small.
auto glance(const MicrocodeCalculator& calculator) {
    const Nut& nut = *calculator.nut();
    return std::tuple(nut.pc, nut.awake, nut.kbState, nut.c, nut.ram[1]);
}

auto glance(const HP10CCalculator& calculator) {
    return calculator.engine().state();
}

// A random script played on two calculators of one kind at once. An event comes at a random
// instant within a timer period; both timers fire at every period's end.
template <class Host>
class Scripted {
public:
    using Make = std::function<std::unique_ptr<Host>(Services&)>;
    using Action = std::function<std::string(Host&)>;

    Scripted(const Make& make, double speedFactor, uint32_t seed)
        : random_(seed), parkedServices_(clock_), tickingServices_(clock_),
          parked_(make(parkedServices_)), ticking_(make(tickingServices_)) {
        ticking_->setParking(false);
        for (Host* host : {parked_.get(), ticking_.get()}) {
            host->setSpeedFactor(speedFactor);
            host->setActive(true);
        }
    }

    std::mt19937& random() { return random_; }

    // Where the two first parted, empty while they agree.
    const std::string& difference() const { return difference_; }

    // The same event on both, a random moment later within the current period.
    void event(const std::string& name, const Action& action) {
        within_ = std::uniform_real_distribution<double>(within_, 0.99)(random_);
        clock_.set(origin + (static_cast<double>(period_) + within_) * TickDriver::interval);
        const std::string parkedAnswer = action(*parked_);
        const std::string tickingAnswer = action(*ticking_);
        if (parkedAnswer != tickingAnswer) {
            part(name + ": answered " + parkedAnswer + " parked, " + tickingAnswer + " ticking");
        }
        compare(name, true);
    }

    // Periods pass; the display is compared after each of them, a glance at the memory too
    // when asked for, and the whole memory at the end.
    void idle(int periods, bool glancing) {
        for (int i = 0; i < periods && difference_.empty(); ++i) {
            ++period_;
            within_ = 0;
            clock_.set(origin + static_cast<double>(period_) * TickDriver::interval);
            parkedServices_.timers.fire();
            tickingServices_.timers.fire();
            const std::string where = "period " + std::to_string(period_);
            if (glancing && !(glance(*parked_) == glance(*ticking_))) {
                part(where + ": the memory differs");
            }
            compare(where, i + 1 == periods);
        }
    }

private:
    static constexpr double origin = 1000.0;

    void compare(const std::string& where, bool memory) {
        if (!difference_.empty()) {
            return;
        }
        if (parked_->display() != ticking_->display()) {
            part(where + ": the displays differ");
        } else if (memory && !(snapshot(*parked_) == snapshot(*ticking_))) {
            part(where + ": the memory differs");
        }
    }

    void part(const std::string& what) {
        if (difference_.empty()) {
            difference_ = "after " + std::to_string(period_) + " periods, " + what;
        }
    }

    std::mt19937 random_;
    ManualClock clock_{origin};
    Services parkedServices_;
    Services tickingServices_;
    std::unique_ptr<Host> parked_;
    std::unique_ptr<Host> ticking_;
    int64_t period_ = 0;
    double within_ = 0;
    std::string difference_;
};

int between(std::mt19937& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

KeyCode anyKey(std::mt19937& random) {
    return Keyboard::allCodes[static_cast<std::size_t>(
        between(random, 0, static_cast<int>(Keyboard::allCodes.size()) - 1))];
}

// Plays one script of steps; the contents are the program images the loads choose from.
template <class Host>
std::string play(Scripted<Host>& script, int steps, const std::vector<ProgramContent>& contents,
                 bool switchOffStretches) {
    auto& random = script.random();
    bool mouseDown = false;
    for (int step = 0; step < steps && script.difference().empty(); ++step) {
        const int kind = between(random, 0, 99);
        // A held mouse key keeps the firmware busy, so long stretches wait for its release.
        if (kind < 30 || (kind < 38 && mouseDown)) {
            script.idle(between(random, 1, 12), true);
        } else if (kind < 37) {
            script.idle(between(random, 13, 400), false);
        } else if (kind < 38 && switchOffStretches) {
            // About ten minutes: an idle calculator switches itself off in there.
            script.idle(between(random, 35'900, 36'100), false);
        } else if (kind < 52) {
            const KeyCode key = anyKey(random);
            if (mouseDown) {
                script.event("mouse up", [](Host& host) {
                    host.keyUp();
                    return std::string();
                });
            } else {
                script.event("mouse down", [key](Host& host) {
                    host.keyDown(key);
                    return std::string();
                });
            }
            mouseDown = !mouseDown;
        } else if (kind < 64) {
            const KeyCode key = anyKey(random);
            const bool whole = between(random, 0, 2) > 0;
            const int half = between(random, 0, 1);
            script.event("typed key", [key, whole, half](Host& host) {
                if (whole || half == 0) {
                    host.queueKeyDown(key);
                }
                if (whole || half == 1) {
                    host.queueKeyUp();
                }
                return std::string();
            });
        } else if (kind < 72) {
            std::vector<KeyCode> keys;
            const int length = between(random, 1, 6);
            for (int i = 0; i < length; ++i) {
                keys.push_back(i == 2 ? KeyCode::point : Keyboard::digit(between(random, 0, 9)));
            }
            script.event("paste", [keys](Host& host) { return answer(host.enterNumber(keys)); });
        } else if (kind < 76) {
            script.event("program read", [](Host& host) { return answer(host.readProgram()); });
        } else if (kind < 82) {
            const ProgramContent& content = contents[static_cast<std::size_t>(
                between(random, 0, static_cast<int>(contents.size()) - 1))];
            script.event("program load",
                         [&content](Host& host) { return answer(host.loadProgram(content)); });
        } else if (kind < 86) {
            static constexpr std::array<KeyCode, 4> combined = {KeyCode::point, KeyCode::times,
                                                                KeyCode::minus, KeyCode::enter};
            const KeyCode key = combined[static_cast<std::size_t>(between(random, 0, 3))];
            script.event("ON combination", [key](Host& host) {
                host.pressWithON(key);
                return std::string();
            });
        } else {
            script.idle(1, true);
        }
    }
    return script.difference();
}

struct Speed {
    const char* name;
    double speedFactor;
    int scripts;
    // The first script's seed; each speed plays scripts of its own.
    uint32_t seed;
};

constexpr std::array<Speed, 3> speeds = {
    {{"1x", 1, 40, 0}, {"10x", 10, 30, 100}, {"100x", 100, 30, 200}}};

// Runs the scripts and tells how many parted, with the first few places.
template <class Host>
void expectAllAgree(const typename Scripted<Host>::Make& make, const Speed& run, int steps,
                    const std::vector<ProgramContent>& contents, bool switchOffStretches,
                    uint32_t seeds) {
    int parted = 0;
    std::string first;
    for (int i = 0; i < run.scripts; ++i) {
        const uint32_t seed = seeds + run.seed + static_cast<uint32_t>(i);
        Scripted<Host> script(make, run.speedFactor, seed);
        const std::string difference = play(script, steps, contents, switchOffStretches);
        if (!difference.empty()) {
            if (parted < 3) {
                first += "\n  seed " + std::to_string(seed) + ": " + difference;
            }
            ++parted;
        }
    }
    EXPECT_EQ(parted, 0) << parted << " of " << run.scripts << " scripts parted:" << first;
}

// 1 + GTO 01 and a PSE loop, as memory images, and one image that does not load.
std::vector<ProgramContent> hp10cImages() {
    HP10C::State counter;
    counter.program[0] = Op{Op::Code::digit, 1};
    counter.program[1] = Op{Op::Code::add, 0};
    counter.program[2] = Op{Op::Code::gto, 1};
    HP10C::State pausing = counter;
    pausing.program[1] = Op{Op::Code::pause, 0};
    ProgramContent broken = hp10c::memoryImage(counter);
    for (auto& [address, digits] : broken.registers) {
        digits.fill(0xF);
    }
    return {hp10c::memoryImage(counter), hp10c::memoryImage(pausing), broken};
}

TEST(Parking, AnHP10CThatParksAgreesWithOneThatTicksEveryPeriod) {
    const auto make = [](Services& services) {
        return std::make_unique<HP10CCalculator>(CalculatorModel::hp10c(), services.platform);
    };
    const auto images = hp10cImages();
    for (const Speed& run : speeds) {
        SCOPED_TRACE(run.name);
        expectAllAgree<HP10CCalculator>(make, run, 60, images, true, 1000);
    }
}

TEST(Parking, AFirmwareCalculatorThatParksAgreesWithOneThatTicksEveryPeriod) {
    struct Firmware {
        const char* name;
        std::vector<uint16_t> image;
    };
    const std::array<Firmware, 2> firmware = {{
        {"key echo", KeyEchoFirmware::image()},
        {"busy echo", assemble(busyEchoSource)},
    }};
    ProgramContent digits;
    digits.registers[0xFC] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4};
    const std::vector<ProgramContent> contents = {ProgramContent{}, digits};
    for (const auto& each : firmware) {
        SCOPED_TRACE(each.name);
        const auto make = [&each](Services& services) {
            services.firmware.install(ModelId::hp11c, each.image);
            return std::make_unique<MicrocodeCalculator>(CalculatorModel::hp11c(),
                                                         services.platform);
        };
        for (const Speed& run : speeds) {
            SCOPED_TRACE(run.name);
            expectAllAgree<MicrocodeCalculator>(make, run, 60, contents, false, 2000);
        }
    }
}

} // namespace
} // namespace quillet::test
