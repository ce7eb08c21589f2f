// HP-10C programs: recording lines (the program borrows storage registers as it grows),
// executing one line, and the time that drives running, pauses, the self test, the step-key
// repeat and the automatic switch-off.
#include "hp10c/HP10C.h"
#include "hp10c/OverflowWatch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillet {

namespace {

constexpr double lineDuration = 1.0 / HP10C::linesPerSecond;
constexpr double longestStep = 1.0;
// Sixty ticks of 1/60 s do not add up to exactly 1 s in doubles; a time that is short of a
// limit by less than this has reached it, so a line every 0.1 s stays six ticks apart.
constexpr double timeTolerance = 1e-9;

} // namespace

void HP10C::recordStep(const Op& op) {
    const int line = state_.pc + 1;
    if (line > maxLines) {
        state_.message = Message::error(4);
        return;
    }
    if (line > state_.lines) {
        state_.registers[registersAvailable() - 1] = Num::zero;
        // A restored line count need not be 9 plus a multiple of 7; the memory still ends at 79.
        const int grown = std::min(state_.lines + linesPerRegister, maxLines);
        std::fill(state_.program.begin() + state_.lines, state_.program.begin() + grown,
                  Op{Op::Code::gto, 0});
        state_.lines = grown;
    }
    state_.program[line - 1] = op;
    state_.pc = line;
}

void HP10C::executeLine(bool single) {
    if (state_.pc == 0 || state_.pc > state_.lines) {
        state_.pc = 1;
    }
    const OverflowWatch watch;
    try {
        const Flow flow = perform(state_.program[state_.pc - 1], true);
        switch (flow.kind) {
        case Flow::Kind::next:
            state_.pc += 1;
            break;
        case Flow::Kind::skip:
            state_.pc += 2;
            break;
        case Flow::Kind::stop:
            state_.pc += 1;
            transient_.runState = RunState::idle();
            break;
        case Flow::Kind::pause:
            state_.pc += 1;
            if (!single) {
                transient_.runState = RunState::pausing(pauseDuration);
            }
            break;
        case Flow::Kind::jump:
            state_.pc = flow.line;
            if (flow.line == 0) {
                transient_.runState = RunState::idle();
            }
            break;
        }
        if (watch.raised()) {
            transient_.runState = RunState::idle();
        }
        if (state_.pc > state_.lines) {
            state_.pc = 0;
            transient_.runState = RunState::idle();
        }
    } catch (const CalcError& error) {
        state_.message = Message::error(error.number);
        transient_.runState = RunState::idle();
    }
    overflowed_ = watch.raised();
    if (single) {
        transient_.runState = RunState::idle();
    }
}

void HP10C::advance(int ticks, double lineFactor) {
    ticks = std::clamp(ticks, 0, ticksPerSecond);
    const double dt = ticks * tickSeconds;
    if (!(lineFactor > 0 && std::isfinite(lineFactor))) {
        lineFactor = 1;
    }
    transient_.clockTicks += ticks;

    if (transient_.selfTestRemaining) {
        if (*transient_.selfTestRemaining <= dt + timeTolerance) {
            transient_.selfTestRemaining.reset();
            transient_.selfTestDone = true;
        } else {
            *transient_.selfTestRemaining -= dt;
        }
    }

    repeatStep(dt);

    if (state_.isOn && transient_.runState.kind == RunState::Kind::idle &&
        !transient_.selfTestRemaining) {
        transient_.idleTicks += ticks;
        if (transient_.idleTicks >= autoOffTicks) {
            switchOff();
        }
    }

    runFor(dt, lineFactor);
}

void HP10C::repeatStep(double dt) {
    if (transient_.repeatDirection == 0 || !state_.programMode) {
        return;
    }
    transient_.repeatTimer -= dt;
    // The timer was above 0 and dt is at most 1 s, so only a timer written from outside
    // (NaN, or far below 0) can fail this; it then expires once instead of looping for long.
    if (!(transient_.repeatTimer > -longestStep)) {
        transient_.repeatTimer = 0;
    }
    while (transient_.repeatTimer <= timeTolerance) {
        if (transient_.repeatDirection > 0) {
            state_.pc = state_.pc >= state_.lines ? 0 : state_.pc + 1;
        } else {
            state_.pc = state_.pc <= 0 ? state_.lines : state_.pc - 1;
        }
        transient_.repeatTimer += repeatInterval;
    }
}

void HP10C::runFor(double dt, double lineFactor) {
    while (dt > 0) {
        RunState& run = transient_.runState;
        switch (run.kind) {
        case RunState::Kind::idle:
            return;
        case RunState::Kind::running: {
            // The run credit counts program time, which goes lineFactor times as fast.
            const double programTime = dt * lineFactor;
            if (transient_.runCredit + programTime < lineDuration - timeTolerance) {
                transient_.runCredit += programTime;
                return;
            }
            const double used = std::max(lineDuration - transient_.runCredit, 0.0) / lineFactor;
            transient_.runCredit = 0;
            executeLine(false);
            dt -= used;
            break;
        }
        case RunState::Kind::pausing:
            if (dt < run.pauseRemaining - timeTolerance) {
                run.pauseRemaining -= dt;
                return;
            }
            dt -= std::max(run.pauseRemaining, 0.0);
            run = RunState::running();
            break;
        }
    }
}

bool HP10C::needsTime() const {
    return isRunning() || (transient_.repeatDirection != 0 && state_.programMode);
}

void HP10C::rest(int64_t ticks) {
    if (ticks <= 0) {
        return;
    }
    if (needsTime()) {
        advance(static_cast<int>(std::min<int64_t>(ticks, ticksPerSecond)));
        return;
    }
    transient_.clockTicks += ticks;
    if (state_.isOn) {
        transient_.idleTicks += ticks;
        if (transient_.idleTicks >= autoOffTicks) {
            switchOff();
        }
    }
}

std::optional<int64_t> HP10C::ticksUntilSwitchOff() const {
    if (!state_.isOn || isRunning()) {
        return std::nullopt;
    }
    return std::max<int64_t>(autoOffTicks - transient_.idleTicks, 0);
}

int HP10C::runLines(int count) {
    int ran = 0;
    while (ran < count && transient_.runState.kind == RunState::Kind::running) {
        transient_.runCredit = 0;
        executeLine(false);
        ++ran;
    }
    return ran;
}

bool HP10C::stepLine() {
    if (transient_.runState.kind == RunState::Kind::pausing) {
        transient_.runState = RunState::running();
    }
    return runLines(1) == 1;
}

} // namespace quillet
