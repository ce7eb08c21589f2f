// The HP-10C's keyboard: the power key and its combinations, the f shift and the prefixes that
// wait for a completion, and the keys that act on the program pointer.
#include "core/keys/KeyCode.h"
#include "core/keys/Keyboard.h"
#include "hp10c/HP10C.h"
#include "hp10c/OverflowWatch.h"

#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace quillet {

namespace {

using Code = Op::Code;

// What a key does once no prefix is pending any more.
struct KeyAction {
    // The kind decides which one member pressKey reads: op for operation, prefix for prefix, and
    // neither for the rest, which name a method or a held display.
    enum class Kind {
        operation,
        prefix,
        singleStep,
        backStep,
        programMode,
        clearProgram,
        showMantissa,
        showMemory,
    };

    Kind kind = Kind::operation;
    Op op;                                 // of Kind::operation
    Prefix::Kind prefix = Prefix::Kind::f; // of Kind::prefix
};

// The three builders fill in every member and are constexpr, so the key tables below are built at
// compile time. Members the kind does not use get neutral values.
constexpr KeyAction operation(Code code, int payload = 0) {
    return {KeyAction::Kind::operation, Op{code, payload}, Prefix::Kind::f};
}

constexpr KeyAction prefixKey(Prefix::Kind prefix) {
    return {KeyAction::Kind::prefix, Op{}, prefix};
}

constexpr KeyAction special(KeyAction::Kind kind) {
    return {kind, Op{}, Prefix::Kind::f};
}

// The keys without a prefix, the digit keys aside.
constexpr std::array<std::pair<KeyCode, KeyAction>, 28> plainKeys{{
    {KeyCode{10}, operation(Code::divide)},
    {KeyCode{11}, operation(Code::sqrt)},
    {KeyCode{12}, operation(Code::exp)},
    {KeyCode{13}, operation(Code::tenX)},
    {KeyCode{14}, operation(Code::power)},
    {KeyCode{15}, operation(Code::reciprocal)},
    {KeyCode{16}, operation(Code::chs)},
    {KeyCode{20}, operation(Code::multiply)},
    {KeyCode{21}, operation(Code::percent)},
    {KeyCode{22}, prefixKey(Prefix::Kind::gto)},
    {KeyCode{23}, operation(Code::sin)},
    {KeyCode{24}, operation(Code::cos)},
    {KeyCode{25}, operation(Code::tan)},
    {KeyCode{26}, operation(Code::eex)},
    {KeyCode{30}, operation(Code::subtract)},
    {KeyCode{31}, operation(Code::runStop)},
    {KeyCode{32}, special(KeyAction::Kind::singleStep)},
    {KeyCode{33}, operation(Code::rollDown)},
    {KeyCode{34}, operation(Code::swap)},
    {KeyCode{35}, operation(Code::clx)},
    {KeyCode{36}, operation(Code::enter)},
    {KeyCode{40}, operation(Code::add)},
    {KeyCode{42}, prefixKey(Prefix::Kind::f)},
    {KeyCode{43}, special(KeyAction::Kind::programMode)},
    {KeyCode{44}, prefixKey(Prefix::Kind::sto)},
    {KeyCode{45}, prefixKey(Prefix::Kind::rcl)},
    {KeyCode{48}, operation(Code::point)},
    {KeyCode{49}, operation(Code::sigmaPlus)},
}};

// The keys after f; any key not listed acts as if f had not been pressed.
constexpr std::array<std::pair<KeyCode, KeyAction>, 38> shiftedKeys{{
    {KeyCode{10}, operation(Code::xLessEqualY)},
    {KeyCode{11}, operation(Code::square)},
    {KeyCode{12}, operation(Code::ln)},
    {KeyCode{13}, operation(Code::log)},
    {KeyCode{14}, operation(Code::toHMS)},
    {KeyCode{15}, operation(Code::toH)},
    {KeyCode{16}, operation(Code::pi)},
    {KeyCode{17}, prefixKey(Prefix::Kind::fix)},
    {KeyCode{18}, prefixKey(Prefix::Kind::sci)},
    {KeyCode{19}, prefixKey(Prefix::Kind::eng)},
    {KeyCode{20}, operation(Code::xEqualZero)},
    {KeyCode{21}, operation(Code::toRect)},
    {KeyCode{22}, operation(Code::toPolar)},
    {KeyCode{23}, operation(Code::asin)},
    {KeyCode{24}, operation(Code::acos)},
    {KeyCode{25}, operation(Code::atan)},
    {KeyCode{26}, operation(Code::factorial)},
    {KeyCode{27}, operation(Code::degrees)},
    {KeyCode{28}, operation(Code::radians)},
    {KeyCode{29}, operation(Code::grads)},
    {KeyCode{30}, operation(Code::toRad)},
    {KeyCode{31}, operation(Code::pause)},
    {KeyCode{32}, special(KeyAction::Kind::backStep)},
    {KeyCode{33}, special(KeyAction::Kind::clearProgram)},
    {KeyCode{34}, operation(Code::clearReg)},
    {KeyCode{35}, special(KeyAction::Kind::showMantissa)},
    {KeyCode{36}, operation(Code::lastX)},
    {KeyCode{37}, operation(Code::xHat)},
    {KeyCode{38}, operation(Code::yHat)},
    {KeyCode{39}, operation(Code::linReg)},
    {KeyCode{40}, operation(Code::toDeg)},
    {KeyCode{42}, prefixKey(Prefix::Kind::f)},
    {KeyCode{43}, special(KeyAction::Kind::showMemory)},
    {KeyCode{44}, operation(Code::integer)},
    {KeyCode{45}, operation(Code::fraction)},
    {KeyCode{47}, operation(Code::mean)},
    {KeyCode{48}, operation(Code::stdDev)},
    {KeyCode{49}, operation(Code::sigmaMinus)},
}};

// STO followed by one of these keys waits for the register of that arithmetic.
constexpr std::array<std::pair<KeyCode, Code>, 4> storeArithmeticKeys{{
    {KeyCode::plus, Code::stoAdd},
    {KeyCode::minus, Code::stoSubtract},
    {KeyCode::times, Code::stoMultiply},
    {KeyCode::divide, Code::stoDivide},
}};

// The digit-count prefixes and the operation their digit completes.
constexpr std::array<std::pair<Prefix::Kind, Code>, 3> formatPrefixes{{
    {Prefix::Kind::fix, Code::fix},
    {Prefix::Kind::sci, Code::sci},
    {Prefix::Kind::eng, Code::eng},
}};

// A linear search in which the first match wins. It returns a copy, or nothing for an absent key,
// which callers use to fall back or to drop a prefix.
template <typename Key, typename Value, std::size_t size>
std::optional<Value> lookUp(const std::array<std::pair<Key, Value>, size>& table, Key key) {
    for (const auto& [candidate, value] : table) {
        if (candidate == key) {
            return value;
        }
    }
    return std::nullopt;
}

// Digits are tried first because plainKeys leaves them out; a digit key becomes a digit op with
// its value as payload. A code that is neither gives nothing, and pressKey then does nothing.
std::optional<KeyAction> plainAction(KeyCode code) {
    if (const auto digit = Keyboard::digitValue(code)) {
        return operation(Code::digit, *digit);
    }
    return lookUp(plainKeys, code);
}

} // namespace

