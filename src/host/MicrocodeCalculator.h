// The calculator of the four firmware models: runs the model's ROM image on a Nut processor in
// real time while it is the active calculator, publishes the decoded display, forwards keys,
// performs the ON-key combinations and keeps the processor's memory in the settings store.
#pragma once

#include "core/calculator/Calculator.h"
#include "core/lcd/ModeBit.h"
#include "core/model/Speed.h"
#include "core/platform/Platform.h"
#include "host/InstructionCredit.h"
#include "host/KeyQueue.h"
#include "host/TickDriver.h"
#include "nut/Nut.h"
#include "nut/inspection/NutTraceLine.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillet {

class MicrocodeCalculator : public Calculator {
public:
    static constexpr int onScanCode = 0x18;
    // Instructions run while the firmware takes the ON key and the second key of a combination.
    static constexpr int tapPressInstructions = 200;
    static constexpr int comboPressInstructions = 300;
    static constexpr int releaseInstructions = 3000;
    // Instructions a firmware that stays awake gets to come to rest before a program transfer.
    static constexpr int settleLimit = 200000;
    // At the fastest speed the processor runs in stretches of this many instructions, until
    // it sleeps or the tick's budget is spent; a clock that stands still stops it at the limit.
    static constexpr int fastestStretch = 1000;
    static constexpr int fastestTickLimit = 2'000'000;

    // Takes the model's ROM from the platform's firmware source and restores the continuous
    // memory stored under "state." + id; without a usable snapshot the calculator is switched
    // on with one ON tap. A model whose ROM is missing stays unavailable.
    MicrocodeCalculator(const CalculatorModel& model, const Platform& platform);

    bool isAvailable() const override { return nut_.has_value(); }
    void saveContinuousMemory() override;
    // Programs move only while the display is on and steady (MicrocodeCalculatorTransfer.cpp).
    bool canTransferPrograms() const override;
    // The image's digits as the RAM holds them now, the firmware at rest or not.
    std::optional<ProgramContent> peekProgram() const override;

    // One press and release of ON, with the instructions the firmware needs to take each.
    void tap();
    // Publishes the decoded display, blanked every other third of a second while it blinks.
    void updateDisplay();
    // One timer period: turns the time since the last tick into instructions at the speed
    // factor and runs them, at most one second's worth; at the fastest speed it then runs on
    // for a share of the period while the processor is awake. Returns how many instructions
    // ran. A tick with the processor awake tells memoryChanges(), as do keys going down, the
    // ON taps and program transfers. A tick after which nothing can change parks the timer
    // until the next event. Paused, a tick runs nothing and parks.
    int tick();

    // The key in the settings store under which this calculator's memory is kept.
    // The processor, for the program transfer and for inspection; nothing when unavailable.
    const Nut* nut() const { return nut_ ? &*nut_ : nullptr; }
    double pendingInstructions() const { return credit_.pending(); }
    const KeyQueue& keyQueue() const { return keys_; }

    // Whether the timer may park while nothing can change (TickDriver::setParking).
    void setParking(bool allowed) { ticks_.setParking(allowed); }

    // Told of every instruction the processor runs until it returns false. Only while one is
    // set do the instructions go one by one through the tracer; without one the processor runs
    // as it always does.
    using TraceSink = std::function<bool(const NutTraceLine&)>;
    void setTrace(TraceSink sink) { trace_ = std::move(sink); }

protected:
    void activeDidChange() override;
    // Paused, ticks run nothing and the timer parks; a blinking display shows its picture
    // steadily. Typed keys queue as usual and a mouse press reaches the key line.
    void pausedDidChange() override;
    // One instruction, after the typed key events due at it, then the display.
    void handleStep() override;
    // A parked timer runs again. The whole ticks it missed pass as they would have with it
    // running: the processor sleeps through them, but the credit and the typed keys' wait go on.
    // Ticks parked while paused pass unused.
    void wake() override;
    void handleKeyDown(KeyCode keyCode) override;
    void handleKeyUp() override;
    // Typed keys go through the key queue, which lets the firmware take each one in turn.
    void handleQueueKeyDown(KeyCode keyCode) override;
    void handleQueueKeyUp() override;
    // Types the number through the key queue as the display allows (FirmwarePaste), all of it
    // or, when the display is off, refuses it or the queue has no room for it all, nothing.
    bool handleEnterNumber(const std::vector<KeyCode>& keys) override;
    void handlePressWithON(KeyCode keyCode) override;
    // Lets the firmware come to rest, then reads the image's digits under their masks; a
    // paused processor runs nothing and is read as it stands.
    std::optional<ProgramContent> handleReadProgram() override;
    // Lets the firmware come to rest, writes the image's digits under their masks and brings
    // the model's memory mode in line with them. False only when transfer is not possible.
    bool handleLoadProgram(const ProgramContent& content) override;

private:
    // Runs the instructions in stretches that end where a typed key event falls due.
    void run(int instructions);
    void runTraced(int instructions);
    // Applies the typed key events due at this instruction.
    void applyDueKeys();
    // Whether nothing can change until the next event: the timer then parks.
    bool canPark() const;
    // Instructions a second at the current speed, and the credit at that rate.
    double instructionRate() const;
    InstructionCredit& credit();
    // A mouse press or an ON combination takes the key line now: typed keys still waiting
    // would land in the middle of what it plays, so they are dropped, and a typed key the
    // processor holds comes up first.
    void dropTypedKeys();
    // Runs stretches while the processor is awake or typed keys wait, for the fastest speed's
    // share of the tick; returns how many instructions ran.
    int runForBudget();
    // Runs until the processor sleeps, at most settleLimit instructions; nothing while paused.
    void settle();
    void applyModeBit(const ModeBit& bit);
    bool restoreContinuousMemory();

    SettingsStore& settings_;
    const Clock& clock_;
    std::optional<Nut> nut_;
    TickDriver ticks_;
    InstructionCredit credit_;
    KeyQueue keys_;
    // ON combinations asked for while paused, played in order on continue: each runs thousands
    // of instructions at once.
    std::vector<KeyCode> pausedCombinations_;
    TraceSink trace_;
};

} // namespace quillet
