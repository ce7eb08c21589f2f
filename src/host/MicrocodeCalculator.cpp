#include "host/MicrocodeCalculator.h"

#include "core/keys/Keyboard.h"
#include "host/FirmwarePaste.h"
#include "nut/NutStateCoding.h"
#include "nut/inspection/NutTracer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quillet {

namespace {

std::optional<Nut> processorFor(const CalculatorModel& model, const Platform& platform) {
    auto image = platform.firmware.firmware(model);
    if (!image) {
        return std::nullopt;
    }
    return Nut(std::move(*image), model.ramRegisters);
}

// The display blinks by being blank during every odd third of a second of the wall clock.
bool inBlankPhase(double seconds) {
    const double thirds = std::trunc(seconds * 3);
    return std::isfinite(thirds) && std::fmod(thirds, 2.0) != 0;
}

} // namespace

MicrocodeCalculator::MicrocodeCalculator(const CalculatorModel& model, const Platform& platform)
    : Calculator(model), settings_(platform.settings), clock_(platform.clock),
      nut_(processorFor(model, platform)), ticks_(clock_, platform.timers, [this] { tick(); }) {
    if (!nut_) {
        return;
    }
    if (restoreContinuousMemory()) {
        updateDisplay();
    } else {
        tap();
    }
}

bool MicrocodeCalculator::restoreContinuousMemory() {
    const auto stored = settings_.data(stateKey());
    if (!stored) {
        return false;
    }
    const auto snapshot = NutStateCoding::decode(*stored);
    return snapshot && nut_->restore(*snapshot);
}

void MicrocodeCalculator::handleKeyDown(KeyCode keyCode) {
    const auto scanCode = Keyboard::nutCode(keyCode);
    if (nut_ && scanCode) {
        dropTypedKeys();
        nut_->pressKey(*scanCode);
        memoryChanges().notify();
    }
}

void MicrocodeCalculator::handleKeyUp() {
    if (nut_) {
        nut_->releaseKey();
    }
}

void MicrocodeCalculator::handleQueueKeyDown(KeyCode keyCode) {
    // Codes without a scan code never reach the queue, so they cannot hold up the keys after.
    if (nut_ && Keyboard::nutCode(keyCode)) {
        keys_.press(keyCode);
        applyDueKeys();
    }
}

void MicrocodeCalculator::handleQueueKeyUp() {
    if (nut_) {
        keys_.release();
        applyDueKeys();
    }
}

bool MicrocodeCalculator::handleEnterNumber(const std::vector<KeyCode>& keys) {
    if (!nut_ || !nut_->displayEnable) {
        return false;
    }
    // The display as decoded, also in the blank phase of a blink.
    const auto typed = FirmwarePaste::keys(LCDContent{nut_->displaySegments()}, keys);
    if (!typed || !keys_.hasRoomFor(typed->size())) {
        return false;
    }
    for (const KeyCode code : *typed) {
        handleQueueKeyDown(code);
        handleQueueKeyUp();
    }
    return true;
}

void MicrocodeCalculator::handlePressWithON(KeyCode keyCode) {
    const auto scanCode = Keyboard::nutCode(keyCode);
    if (!nut_ || !scanCode) {
        return;
    }
    if (isPaused()) {
        pausedCombinations_.push_back(keyCode);
        return;
    }
    // The combination plays on the key line directly, like a mouse press.
    dropTypedKeys();
    // A running calculator is switched off first, so the combination starts from off.
    if (nut_->displayEnable) {
        tap();
    }
    nut_->pressKey(onScanCode);
    run(comboPressInstructions);
    nut_->pressKey(*scanCode);
    run(comboPressInstructions);
    nut_->releaseKey();
    run(releaseInstructions);
    updateDisplay();
    memoryChanges().notify();
}

void MicrocodeCalculator::saveContinuousMemory() {
    if (!nut_) {
        return;
    }
    if (const auto bytes = NutStateCoding::encode(nut_->state())) {
        settings_.setData(stateKey(), *bytes);
    }
}

void MicrocodeCalculator::tap() {
    if (!nut_) {
        return;
    }
    nut_->pressKey(onScanCode);
    run(tapPressInstructions);
    nut_->releaseKey();
    run(releaseInstructions);
    updateDisplay();
    memoryChanges().notify();
}

void MicrocodeCalculator::updateDisplay() {
    if (!nut_) {
        return;
    }
    LCDContent content{nut_->displaySegments()};
    // A paused display stands still, and shows what it blinks rather than the blank between.
    if (nut_->displayBlink && !isPaused() && inBlankPhase(clock_.now())) {
        content = LCDContent::blank;
    }
    if (content != display()) {
        setDisplay(content);
    }
}

