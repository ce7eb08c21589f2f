// The calculator as the interface sees it: a display to observe, keys to press, continuous
// memory to save and programs to transfer. The firmware and the HP-10C hosts derive from it.
#pragma once

#include "core/calculator/ChangeNotifier.h"
#include "core/lcd/DisplayNumber.h"
#include "core/lcd/LCDContent.h"
#include "core/memory/ProgramContent.h"
#include "core/model/CalculatorModel.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillet {

class Calculator {
public:
    explicit Calculator(CalculatorModel model) : model_(std::move(model)) {}
    virtual ~Calculator() = default;
    Calculator(const Calculator&) = delete;
    Calculator& operator=(const Calculator&) = delete;

    const CalculatorModel& model() const { return model_; }

    // The key in the settings store under which a model's continuous memory is kept.
    static std::string stateKeyFor(const CalculatorModel& model) { return "state." + model.id; }
    std::string stateKey() const { return stateKeyFor(model_); }

    const LCDContent& display() const { return display_; }
    // Observers are told after every assignment of the display.
    ChangeNotifier& changes() { return changes_; }
    // Told when the continuous memory may have changed, whether the display shows it or not
    // (a store to a register, a program loaded, firmware at work).
    ChangeNotifier& memoryChanges() { return memoryChanges_; }

    virtual bool isAvailable() const { return true; }

    // What Copy puts on the clipboard: the shown number as other programs read it, or the shown
    // text (DisplayNumber); empty for a blank display. A calculator that sees more than its
    // display may give the number in full.
    virtual std::string copiedText() const { return DisplayNumber::of(display_); }

    bool isActive() const { return isActive_; }
    // Every assignment, also of the same value, lets the calculator start or stop its work.
    void setActive(bool active) {
        isActive_ = active;
        activeDidChange();
    }

    // How fast the calculator's time-driven work runs against real time: 1 is the real
    // calculator, infinity as much as a share of each tick allows (see Speed.h). A factor that
    // is not above 0 counts as 1.
    double speedFactor() const { return speedFactor_; }
    void setSpeedFactor(double factor) { speedFactor_ = factor > 0 ? factor : 1; }

    // The events a host takes. Each first wakes a host that rests while nothing changes, so
    // that the time it rested passes before the event, then hands the event to the host.
    void keyDown(KeyCode keyCode) {
        wake();
        handleKeyDown(keyCode);
    }
    // The calculators model one key at a time, so the key that comes up needs no name.
    void keyUp() {
        wake();
        handleKeyUp();
    }
    // Keys typed on the computer keyboard or pasted: a calculator whose firmware scans its
    // keyboard may hold them back until the firmware has seen the one before.
    void queueKeyDown(KeyCode keyCode) {
        wake();
        handleQueueKeyDown(keyCode);
    }
    void queueKeyUp() {
        wake();
        handleQueueKeyUp();
    }
    // A pasted number, as the keys that type it: entered as a new number where the calculator
    // can tell what it shows. False, with nothing typed, when it cannot take the number now.
    bool enterNumber(const std::vector<KeyCode>& keys) {
        wake();
        return handleEnterNumber(keys);
    }
    void pressWithON(KeyCode keyCode) {
        wake();
        handlePressWithON(keyCode);
    }
    std::optional<ProgramContent> readProgram() {
        wake();
        return handleReadProgram();
    }
    bool loadProgram(const ProgramContent& content) {
        wake();
        return handleLoadProgram(content);
    }

    // The inspector's pause: the time-driven work stops between two instructions (firmware)
    // or program lines (HP-10C) and the display keeps its picture; keys go in as usual and
    // wait until the calculator runs again. step() runs one instruction or program line while
    // paused and does nothing otherwise.
    bool isPaused() const { return paused_; }
    void setPaused(bool paused) {
        wake();
        paused_ = paused;
        pausedDidChange();
    }
    void step() {
        if (paused_) {
            wake();
            handleStep();
        }
    }

    // The program as the memory holds it at this moment, for watching: unlike readProgram()
    // nothing runs first, so a running program or a paused processor is left exactly as it is.
    // Nothing where the calculator keeps no program.
    virtual std::optional<ProgramContent> peekProgram() const { return std::nullopt; }

    virtual void saveContinuousMemory() {}
    virtual bool canTransferPrograms() const { return false; }

protected:
    void setDisplay(const LCDContent& content) {
        display_ = content;
        changes_.notify();
    }

    virtual void activeDidChange() {}
    virtual void pausedDidChange() {}
    virtual void handleStep() {}

    // Before every event; nothing for a host that never rests.
    virtual void wake() {}
    virtual void handleKeyDown(KeyCode /*keyCode*/) {}
    virtual void handleKeyUp() {}
    // The default takes typed keys at once, in order.
    virtual void handleQueueKeyDown(KeyCode keyCode) { handleKeyDown(keyCode); }
    virtual void handleQueueKeyUp() { handleKeyUp(); }
    // The default types the keys through the queue.
    virtual bool handleEnterNumber(const std::vector<KeyCode>& keys) {
        for (const KeyCode code : keys) {
            handleQueueKeyDown(code);
            handleQueueKeyUp();
        }
        return true;
    }
    virtual void handlePressWithON(KeyCode /*keyCode*/) {}
    virtual std::optional<ProgramContent> handleReadProgram() { return std::nullopt; }
    virtual bool handleLoadProgram(const ProgramContent& /*content*/) { return false; }

private:
    CalculatorModel model_;
    LCDContent display_ = LCDContent::blank;
    bool isActive_ = false;
    bool paused_ = false;
    double speedFactor_ = 1;
    ChangeNotifier changes_;
    ChangeNotifier memoryChanges_;
};

} // namespace quillet
