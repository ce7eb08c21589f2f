// The HP-10C engine's state handling: start values, snapshots, switching off and the stack push.
// The operations themselves live in HP10COperations.cpp.
#include "hp10c/HP10C.h"

#include <algorithm>
#include <cstddef>

namespace quillet {

namespace {

constexpr std::size_t maxEntryDigits = 10;
constexpr int maxEntryExponent = 99;

// A restored entry must keep the promises the keyboard code relies on. Digits that are not all
// decimal, or more than ten of them, mean the entry is corrupt: it is dropped (X still holds the
// stored value). A point outside 0...digit count and an exponent outside 0...99 are clamped.
std::optional<Entry> repairedEntry(const std::optional<Entry>& entry) {
    if (!entry) {
        return std::nullopt;
    }
    const auto& digits = entry->digits;
    if (digits.size() > maxEntryDigits ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    Entry repaired = *entry;
    if (repaired.point) {
        repaired.point = std::clamp(*repaired.point, 0, static_cast<int>(digits.size()));
    }
    if (repaired.exponent) {
        repaired.exponent = std::clamp(*repaired.exponent, 0, maxEntryExponent);
    }
    return repaired;
}

// A program line whose case is unknown or whose payload is out of its range (sto(57) would index
// past the registers, gto(200) past the program) becomes the empty filler gto(0). Cases without
// a payload get payload 0, so that equal lines compare equal.
Op repairedLine(const Op& op) {
    const auto index = static_cast<int>(op.code);
    if (index < 0 || index >= Op::codeCount) {
        return Op{Op::Code::gto, 0};
    }
    if (!Op::hasPayload(op.code)) {
        return Op{op.code, 0};
    }
    if (op.payload < 0 || op.payload > Op::maxPayload(op.code)) {
        return Op{Op::Code::gto, 0};
    }
    return op;
}

} // namespace

HP10C::HP10C(const std::optional<State>& state) {
    program.fill(Op{Op::Code::gto, 0});
    if (state) {
        setState(*state);
    }
}

HP10C::State HP10C::state() const {
    State result;
    result.x = x;
    result.y = y;
    result.z = z;
    result.t = t;
    result.lastX = lastX;
    result.registers.assign(registers.begin(), registers.end());
    result.program.assign(program.begin(), program.end());
    result.lines = lines;
    result.pc = pc;
    result.displayMode = displayMode;
    result.displayDigits = displayDigits;
    result.angleMode = angleMode;
    result.decimalComma = decimalComma;
    result.stackLift = stackLift;
    result.entry = entry;
    result.programMode = programMode;
    result.isOn = isOn;
    result.message = message;
    return result;
}

void HP10C::setState(const State& state) {
    x = state.x;
    y = state.y;
    z = state.z;
    t = state.t;
    lastX = state.lastX;

    if (state.registers.size() == registers.size()) {
        std::copy(state.registers.begin(), state.registers.end(), registers.begin());
    } else {
        registers.fill(Num::zero);
    }
    if (state.program.size() == program.size()) {
        std::transform(state.program.begin(), state.program.end(), program.begin(), repairedLine);
    } else {
        program.fill(Op{Op::Code::gto, 0});
    }

    lines = std::clamp(state.lines, minLines, maxLines);
    pc = std::clamp(state.pc, 0, lines);
    displayMode = state.displayMode;
    displayDigits = std::clamp(state.displayDigits, 0, 9);
    angleMode = state.angleMode;
    decimalComma = state.decimalComma;
    stackLift = state.stackLift;
    entry = repairedEntry(state.entry);
    programMode = state.programMode;
    isOn = state.isOn;
    message = state.message;
    resetTransient();
}

int HP10C::registersAvailable() const {
    return registerCount - (lines - minLines) / linesPerRegister;
}

bool HP10C::isRunning() const {
    return runState.kind != RunState::Kind::idle || selfTestRemaining.has_value();
}

void HP10C::switchOff() {
    isOn = false;
    entry.reset();
    programMode = false;
    if (message && message->kind != Message::Kind::prError) {
        message.reset();
    }
    resetTransient();
}

void HP10C::liftStack() {
    t = z;
    z = y;
    y = x;
}

void HP10C::push(const Num& value) {
    if (stackLift) {
        liftStack();
    }
    x = value;
    stackLift = true;
}

// Prefix, hold, running, stepping and self test start afresh; shared by restoring and switching
// off. onHeld, idleTime and clock follow the real key and time and are kept.
void HP10C::resetTransient() {
    prefix.reset();
    hold.reset();
    runState = RunState::idle();
    runCredit = 0;
    pendingSST = false;
    repeatDirection = 0;
    repeatTimer = 0;
    selfTestRemaining.reset();
    selfTestDone = false;
}

} // namespace quillet