int MicrocodeCalculator::tick() {
    if (isPaused()) {
        // Time paused is not owed: the ticks pass unused.
        ticks_.elapsedTicks();
        ticks_.park();
        return 0;
    }
    const bool fastest = std::isinf(speedFactor());
    // Credit above a stall's worth is dropped; the ticks all count for the part of an
    // instruction the credit keeps.
    const double cap = std::min(std::trunc(instructionRate() * TickDriver::stallSeconds),
                                double{std::numeric_limits<int>::max()});
    int count = credit().take(ticks_.elapsedTicks(), static_cast<int>(std::max(cap, 0.0)));
    // Only a processor at work changes the memory; asleep, it waits for a key.
    const bool wasAwake = nut_ && nut_->awake;
    if (nut_ && count >= 1) {
        run(count);
    }
    if (nut_ && fastest) {
        count += runForBudget();
    }
    updateDisplay();
    if (wasAwake || (nut_ && nut_->awake)) {
        memoryChanges().notify();
    }
    if (canPark()) {
        ticks_.park();
    }
    return nut_ ? count : 0;
}

bool MicrocodeCalculator::canPark() const {
    // Asleep, the processor runs nothing; only the keyboard's release debounce counts down
    // meanwhile, only typed keys can wake it, and only a blinking display changes by itself.
    return nut_ && !nut_->awake && nut_->kbState != Nut::KeyboardState::waitCyc &&
           keys_.isEmpty() && !(nut_->displayEnable && nut_->displayBlink);
}

void MicrocodeCalculator::wake() {
    if (!ticks_.isParked()) {
        return;
    }
    if (isPaused()) {
        ticks_.wake();
        return;
    }
    // The sleeping processor would have run nothing, but typed keys wait by instructions.
    keys_.advance(credit().take(ticks_.wake(), KeyQueue::maximumWait));
}

double MicrocodeCalculator::instructionRate() const {
    // At the fastest speed the credit keeps real time, for a firmware that counts instructions
    // while it sleeps; the tick's budget does the rest.
    const double factor = speedFactor();
    return model().instructionsPerSecond * (std::isinf(factor) ? 1 : factor);
}

InstructionCredit& MicrocodeCalculator::credit() {
    credit_.setRate(instructionRate());
    return credit_;
}

void MicrocodeCalculator::dropTypedKeys() {
    if (keys_.clear()) {
        nut_->releaseKey();
    }
}

int MicrocodeCalculator::runForBudget() {
    return ticks_.runFastest(fastestTickLimit, [this] {
        // Typed keys still waiting wake the processor when they fall due.
        if (!nut_->awake && keys_.isEmpty()) {
            return 0;
        }
        run(fastestStretch);
        return fastestStretch;
    });
}

void MicrocodeCalculator::pausedDidChange() {
    // Continuing starts the credit afresh at the chosen speed.
    credit_.clear();
    if (!isPaused()) {
        for (const KeyCode keyCode : std::exchange(pausedCombinations_, {})) {
            handlePressWithON(keyCode);
        }
    }
    updateDisplay();
}

void MicrocodeCalculator::handleStep() {
    if (!nut_) {
        return;
    }
    run(1);
    updateDisplay();
    memoryChanges().notify();
}

void MicrocodeCalculator::activeDidChange() {
    if (!isActive() || !nut_) {
        ticks_.stop();
        // Nothing runs while inactive: typed keys would wait for ever and a held key would
        // stay down with no release to come.
        keys_.clear();
        if (nut_ && nut_->keyDown) {
            nut_->releaseKey();
        }
        return;
    }
    if (ticks_.isRunning() || ticks_.isParked()) {
        return;
    }
    credit_.clear();
    ticks_.start();
}

void MicrocodeCalculator::run(int instructions) {
    while (instructions > 0) {
        applyDueKeys();
        const int stretch = std::min(instructions, keys_.instructionsUntilDue(!nut_->awake));
        if (trace_) {
            runTraced(stretch);
        } else {
            for (int i = 0; i < stretch; ++i) {
                nut_->executeInstruction();
            }
        }
        keys_.advance(stretch);
        instructions -= stretch;
    }
}

void MicrocodeCalculator::runTraced(int instructions) {
    for (int i = 0; i < instructions; ++i) {
        if (!trace_) {
            nut_->executeInstruction();
            continue;
        }
        const auto line = NutTracer::step(*nut_);
        if (line && !trace_(*line)) {
            trace_ = nullptr;
        }
    }
}

void MicrocodeCalculator::applyDueKeys() {
    while (const auto event = keys_.takeDue(!nut_->awake)) {
        if (event->pressed) {
            nut_->pressKey(*Keyboard::nutCode(*event->pressed));
            memoryChanges().notify();
        } else {
            nut_->releaseKey();
        }
    }
}

} // namespace quillet