// The order of the checks is the priority of the states. Each state that applies consumes the key
// and returns, so a key that stops a program or clears a message does not also act. Only a key
// that passes them all reaches a pending prefix or pressKey.
void HP10C::keyDown(KeyCode code) {
    // Every key counts as activity, even one that is ignored below, so the wait for the automatic
    // switch-off starts again.
    transient_.idleTicks = 0;
    if (code == KeyCode::on) {
        transient_.onHeld = true;
        if (state_.isOn) {
            switchOff();
        } else {
            state_.isOn = true;
        }
        return;
    }
    // This comes before the test for power and self test, so combinations with ON work while the
    // calculator is off or testing itself. onHeld stays set until keyUp.
    if (transient_.onHeld) {
        pressWithON(code);
        return;
    }
    if (!state_.isOn || transient_.selfTestRemaining) {
        return;
    }
    if (transient_.selfTestDone) {
        transient_.selfTestDone = false;
        return;
    }
    // Any key stops a running or pausing program, R/S included; without the return, R/S would go
    // on to start the program again.
    if (transient_.runState.kind != RunState::Kind::idle) {
        transient_.runState = RunState::idle();
        return;
    }
    if (state_.message) {
        state_.message.reset();
        transient_.prefix.reset();
        return;
    }
    if (transient_.prefix) {
        // The prefix is copied and cleared before it is completed, because completePrefix may set
        // the next one: GTO 2 leaves gtoLine pending, and clearing afterwards would lose it.
        const Prefix pending = *transient_.prefix;
        transient_.prefix.reset();
        completePrefix(pending, code);
        return;
    }
    pressKey(code, false);
}

