// The HP-10C engine: the calculator's whole state and the operations that change it.
// There is no ROM; keys and program lines act directly on ten-digit decimal numbers.
#pragma once

#include "core/calculator/Ticks.h"
#include "core/keys/KeyCode.h"
#include "core/memory/ProgramContent.h"
#include "core/model/HP10CLayout.h"
#include "hp10c/CalcError.h"
#include "hp10c/Entry.h"
#include "hp10c/Flow.h"
#include "hp10c/Hold.h"
#include "hp10c/Message.h"
#include "hp10c/Num.h"
#include "hp10c/Op.h"
#include "hp10c/Prefix.h"
#include "hp10c/RunState.h"
#include "hp10c/Screen.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillet {

class HP10C {
public:
    static constexpr int maxLines = HP10CLayout::maxLines;
    static constexpr int minLines = HP10CLayout::minLines;
    static constexpr int linesPerRegister = HP10CLayout::linesPerRegister;
    static constexpr int linesPerSecond = 10;
    static constexpr double pauseDuration = 1.0;
    static constexpr double selfTestDuration = 4.0;
    // Ten minutes, in the hosts' ticks.
    static constexpr int64_t autoOffTicks = 600 * int64_t{ticksPerSecond};
    static constexpr int registerCount = HP10CLayout::registerCount;
    static constexpr int maxDisplayDigits = 9;
    // Where the memory image puts R0, program line 1 and the end pointer.
    static constexpr int firstRegister = HP10CLayout::firstRegister;
    static constexpr int programStart = HP10CLayout::programStart;
    static constexpr int programEnd = HP10CLayout::programEnd;

    enum class DisplayMode { fix, sci, eng };
    enum class AngleMode { degrees, radians, grads };

    // The persisted part of the engine. Lists are vectors because a stored snapshot may hold
    // the wrong number of entries; setState repairs them, so inside the engine registers has
    // exactly registerCount entries and program exactly maxLines.
    struct State {
        Num x, y, z, t;
        Num lastX;
        std::vector<Num> registers = std::vector<Num>(registerCount);
        std::vector<Op> program = std::vector<Op>(maxLines, Op{Op::Code::gto, 0});
        int lines = minLines;
        int pc = 0;
        DisplayMode displayMode = DisplayMode::fix;
        int displayDigits = 4;
        AngleMode angleMode = AngleMode::degrees;
        bool decimalComma = false;
        bool stackLift = true;
        std::optional<Entry> entry;
        bool programMode = false;
        bool isOn = true;
        std::optional<Message> message = Message::prError();

        friend bool operator==(const State&, const State&) = default;
    };

    // Everything that is never stored: the key being completed or held, the running program,
    // the step repeat, the self test, and the real key and time.
    struct Transient {
        std::optional<Prefix> prefix;
        std::optional<Hold> hold;
        RunState runState = RunState::idle();
        double runCredit = 0;
        bool pendingSST = false;
        int repeatDirection = 0;
        double repeatTimer = 0;
        std::optional<double> selfTestRemaining;
        bool selfTestDone = false;
        bool onHeld = false;
        // The real time, in whole ticks, which add up exactly however they are handed over.
        int64_t idleTicks = 0;
        int64_t clockTicks = 0;

        // A program or the self test runs.
        bool isRunning() const;
        // What a restore or a power-off leaves: prefix, hold, running, stepping and self test
        // start afresh; the real key and time go on.
        Transient restarted() const;

        friend bool operator==(const Transient&, const Transient&) = default;
    };

    explicit HP10C(const std::optional<State>& state = std::nullopt);

    const State& state() const { return state_; }
    // Applies a snapshot, repairing lists of the wrong length, counters out of range, program
    // lines and an entry that break their rules, and starts the transient part afresh. This is
    // the one place a snapshot is checked; everything else relies on what it leaves.
    void setState(const State& state);

    // The run state, to look at: only keys and time change it.
    const Transient& transient() const { return transient_; }

    int registersAvailable() const;
    // The data registers left beside a program of this many lines.
    static int registersFor(int lines);
    bool isRunning() const;
    void switchOff();

    // Carries out one operation; throws CalcError when it is refused. An overflowed result is
    // raised in the caller's OverflowWatch. The payload lies in its case's range, as every program
    // line after setState and every operation from the keyboard does.
    Flow perform(const Op& op, bool inProgram);

    // Lifts the stack when stack lift is on, then puts value into X.
    void push(const Num& value);

    // Keyboard and programs (HP10CKeyboard.cpp, HP10CRunning.cpp).
    // A step key held in program mode repeats after repeatDelay, then every repeatInterval.
    static constexpr double repeatDelay = 0.7;
    static constexpr double repeatInterval = 0.15;

