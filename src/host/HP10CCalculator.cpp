/*
 * Runs the engine on keys and on time, and publishes the outcome through updateDisplay(), which
 * tells only what differs from before. Key events are queued by wait() while paused and otherwise
 * go straight to play(); the end of a pause plays the whole queue in order, a step at most one key
 * of it. tick() hands elapsed time to the engine until parkWhenIdle() finds nothing left to time,
 * and rest() later makes up the parked ticks. The constructor reads the stored state and
 * saveContinuousMemory() writes it back.
 */
#include "host/HP10CCalculator.h"

#include "hp10c/HP10CCodes.h"
#include "hp10c/HP10CMemoryImage.h"
#include "hp10c/HP10CStateCoding.h"

#include <cmath>
#include <string_view>
#include <utility>

namespace quillet {

// toldState_ copies the state of engine_, so engine_ has to stay declared before it. Starting from
// that copy, the restored state is not itself told as a memory change.
HP10CCalculator::HP10CCalculator(const CalculatorModel& model, const Platform& platform)
    : Calculator(model), settings_(platform.settings), engine_(loadState(model, platform.settings)),
      toldState_(engine_.state()),
      ticks_(
          platform.clock, platform.timers, [this] { tick(); }, TickDriver::stallTicks) {
    updateDisplay();
}

std::optional<HP10C::State> HP10CCalculator::loadState(const CalculatorModel& model,
                                                       const SettingsStore& store) {
    const auto stored = store.data(stateKeyFor(model));
    if (!stored) {
        return std::nullopt;
    }
    // The view only borrows the bytes held by stored, which lives until decode() has returned.
    const std::string_view json(reinterpret_cast<const char*>(stored->data()), stored->size());
    return HP10CStateCoding::decode(json);
}

void HP10CCalculator::setTrace(TraceSink sink) {
    trace_ = std::move(sink);
    if (!trace_) {
        engine_.setLineHook({});
        return;
    }
    // The hook stays while the engine runs it; a sink that is done is dropped here.
    engine_.setLineHook([this](const HP10C::LineRun& run) {
        if (trace_ && !trace_({run.line, ProgramStep{hp10c::keycodes(run.op)}, run.x.text()})) {
            trace_ = nullptr;
        }
    });
}

void HP10CCalculator::handleKeyDown(KeyCode keyCode) {
    if (!wait({WaitingKey::Kind::down, keyCode})) {
        play({WaitingKey::Kind::down, keyCode});
    }
}

void HP10CCalculator::handleKeyUp() {
    if (!wait({WaitingKey::Kind::up, {}})) {
        play({WaitingKey::Kind::up, {}});
    }
}

void HP10CCalculator::handlePressWithON(KeyCode keyCode) {
    if (!wait({WaitingKey::Kind::withON, keyCode})) {
        play({WaitingKey::Kind::withON, keyCode});
    }
}

bool HP10CCalculator::wait(WaitingKey key) {
    if (!isPaused()) {
        return false;
    }
    // The exchange clears the flag as it reads it, so one dropped press swallows one release and
    // the next release is queued as usual.
    if (key.kind == WaitingKey::Kind::up && std::exchange(droppingRelease_, false)) {
        return true;
    }
    // A press keeps room for its release.
    const std::size_t needed = key.kind == WaitingKey::Kind::down ? 2 : 1;
    // With 62 events waiting a press is taken as the 63rd and its release still fits as the 64th;
    // with 63 waiting the press is dropped.
    if (waiting_.size() + needed > waitingCapacity) {
        droppingRelease_ = key.kind == WaitingKey::Kind::down;
        return true;
    }
    waiting_.push_back(key);
    return true;
}

void HP10CCalculator::play(const WaitingKey& key) {
    switch (key.kind) {
    case WaitingKey::Kind::down:
        engine_.keyDown(key.code);
        break;
    case WaitingKey::Kind::up:
        engine_.keyUp();
        break;
    case WaitingKey::Kind::withON:
        engine_.pressWithON(key.code);
        break;
    }
    // Published after each event, so playing a queue passes through the displays between its keys.
    updateDisplay();
}

void HP10CCalculator::pausedDidChange() {
    if (isPaused()) {
        return;
    }
    while (!waiting_.empty()) {
        const WaitingKey key = waiting_.front();
        waiting_.pop_front();
        play(key);
    }
}

void HP10CCalculator::handleStep() {
    // A line of a running program comes first; the waiting keys stay untouched until the engine
    // has none to run.
    if (engine_.stepLine()) {
        updateDisplay();
        return;
    }
    // One key: its press and the release that follows it.
    for (bool pressed = false; !waiting_.empty();) {
        const WaitingKey key = waiting_.front();
        // Another press or a press with ON is left for the next step: with down, down, up waiting,
        // this step plays only the first down.
        if (pressed && key.kind != WaitingKey::Kind::up) {
            break;
        }
        waiting_.pop_front();
        play(key);
        if (key.kind != WaitingKey::Kind::down) {
            break;
        }
        pressed = true;
    }
}

bool HP10CCalculator::handleEnterNumber(const std::vector<KeyCode>& keys) {
    if (isPaused() || !engine_.enterNumber(keys)) {
        return false;
    }
    updateDisplay();
    return true;
}

std::string HP10CCalculator::copiedText() const {
    if (const auto x = engine_.shownX()) {
        return x->text();
    }
    return Calculator::copiedText();
}

void HP10CCalculator::saveContinuousMemory() {
    const std::string json = HP10CStateCoding::encode(engine_.state());
    settings_.setData(stateKey(), SettingsStore::Bytes(json.begin(), json.end()));
}

bool HP10CCalculator::canTransferPrograms() const {
    return engine_.state().isOn && !engine_.isRunning();
}

std::optional<ProgramContent> HP10CCalculator::handleReadProgram() {
    if (!canTransferPrograms()) {
        return std::nullopt;
    }
    return peekProgram();
}

std::optional<ProgramContent> HP10CCalculator::peekProgram() const {
    return hp10c::memoryImage(engine_.state());
}

bool HP10CCalculator::handleLoadProgram(const ProgramContent& content) {
    if (!canTransferPrograms() || !engine_.loadMemoryImage(content)) {
        return false;
    }
    updateDisplay();
    return true;
}

void HP10CCalculator::updateDisplay() {
    const LCDContent content = engine_.segments();
    if (content != display()) {
        setDisplay(content);
    }
    if (engine_.state() != toldState_) {
        // Stored before the notification, so an observer that leads back here finds no difference
        // and is not told twice.
        toldState_ = engine_.state();
        memoryChanges().notify();
    }
}

void HP10CCalculator::tick() {
    if (isPaused()) {
        // Time paused passes unused, and nothing is due until the calculator runs again.
        ticks_.elapsedTicks();
        ticks_.park();
        return;
    }
    const auto ticks = static_cast<int>(ticks_.elapsedTicks());
    if (std::isinf(speedFactor())) {
        // Pauses, the self test and the blinking keep real time; lines run for the budget.
        engine_.advance(ticks);
        // A full stretch of 100 lines asks for another; a shorter one, say 40 lines before the
        // program pauses or stops, returns 0 because no more lines are ready.
        ticks_.runFastest(fastestTickLimit, [this] {
            return engine_.runLines(fastestStretch) == fastestStretch ? fastestStretch : 0;
        });
    } else {
        engine_.advance(ticks, speedFactor());
    }
    updateDisplay();
    parkWhenIdle();
}

void HP10CCalculator::wake() {
    rest(ticks_.wake());
}

void HP10CCalculator::rest(int64_t ticks) {
    if (!isPaused()) {
        engine_.rest(ticks);
    }
}

void HP10CCalculator::parkWhenIdle() {
    // Asked again after every tick, since a key, a running program or a switch-off can change the
    // answer. With no switch-off ahead, the park has no event of its own to end it.
    if (!engine_.needsTime()) {
        ticks_.park(engine_.ticksUntilSwitchOff().value_or(TickDriver::never),
                    [this] { switchOffDue(); });
    }
}

void HP10CCalculator::switchOffDue() {
    // The parked ticks have to reach the engine before the display is read, or the switch-off they
    // bring would not show.
    engine_.rest(ticks_.parkedTicks());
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
        // Goes through rest() rather than straight to the engine, so that time parked while paused
        // is left out here too.
        rest(ticks_.parkedTicks());
        updateDisplay();
    }
    ticks_.stop();
}

} // namespace quillet
