/*
 * Turns a Nut processor's state into four inspector sections: registers, return stack, keyboard
 * and display, and RAM. For the RAM, sections() first works out how many registers the program
 * takes, then gives each existing register a role through roleOf(); the role decides both its name
 * and whether its digits are also read as a decimal number. role() answers the same question for a
 * single address. The processor is only read, and nothing is kept between calls.
 */
#include "host/inspection/ProcessorInspection.h"

#include "core/memory/ProgramContent.h"
#include "core/text/Strings.h"
#include "host/inspection/InspectorText.h"
#include "programs/ProgramReader.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quillet {

namespace {

// A register's 14 digits of four bits each make seven bytes.
constexpr int bytesPerRegister = 7;

std::string onOff(bool on) {
    return translated(on ? Strings::inspectorOn : Strings::inspectorOff);
}

std::string yesNo(bool yes) {
    return translated(yes ? Strings::inspectorYes : Strings::inspectorNo);
}

InspectorRow row(std::string name, std::string value, std::string decimal = {}) {
    return {.name = std::move(name), .value = std::move(value), .decimal = std::move(decimal)};
}

// Digits that do not form a number leave the decimal reading empty; the hexadecimal digits are
// shown either way.
InspectorRow numberRow(std::string name, const Nut::Register& digits) {
    return row(std::move(name), InspectorText::hex(digits),
               InspectorText::decimal(digits).value_or(""));
}

// The status bits in hexadecimal, then the numbers of those set: "2009 (0, 3, 13)".
std::string status(uint16_t bits) {
    std::string text = InspectorText::hex(bits, 4);
    std::string set;
    for (int bit = 0; bit < 16; ++bit) {
        if ((bits >> bit) & 1) {
            set += (set.empty() ? "" : ", ") + std::to_string(bit);
        }
    }
    // With no bit set the brackets are left out, and the text is just "0000".
    return set.empty() ? text : text + " (" + set + ')';
}

std::string keyboard(Nut::KeyboardState state) {
    switch (state) {
    case Nut::KeyboardState::idle:
        break;
    case Nut::KeyboardState::pressed:
        return translated(Strings::inspectorKeyPressed);
    case Nut::KeyboardState::released:
        return translated(Strings::inspectorKeyReleased);
    case Nut::KeyboardState::waitChk:
        return translated(Strings::inspectorKeyWaitCheck);
    case Nut::KeyboardState::waitCyc:
        return translated(Strings::inspectorKeyDebounce);
    }
    return translated(Strings::inspectorKeyIdle);
}

// The registers the program takes, counted down from the layout's first program register.
int programRegisters(const Nut& nut, const ProgramMemory& layout) {
    // Just the end pointer's register is filled in, because the result is used for its length
    // alone, not for its bytes.
    ProgramContent end;
    end.registers[layout.programEnd] = nut.ram[static_cast<std::size_t>(layout.programEnd & 0xFF)];
    const auto length = static_cast<int>(ProgramReader::programBytes(layout, end).size());
    // Divides the last byte's offset, counted from the start of the first register, by the
    // register size. With programStartByte 0, 7 bytes give 6 / 7 + 1 = 1 register and 8 bytes give
    // 2; with programStartByte 6, 2 bytes already give 2. Length 0 is taken out first, as the
    // formula would still give 1.
    return length == 0 ? 0 : (layout.programStartByte + length - 1) / bytesPerRegister + 1;
}

using Role = ProcessorInspection::Role;

// The order of the tests decides where ranges overlap: the display comes first and needs no
// layout, then the end pointer, the program, and last the storage range, whose bounds are both
// included. The program runs downwards, so with programStart at hexadecimal 20 and 3 registers
// taken it covers 20, 1F and 1E.
Role roleOf(const std::optional<ProgramMemory>& layout, int programRegisters, int address) {
    if (address >= ProcessorInspection::firstDisplayRegister &&
        address <= ProcessorInspection::lastDisplayRegister) {
        return Role::display;
    }
    if (!layout) {
        return Role::other;
    }
    if (address == layout->programEnd) {
        return Role::endPointer;
    }
    const int below = layout->programStart - address;
    if (below >= 0 && below < programRegisters) {
        return Role::program;
    }
    const auto& storage = layout->image.storage;
    return address >= storage.lower && address <= storage.upper ? Role::storage : Role::other;
}

} // namespace

// Works out the program's length anew on each call, so sections() calls roleOf() with a count
// taken once instead.
ProcessorInspection::Role
ProcessorInspection::role(const Nut& nut, const std::optional<ProgramMemory>& layout, int address) {
    return roleOf(layout, layout ? programRegisters(nut, *layout) : 0, address);
}

