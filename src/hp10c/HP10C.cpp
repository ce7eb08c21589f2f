// The HP-10C engine's state handling: start values, snapshots, switching off and the stack push.
// The operations themselves live in HP10COperations.cpp.
#include "hp10c/HP10C.h"

#include "hp10c/HP10CMemoryImage.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace quillet {

namespace {

constexpr std::size_t maxEntryDigits = 10;
constexpr int maxEntryExponent = 99;
constexpr Op emptyLine{Op::Code::gto, 0};

// A restored entry must keep the promises the number entry relies on. Digits that are not all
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
        return emptyLine;
    }
    if (!Op::hasPayload(op.code)) {
        return Op{op.code, 0};
    }
    if (op.payload < 0 || op.payload > Op::maxPayload(op.code)) {
        return emptyLine;
    }
    return op;
}

// Enumeration values outside their cases can only come from a cast; they fall back to the
// start value.
template <typename Enum>
Enum repairedCase(Enum value, Enum last, Enum fallback) {
    const auto index = static_cast<int>(value);
    return index >= 0 && index <= static_cast<int>(last) ? value : fallback;
}

std::optional<Message> repairedMessage(const std::optional<Message>& message) {
    if (!message) {
        return std::nullopt;
    }
    const auto kind = repairedCase(message->kind, Message::Kind::prError, Message::Kind::prError);
    return kind == Message::Kind::error ? *message : Message::prError();
}

} // namespace

HP10C::HP10C(const std::optional<State>& state) {
    if (state) {
        setState(*state);
    }
}

void HP10C::setState(const State& state) {
    State repaired = state;
    if (repaired.registers.size() != registerCount) {
        repaired.registers.assign(registerCount, Num::zero);
    }
    if (repaired.program.size() == maxLines) {
        std::transform(repaired.program.begin(), repaired.program.end(), repaired.program.begin(),
                       repairedLine);
    } else {
        repaired.program.assign(maxLines, emptyLine);
    }
    repaired.lines = std::clamp(repaired.lines, minLines, maxLines);
    repaired.pc = std::clamp(repaired.pc, 0, repaired.lines);
    repaired.displayMode =
        repairedCase(repaired.displayMode, DisplayMode::eng, State{}.displayMode);
    repaired.displayDigits = std::clamp(repaired.displayDigits, 0, maxDisplayDigits);
    repaired.angleMode = repairedCase(repaired.angleMode, AngleMode::grads, State{}.angleMode);
    repaired.entry = repairedEntry(repaired.entry);
    repaired.message = repairedMessage(repaired.message);
    state_ = std::move(repaired);
    restartTransient();
}

bool HP10C::Transient::isRunning() const {
    return runState.kind != RunState::Kind::idle || selfTestRemaining.has_value();
}

// onHeld, the idle time and the clock follow the real key and time and are kept.
HP10C::Transient HP10C::Transient::restarted() const {
    Transient fresh;
    fresh.onHeld = onHeld;
    fresh.idleTicks = idleTicks;
    fresh.clockTicks = clockTicks;
    return fresh;
}

int HP10C::registersFor(int lines) {
    return registerCount - (lines - minLines) / linesPerRegister;
}

int HP10C::registersAvailable() const {
    return registersFor(state_.lines);
}

bool HP10C::isRunning() const {
    return transient_.isRunning();
}

bool HP10C::loadMemoryImage(const ProgramContent& content) {
    return hp10c::loadMemoryImage(state_, content);
}

void HP10C::switchOff() {
    state_.isOn = false;
    state_.entry.reset();
    state_.programMode = false;
    if (state_.message && state_.message->kind != Message::Kind::prError) {
        state_.message.reset();
    }
    restartTransient();
}

void HP10C::liftStack() {
    state_.t = state_.z;
    state_.z = state_.y;
    state_.y = state_.x;
}

void HP10C::push(const Num& value) {
    if (state_.stackLift) {
        liftStack();
    }
    state_.x = value;
    state_.stackLift = true;
}

// Shared by restoring and switching off.
void HP10C::restartTransient() {
    transient_ = transient_.restarted();
}

} // namespace quillet