void HP10C::keyUp() {
    transient_.onHeld = false;
    transient_.repeatDirection = 0;
    transient_.hold.reset();
    // singleStep only shows the line and sets this flag; the line runs here, on release, after the
    // hold that displayed it has ended.
    if (transient_.pendingSST) {
        transient_.pendingSST = false;
        executeLine(true);
    }
}

void HP10C::pressWithON(KeyCode code) {
    // The power cycle comes first because switching off resets the transient part, which would end
    // a self test started before it. The calculator ends up on, whatever the code.
    switchOff();
    state_.isOn = true;
    transient_.idleTicks = 0;
    switch (code) {
    case KeyCode::times:
        transient_.selfTestRemaining = selfTestDuration;
        break;
    case KeyCode::minus:
        // A default State is on, in run mode, and carries the Pr Error message. It also resets the
        // radix point, so a decimal comma chosen earlier is lost.
        setState(State{});
        break;
    case KeyCode::point:
        state_.decimalComma = !state_.decimalComma;
        break;
    default:
        break;
    }
}

bool HP10C::enterNumber(const std::vector<KeyCode>& keys) {
    if (!state_.isOn || transient_.onHeld || isRunning()) {
        return false;
    }
    // A finished self test or a shown message would swallow the first key in keyDown, and a
    // pending prefix would take it as its completion, so all three go before the loop.
    transient_.selfTestDone = false;
    state_.message.reset();
    transient_.prefix.reset();
    // With the entry left open, the first digit would extend the old number. Stack lift is set so
    // that the new number pushes the old X up instead of overwriting it.
    if (state_.entry) {
        state_.entry.reset();
        state_.stackLift = true;
    }
    for (const KeyCode code : keys) {
        keyDown(code);
        // Each key is released before the next one goes down, as on the real keyboard, so no hold
        // or step repeat outlives its key.
        keyUp();
    }
    return true;
}

void HP10C::dispatch(const Op& op) {
    // Program mode is tested first, so R/S is recorded as a line there and starts the program only
    // in run mode.
    if (state_.programMode) {
        recordStep(op);
        return;
    }
    if (op.code == Code::runStop) {
        startProgram();
        return;
    }
    // The watch must exist before perform runs, since an overflow is raised in it. It is read
    // after the catch, so a refused operation updates overflowed_ too.
    const OverflowWatch watch;
    try {
        perform(op, false);
    } catch (const CalcError& error) {
        state_.message = Message::error(error.number);
    }
    overflowed_ = watch.raised();
}

void HP10C::pressKey(KeyCode code, bool shifted) {
    const auto action = shifted ? lookUp(shiftedKeys, code) : plainAction(code);
    if (!action) {
        if (shifted) {
            // The fallback passes false for shifted, so it goes one level deep at most, and a code
            // unknown to both tables ends without effect.
            pressKey(code, false);
        }
        return;
    }
    switch (action->kind) {
    case KeyAction::Kind::operation:
        dispatch(action->op);
        break;
    case KeyAction::Kind::prefix:
        // This replaces whatever was pending. As f is listed among the shifted keys, f f leaves
        // one f waiting.
        transient_.prefix = Prefix{action->prefix, 0};
        break;
    case KeyAction::Kind::singleStep:
        singleStep();
        break;
    case KeyAction::Kind::backStep:
        backStep();
        break;
    case KeyAction::Kind::programMode:
        switchProgramMode();
        break;
    case KeyAction::Kind::clearProgram:
        clearProgram();
        break;
    case KeyAction::Kind::showMantissa:
        // The mantissa is shown in run mode only, whereas the memory display below works in both
        // modes. Either hold lasts until keyUp.
        if (!state_.programMode) {
            transient_.hold = Hold{Hold::Kind::mantissa, 0};
        }
        break;
    case KeyAction::Kind::showMemory:
        transient_.hold = Hold{Hold::Kind::mem, 0};
        break;
    }
}