    // One key goes down. Any code is taken; one that is no key of this model does nothing
    // beyond what every key does (stopping a program, clearing a message or a prefix).
    void keyDown(KeyCode code);
    // The key comes up: holds end, and a single step in run mode executes its line.
    void keyUp();
    // A key pressed while ON is held: 20 starts the self test, 30 clears the memory, 48 swaps
    // radix point and comma; every code cycles the power first.
    void pressWithON(KeyCode code);
    // A pasted number, as the keys that type it, entered as a new number: a shown message or
    // self-test result is cleared, a pending prefix dropped and an open entry completed (it
    // stays in X, stack lift on) before the keys are pressed. Refused, changing nothing, while
    // the calculator is off, ON is held, or a program or the self test runs.
    bool enterNumber(const std::vector<KeyCode>& keys);
    // Records op in program mode; in run mode carries it out, R/S starting the program.
    void dispatch(const Op& op);
    // Whether the last operation carried out from the keyboard or a program line left the
    // range (its result saturated), whatever other engines did since.
    bool overflowed() const { return overflowed_; }
    // Records op as the line after pc; a register is given up when the program needs more lines.
    void recordStep(const Op& op);
    // Executes the line at pc once; a single step from the keyboard never pauses.
    void executeLine(bool single);
    // Lets ticks of the hosts' timer pass, at most a second's worth (more, or fewer than none,
    // are clamped). A running program's lines go lineFactor times as fast as real time (10 a
    // second at 1); pauses, the self test, the blinking and the step repeat keep real time. A
    // lineFactor that is not a finite number above 0 counts as 1.
    void advance(int ticks, double lineFactor = 1);
    // Executes up to count lines of a running program at once, as if their time had passed;
    // stops early when the program pauses or stops. Returns how many lines ran.
    int runLines(int count);
    // Executes the next line of a running program at once, ending a pause early; returns
    // whether a line ran.
    bool stepLine();
    // Whether time would change anything now: a program running or pausing, the self test, or
    // a step key held in program mode. While it does not, nothing but the clock and the idle
    // time move, so a host may let any stretch of time pass at once with rest().
    bool needsTime() const;
    // Lets ticks pass in one step, unclamped, while needsTime() is false: the clock and the
    // idle time grow by all of them, and the calculator switches off once it has been idle for
    // autoOffTicks. Anything else is left to advance(). None or fewer: nothing.
    void rest(int64_t ticks);
    // How many ticks the calculator, left alone, stays on; nothing while it is off or time
    // does not count towards switching off.
    std::optional<int64_t> ticksUntilSwitchOff() const;

    // Display: what the display shows now (hp10cScreen of the state and run state). Neither
    // call changes the engine or raises an overflow.
    Screen screen() const;
    LCDContent segments() const;
    // X while the display shows it as a number (also while it is keyed in or blinks after an
    // overflow); nothing while it is off or shows a message, a program line, a held key, the
    // running blink or the self test.
    std::optional<Num> shownX() const;
    // Loads registers, program and line count from a memory image (hp10c::loadMemoryImage), the
    // run state going on as it was; false, changing nothing, for an image that does not load.
    bool loadMemoryImage(const ProgramContent& content);

private:
    State state_;
    Transient transient_;
    bool overflowed_ = false;

    void restartTransient();
    // T takes Z, Z takes Y, Y takes X; X stays.
    void liftStack();
    // Error 3 once the program has taken the register that holds the last statistics sum.
    void requireStatisticsRegisters() const;

    // Keyboard: a key without a prefix or after f (falling back to the plain key where f
    // gives it no meaning), and a pending prefix completed by the next key.
    void pressKey(KeyCode code, bool shifted);
    void completePrefix(const Prefix& prefix, KeyCode code);
    void singleStep();
    void backStep();
    void switchProgramMode();
    void clearProgram();
    // GTO nn: recorded in program mode, a jump of pc in run mode.
    void goToLine(int line);
    // GTO . nn: moves pc in both modes.
    void positionToLine(int line);
    void startProgram();

    // Running: the parts of advance.
    void repeatStep(double dt);
    void runFor(double dt, double lineFactor);

    // Number entry.
    void startEntry(bool fromProgram);
    void updateXFromEntry();
    Flow performEntry(const Op& op, bool fromProgram);

    // Operation results: a unary one replaces X, a binary one combines Y and X and drops the
    // stack; both keep the old X in LAST X.
    void setUnary(const Num& result);
    void setBinary(const Num& result);
    // The register, or error 5 when it does not exist with the current program size.
    Num& storageRegister(int number);
    void storeArithmetic(Op::Code code, int number);

    enum class Trig { sine, cosine, tangent };
    Num trig(Trig kind, const Num& value) const;
    // The sums R0 to R5 (n, Σx, Σx², Σy, Σy², Σxy); error 3 when R5 does not exist.
    std::array<double, 6> statistics() const;
    void accumulate(bool subtract);
    static Num factorial(const Num& value);
};

} // namespace quillet
