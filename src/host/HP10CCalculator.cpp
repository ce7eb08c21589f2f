#include "host/HP10CCalculator.h"

#include "hp10c/HP10CMemoryImage.h"
#include "hp10c/HP10CStateCoding.h"

#include <cmath>
#include <string_view>

namespace quillet {

HP10CCalculator::HP10CCalculator(const CalculatorModel& model, const Platform& platform)
    : Calculator(model), settings_(platform.settings), core_(loadState(model, platform.settings)),
      toldState_(core_.state()),
      ticks_(
          platform.clock, platform.timers, [this] { tick(); }, maxTicks) {
    updateDisplay();
}

std::optional<HP10C::State> HP10CCalculator::loadState(const CalculatorModel& model,
                                                       const SettingsStore& store) {
    const auto stored = store.data(stateKeyFor(model));
    if (!stored) {
        return std::nullopt;
    }
    const std::string_view json(reinterpret_cast<const char*>(stored->data()), stored->size());
    return HP10CStateCoding::decode(json);
}

void HP10CCalculator::keyDown(KeyCode keyCode) {
    wake();
    core_.keyDown(keyCode);
    updateDisplay();
}

void HP10CCalculator::keyUp() {
    wake();
    core_.keyUp();
    updateDisplay();
}

void HP10CCalculator::pressWithON(KeyCode keyCode) {
    wake();
    core_.pressWithON(keyCode);
    updateDisplay();
}

bool HP10CCalculator::enterNumber(const std::vector<KeyCode>& keys) {
    wake();
    if (!core_.enterNumber(keys)) {
        return false;
    }
    updateDisplay();
    return true;
}

std::string HP10CCalculator::copiedText() const {
    if (const auto x = core_.shownX()) {
        return x->text();
    }
    return Calculator::copiedText();
}

void HP10CCalculator::saveContinuousMemory() {
    const std::string json = HP10CStateCoding::encode(core_.state());
    settings_.setData(stateKey(), SettingsStore::Bytes(json.begin(), json.end()));
}

bool HP10CCalculator::canTransferPrograms() const {
    return core_.state().isOn && !core_.isRunning();
}

std::optional<ProgramContent> HP10CCalculator::readProgram() {
    if (!canTransferPrograms()) {
        return std::nullopt;
    }
    return hp10c::memoryImage(core_.state());
}

bool HP10CCalculator::loadProgram(const ProgramContent& content) {
    wake();
    if (!canTransferPrograms() || !core_.loadMemoryImage(content)) {
        return false;
    }
    updateDisplay();
    return true;
}

void HP10CCalculator::updateDisplay() {
    const LCDContent content = core_.segments();
    if (content != display()) {
        setDisplay(content);
    }
    if (core_.state() != toldState_) {
        toldState_ = core_.state();
        memoryChanges().notify();
    }
}

void HP10CCalculator::tick() {
    const auto ticks = static_cast<int>(ticks_.elapsedTicks());
    if (std::isinf(speedFactor())) {
        // Pauses, the self test and the blinking keep real time; lines run for the budget.
        core_.advance(ticks);
        int ran = 0;
        while (ran < fastestTickLimit && ticks_.isWithin(fastestTickShare) &&
               core_.runLines(fastestStretch) == fastestStretch) {
            ran += fastestStretch;
        }
    } else {
        core_.advance(ticks, speedFactor());
    }
    updateDisplay();
    parkWhenIdle();
}

void HP10CCalculator::wake() {
    core_.rest(ticks_.wake());
}

void HP10CCalculator::parkWhenIdle() {
    if (!core_.needsTime()) {
        ticks_.park(core_.ticksUntilSwitchOff().value_or(TickDriver::never),
                    [this] { switchOffDue(); });
    }
}

void HP10CCalculator::switchOffDue() {
    core_.rest(ticks_.parkedTicks());
    updateDisplay();
    // Still on when the timer came a little early: it waits for the rest.
    parkWhenIdle();
}

void HP10CCalculator::activeDidChange() {
    if (isActive()) {
        ticks_.start();
        return;
    }
    // The time parked while shown counts, up to the moment another model is chosen.
    if (ticks_.isParked()) {
        core_.rest(ticks_.parkedTicks());
        updateDisplay();
    }
    ticks_.stop();
}

} // namespace quillet
