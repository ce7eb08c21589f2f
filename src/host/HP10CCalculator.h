// The HP-10C's calculator: forwards keys to the engine, drives the engine's time from a
// repeating timer while it is the active calculator, publishes the engine's display and keeps
// the engine's state as JSON in the settings store.
#pragma once

#include "core/calculator/Calculator.h"
#include "core/calculator/Ticks.h"
#include "core/model/Speed.h"
#include "core/platform/Platform.h"
#include "host/TickDriver.h"
#include "host/inspection/ProgramLineTrace.h"
#include "hp10c/HP10C.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

class HP10CCalculator : public Calculator {
public:
    // At the fastest speed lines run in stretches of this many, until the program pauses or
    // stops or the tick's budget is spent; a clock that stands still stops them at the limit.
    static constexpr int fastestStretch = 100;
    static constexpr int fastestTickLimit = 100'000;

    // Restores the engine from the snapshot under "state." + id, or starts it fresh.
    HP10CCalculator(const CalculatorModel& model, const Platform& platform);

    void saveContinuousMemory() override;
    // X with all its digits and its exponent while the display shows it, else the display.
    std::string copiedText() const override;

    // Programs move only while the engine is on and neither a program nor the self test runs.
    bool canTransferPrograms() const override;
    // The engine's image, also while it is off or a program runs.
    std::optional<ProgramContent> peekProgram() const override;

    // The stored snapshot, nothing when there is none or it does not decode; a broken value
    // stays in the store until the next save replaces it.
    static std::optional<HP10C::State> loadState(const CalculatorModel& model,
                                                 const SettingsStore& store);

    // Publishes the engine's display, and tells memoryChanges() once for every change of the
    // engine's stored state, since every key, tick and program load passes here.
    void updateDisplay();
    // One timer period: the ticks since the last, at most a second's worth, pass for the
    // engine, its lines going at the speed factor; at the fastest speed lines then run for a
    // share of the period. When nothing is left that time changes, the timer parks until the
    // next event, with a single shot for the automatic switch-off.
    void tick();

    const HP10C& engine() const { return engine_; }

    // Told of every program line run, by a program or a single step, until it returns false;
    // none, the default, costs nothing.
    using TraceSink = std::function<bool(const ProgramLineTrace&)>;
    void setTrace(TraceSink sink);

    // Whether the timer may park while nothing can change (TickDriver::setParking).
    void setParking(bool allowed) { ticks_.setParking(allowed); }

protected:
    void activeDidChange() override;
    // Paused, time does not pass for the engine and keys wait in order; continuing plays them.
    void pausedDidChange() override;
    // The next line of a running program, else the next waiting key, down and up.
    void handleStep() override;
    // A parked timer runs again, and the ticks it was parked pass for the engine in full, so
    // its idle time and blinking stay exact. Ticks parked while paused pass unused.
    void wake() override;
    void handleKeyDown(KeyCode keyCode) override;
    void handleKeyUp() override;
    void handlePressWithON(KeyCode keyCode) override;
    // The engine enters the number as a new one; refused while it is off or busy, or paused.
    bool handleEnterNumber(const std::vector<KeyCode>& keys) override;
    std::optional<ProgramContent> handleReadProgram() override;
    // False, with nothing changed, when transfer is not possible or the engine refuses the image.
    bool handleLoadProgram(const ProgramContent& content) override;

private:
    // A key event held back while paused.
    struct WaitingKey {
        enum class Kind { down, up, withON };
        Kind kind = Kind::down;
        KeyCode code{};
    };
    // Keys pressed while paused beyond this many events are dropped, a press together with
    // its release, so no key is left down.
    static constexpr std::size_t waitingCapacity = 64;

    void parkWhenIdle();
    void switchOffDue();
    // Parked ticks pass for the engine, unless paused.
    void rest(int64_t ticks);
    // Holds the event back while paused; false when it is to be played now.
    bool wait(WaitingKey key);
    void play(const WaitingKey& key);

    SettingsStore& settings_;
    HP10C engine_;
    // The state last told of, so an unchanged state is not told again.
    HP10C::State toldState_;
    TickDriver ticks_;
    std::deque<WaitingKey> waiting_;
    // A press was dropped for want of room, so its release goes too.
    bool droppingRelease_ = false;
    TraceSink trace_;
};

} // namespace quillet
