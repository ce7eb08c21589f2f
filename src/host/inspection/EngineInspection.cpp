/*
 * Turns one HP-10C engine's state into three inspector sections: stack, modes and storage
 * registers. sections() reads the engine's stored state, and the helpers above it turn modes and
 * flags into words; running() alone asks the transient state. Nothing is kept between calls.
 * Sections and rows come in a fixed order, because InspectorModel finds changes by comparing rows
 * at the same place.
 */
#include "host/inspection/EngineInspection.h"

#include "core/text/Strings.h"
#include "host/inspection/InspectorText.h"

#include <string>

namespace quillet {

namespace {

std::string onOff(bool on) {
    return translated(on ? Strings::inspectorOn : Strings::inspectorOff);
}

// Joins the mode's short name, which is not translated, and the digit count: fix with 4 digits
// gives "FIX 4".
std::string displayMode(const HP10C::State& state) {
    std::string mode;
    switch (state.displayMode) {
    case HP10C::DisplayMode::fix:
        mode = "FIX";
        break;
    case HP10C::DisplayMode::sci:
        mode = "SCI";
        break;
    case HP10C::DisplayMode::eng:
        mode = "ENG";
        break;
    }
    return mode + ' ' + std::to_string(state.displayDigits);
}

// Grads leaves the switch for the last return, so every path returns a string.
std::string angleMode(HP10C::AngleMode mode) {
    switch (mode) {
    case HP10C::AngleMode::degrees:
        return "DEG";
    case HP10C::AngleMode::radians:
        return "RAD";
    case HP10C::AngleMode::grads:
        break;
    }
    return "GRD";
}

// The self-test is asked first: it counts as running even while the run state's kind is idle,
// which would otherwise read as stopped.
std::string running(const HP10C& engine) {
    if (engine.transient().selfTestRemaining) {
        return translated(Strings::inspectorSelfTest);
    }
    switch (engine.transient().runState.kind) {
    case RunState::Kind::running:
        return translated(Strings::inspectorRunning);
    case RunState::Kind::pausing:
        return translated(Strings::inspectorPausing);
    case RunState::Kind::idle:
        break;
    }
    return translated(Strings::inspectorStopped);
}

// Two digits, as the calculator shows a line number.
std::string lineNumber(int line) {
    // 7 becomes "07" and 0 becomes "00"; 12 stays as it is.
    const std::string digits = std::to_string(line);
    return digits.size() < 2 ? '0' + digits : digits;
}

// Leaves changed false; InspectorModel sets it after comparing with the refresh before.
InspectorRow row(std::string name, std::string value) {
    return {.name = std::move(name), .value = std::move(value), .decimal = {}, .changed = false};
}

} // namespace

std::vector<InspectorSection> EngineInspection::sections(const HP10C& engine) {
    const auto& state = engine.state();
    InspectorSection stack{.tab = InspectorSection::Tab::registers,
                           .title = translated(Strings::inspectorStack),
                           .rows = {}};
    stack.rows = {
        row("X", InspectorText::number(state.x)),          row("Y", InspectorText::number(state.y)),
        row("Z", InspectorText::number(state.z)),          row("T", InspectorText::number(state.t)),
        row("LAST X", InspectorText::number(state.lastX)),
    };
    InspectorSection modes{.tab = InspectorSection::Tab::registers,
                           .title = translated(Strings::inspectorState),
                           .rows = {}};
    modes.rows = {
        row(translated(Strings::inspectorDisplayMode), displayMode(state)),
        row(translated(Strings::inspectorAngleMode), angleMode(state.angleMode)),
        row(translated(Strings::inspectorProgramLine), lineNumber(state.pc)),
        row(translated(Strings::inspectorLinesAllocated), std::to_string(state.lines)),
        row(translated(Strings::inspectorProgram), running(engine)),
        row(translated(Strings::inspectorProgramMode), onOff(state.programMode)),
        row(translated(Strings::inspectorStackLift), onOff(state.stackLift)),
    };
    InspectorSection storage{.tab = InspectorSection::Tab::memory,
                             .title = translated(Strings::inspectorStorage),
                             .rows = {}};
    // The program takes registers from the highest number down, so those numbered below this count
    // still hold numbers.
    const int available = engine.registersAvailable();
    // A register the program took keeps its row, so the rows stay in place when the program grows.
    for (int number = 0; number < HP10C::registerCount; ++number) {
        std::string name = 'R' + std::to_string(number);
        // Only R0 to R5 have a legend, so R1 reads "R1 (Σx)" and R6 stays bare; the check also
        // keeps the index inside sums.
        if (static_cast<std::size_t>(number) < sums.size()) {
            name += " (" + std::string(sums[static_cast<std::size_t>(number)]) + ')';
        }
        // A register the program took holds program lines, not a number.
        storage.rows.push_back(
            row(std::move(name),
                number < available
                    ? InspectorText::number(state.registers[static_cast<std::size_t>(number)])
                    : translated(Strings::inspectorProgramRegister)));
    }
    return {stack, modes, storage};
}

} // namespace quillet