std::string ProcessorInspection::ramName(int address, Role role) {
    const std::string hex = InspectorText::hex(static_cast<unsigned>(address), 2);
    switch (role) {
    case Role::display:
        return hex + " (" + translated(Strings::inspectorDisplayRegister) + ')';
    case Role::endPointer:
        return hex + " (" + translated(Strings::inspectorEndPointer) + ')';
    case Role::program:
        return hex + " (" + translated(Strings::inspectorProgramRegister) + ')';
    case Role::storage:
        return hex + " (" + translated(Strings::inspectorStorageRegister) + ')';
    case Role::other:
        break;
    }
    return hex;
}

std::vector<InspectorSection>
ProcessorInspection::sections(const Nut& nut, const std::optional<ProgramMemory>& layout) {
    InspectorSection processor{.tab = InspectorSection::Tab::registers,
                               .title = translated(Strings::inspectorProcessor),
                               .rows = {}};
    // G is two digits with g[1] the high one, so g[1] = 3 and g[0] = 5 read "35". The pointer row
    // names whichever of P and Q is selected.
    processor.rows = {
        numberRow("A", nut.a),
        numberRow("B", nut.b),
        numberRow("C", nut.c),
        numberRow("M", nut.m),
        numberRow("N", nut.n),
        row("G", InspectorText::hex(static_cast<unsigned>(nut.g[1] << 4 | nut.g[0]), 2)),
        row("P", std::to_string(nut.p)),
        row("Q", std::to_string(nut.q)),
        row(translated(Strings::inspectorPointer), nut.qSel ? "Q" : "P"),
        row("S", status(nut.s)),
        row(translated(Strings::inspectorCarry), nut.carry ? "1" : "0"),
        row("PC", InspectorText::hex(nut.pc, 4)),
        row("F", InspectorText::hex(nut.fo, 2)),
        row(translated(Strings::inspectorArithmetic),
            translated(nut.decimal ? Strings::inspectorDecimal : Strings::inspectorHexadecimal)),
        row(translated(Strings::inspectorRAMAddress),
            InspectorText::hex(static_cast<unsigned>(nut.ramAddr), 2)),
        row(translated(Strings::inspectorAwake), yesNo(nut.awake)),
    };
    InspectorSection stack{.tab = InspectorSection::Tab::registers,
                           .title = translated(Strings::inspectorReturnStack),
                           .rows = {}};
    // Entries are numbered from 1, so stack[0] stands in the row named "1".
    for (std::size_t entry = 0; entry < nut.stack.size(); ++entry) {
        stack.rows.push_back(
            row(std::to_string(entry + 1), InspectorText::hex(nut.stack[entry], 4)));
    }
    InspectorSection keys{.tab = InspectorSection::Tab::registers,
                          .title = translated(Strings::inspectorKeyboardDisplay),
                          .rows = {}};
    keys.rows = {
        row(translated(Strings::inspectorKeyboard), keyboard(nut.kbState)),
        row(translated(Strings::inspectorKeyDown), yesNo(nut.keyDown)),
        row(translated(Strings::inspectorKeyBuffer),
            InspectorText::hex(static_cast<unsigned>(nut.keyBuf), 2)),
        row(translated(Strings::display), onOff(nut.displayEnable)),
        row(translated(Strings::inspectorBlinking), onOff(nut.displayBlink)),
    };
    InspectorSection ram{.tab = InspectorSection::Tab::memory,
                         .title = translated(Strings::inspectorRAM),
                         .rows = {}};
    // Counted once before the loop, since the processor does not change during it. Without a
    // layout the count is 0 and roleOf() does not use it.
    const int taken = layout ? programRegisters(nut, *layout) : 0;
    for (int address = 0; address < Nut::maxRAM; ++address) {
        const auto index = static_cast<std::size_t>(address);
        // Addresses without a register get no row, so a row's place is not its address; the name
        // carries the address instead.
        if (!nut.ramExists()[index]) {
            continue;
        }
        // A register that passes from program to storage gains a decimal reading if its digits
        // form a number, and InspectorModel then marks the row changed although the digits are the
        // same.
        const Role kind = roleOf(layout, taken, address);
        const auto& digits = nut.ram[index];
        // Only the data registers hold numbers in the calculators' form.
        ram.rows.push_back(kind == Role::storage
                               ? numberRow(ramName(address, kind), digits)
                               : row(ramName(address, kind), InspectorText::hex(digits)));
    }
    // InspectorModel pairs sections by their place from one refresh to the next, so this order has
    // to stay the same between calls.
    return {processor, stack, keys, ram};
}

} // namespace quillet