// keyDown has already cleared the prefix. A case returns when the key fits, either dispatching an
// op or setting the next prefix; otherwise it breaks to the end, where the key acts as a plain
// key. STO + followed by minus thus subtracts, and STO + is forgotten.
void HP10C::completePrefix(const Prefix& prefix, KeyCode code) {
    const auto digit = Keyboard::digitValue(code);
    switch (prefix.kind) {
    case Prefix::Kind::f:
        pressKey(code, true);
        return;
    case Prefix::Kind::fix:
    case Prefix::Kind::sci:
    case Prefix::Kind::eng:
        if (digit) {
            // The lookup cannot come back empty here, because the three case labels are exactly
            // the kinds in formatPrefixes.
            dispatch(Op{*lookUp(formatPrefixes, prefix.kind), *digit});
            return;
        }
        break;
    case Prefix::Kind::sto:
        if (digit) {
            dispatch(Op{Code::sto, *digit});
            return;
        }
        if (lookUp(storeArithmeticKeys, code)) {
            // The number of the arithmetic key is kept as the prefix's value, and the stoArith
            // case turns it back into a KeyCode to find the op once the register digit arrives.
            transient_.prefix = Prefix{Prefix::Kind::stoArith, keyNumber(code)};
            return;
        }
        break;
    case Prefix::Kind::stoArith:
        if (digit) {
            dispatch(
                Op{lookUp(storeArithmeticKeys, KeyCode{prefix.value}).value_or(Code::stoDivide),
                   *digit});
            return;
        }
        break;
    case Prefix::Kind::rcl:
        if (digit) {
            dispatch(Op{Code::rcl, *digit});
            return;
        }
        break;
    case Prefix::Kind::gto:
        if (digit) {
            transient_.prefix = Prefix{Prefix::Kind::gtoLine, *digit};
            return;
        }
        if (code == KeyCode::point) {
            transient_.prefix = Prefix{Prefix::Kind::gtoDot, 0};
            return;
        }
        break;
    case Prefix::Kind::gtoLine:
        if (digit) {
            goToLine(10 * prefix.value + *digit);
            return;
        }
        break;
    case Prefix::Kind::gtoDot:
        if (digit) {
            transient_.prefix = Prefix{Prefix::Kind::gtoDotLine, *digit};
            return;
        }
        break;
    case Prefix::Kind::gtoDotLine:
        if (digit) {
            positionToLine(10 * prefix.value + *digit);
            return;
        }
        break;
    }
    // Reached when the key does not complete the prefix. It may itself be a prefix key, so GTO
    // followed by f leaves f pending.
    pressKey(code, false);
}

void HP10C::singleStep() {
    if (state_.programMode) {
        // The pointer runs through 0 to lines and wraps: with 9 lines, 9 is followed by 0 and then
        // 1. No line is executed in program mode.
        state_.pc = state_.pc >= state_.lines ? 0 : state_.pc + 1;
        transient_.repeatDirection = 1;
        transient_.repeatTimer = repeatDelay;
        return;
    }
    if (state_.pc == 0 || state_.pc > state_.lines) {
        state_.pc = 1;
    }
    transient_.hold = Hold{Hold::Kind::line, state_.pc};
    transient_.pendingSST = true;
}

void HP10C::backStep() {
    // Stepping back wraps from 0 to the last line. In run mode the line is only displayed while
    // the key is held; no pending step is set, so release executes nothing.
    state_.pc = state_.pc <= 0 ? state_.lines : state_.pc - 1;
    if (state_.programMode) {
        transient_.repeatDirection = -1;
        transient_.repeatTimer = repeatDelay;
    } else {
        transient_.hold = Hold{Hold::Kind::line, state_.pc};
    }
}

void HP10C::switchProgramMode() {
    state_.entry.reset();
    state_.programMode = !state_.programMode;
    if (!state_.programMode) {
        state_.pc = 0;
    }
}

void HP10C::clearProgram() {
    state_.entry.reset();
    // Only program mode erases the lines; in run mode the program stays and just the pointer
    // returns to 0. The list is refilled to its full maxLines entries, a length the engine relies
    // on.
    if (state_.programMode) {
        state_.program.assign(maxLines, Op{Code::gto, 0});
        state_.lines = minLines;
    }
    state_.pc = 0;
}

void HP10C::goToLine(int line) {
    if (state_.programMode) {
        // A recorded jump may name a line beyond the current program, up to maxLines, as the
        // program can still grow. A jump made now is checked against lines in positionToLine.
        if (line <= maxLines) {
            recordStep(Op{Code::gto, line});
        } else {
            state_.message = Message::error(4);
        }
        return;
    }
    positionToLine(line);
}

void HP10C::positionToLine(int line) {
    state_.entry.reset();
    if (line <= state_.lines) {
        state_.pc = line;
    } else {
        state_.message = Message::error(4);
    }
}

void HP10C::startProgram() {
    state_.entry.reset();
    if (state_.pc == 0 || state_.pc > state_.lines) {
        state_.pc = 1;
    }
    transient_.runState = RunState::running();
    // Credit left from an earlier run must not count towards this one.
    transient_.runCredit = 0;
}

} // namespace quillet
