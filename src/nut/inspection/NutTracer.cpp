#include "nut/inspection/NutTracer.h"

#include "nut/inspection/NutDisassembler.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <type_traits>

namespace quillet {

namespace {

// Fields left out of the trace. The program counter shows as the next line's address; the rest
// is the scratch of an instruction in progress (the carry before it, the last digit of its field,
// a long branch's first word and carry, CXISA's address, the state between the two words), which
// tells nothing once the instruction is over.
constexpr std::array<std::string_view, 7> untraced = {
    "pc", "prevCarry", "prevTefLast", "firstWord", "longBranchCarry", "cxisaAddr", "instState"};

bool isTraced(std::string_view name) {
    return std::find(untraced.begin(), untraced.end(), name) == untraced.end();
}

// A register's one-letter name as the instruction texts write it, every other name as stored.
std::string label(std::string_view name) {
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        return {static_cast<char>(name[0] - 'a' + 'A')};
    }
    return std::string(name);
}

// Digits most significant first, as the register is written on paper; a digit beyond 15, which
// only a snapshot can put there, as '?'.
template <std::size_t size>
std::string digits(const std::array<uint8_t, size>& value) {
    std::string text;
    for (auto digit = value.rbegin(); digit != value.rend(); ++digit) {
        text += *digit < 16 ? NutDisassembler::hex(*digit, 1) : "?";
    }
    return text;
}

template <typename Member>
std::string shown(const Member& value) {
    if constexpr (std::is_same_v<Member, Nut::ReturnStack>) {
        std::string text;
        for (const uint16_t address : value) {
            text += (text.empty() ? "" : " ") + NutDisassembler::hex(address, 4);
        }
        return text;
    } else if constexpr (std::is_same_v<Member, Nut::Register> ||
                         std::is_same_v<Member, Nut::DigitPair>) {
        return digits(value);
    } else if constexpr (std::is_same_v<Member, bool>) {
        return value ? "1" : "0";
    } else if constexpr (std::is_same_v<Member, uint8_t>) {
        return NutDisassembler::hex(value, 2);
    } else if constexpr (std::is_same_v<Member, uint16_t>) {
        return NutDisassembler::hex(value, 4);
    } else {
        return std::to_string(static_cast<long long>(value));
    }
}

std::string_view keyboardName(Nut::KeyboardState state) {
    switch (state) {
    case Nut::KeyboardState::idle:
        return "idle";
    case Nut::KeyboardState::pressed:
        return "pressed";
    case Nut::KeyboardState::released:
        return "released";
    case Nut::KeyboardState::waitChk:
        return "waitChk";
    case Nut::KeyboardState::waitCyc:
        break;
    }
    return "waitCyc";
}

} // namespace

std::optional<NutTraceLine> NutTracer::step(Nut& nut) {
    const Nut::Fields before = nut.fields();
    const Nut::KeyboardState keyboardBefore = nut.kbState;
    nut.executeInstruction();
    if (!before.awake && !nut.awake) {
        return std::nullopt;
    }
    const Nut::Fields after = nut.fields();
    // Asleep, the processor starts again at the address it went to sleep with.
    const uint16_t address = before.pc;
    const auto instruction =
        NutDisassembler::instruction(address, nut.romWord(address), nut.romWord(address + 1));
    NutTraceLine line;
    line.address = address;
    for (int k = 0; k < instruction.length; ++k) {
        line.words.push_back(nut.romWord(static_cast<uint16_t>(address + k)));
    }
    line.instruction = instruction.text;
    Nut::forEachStoredField(
        [&line](const NutField& field, const auto& old, const auto& now) {
            using Member = std::remove_cvref_t<decltype(old)>;
            if (!isTraced(field.name) || old == now) {
                return;
            }
            if constexpr (std::is_same_v<Member, Nut::RamFile>) {
                for (std::size_t r = 0; r < old.size(); ++r) {
                    if (old[r] != now[r]) {
                        line.changes.push_back({label(field.name) + "[" + std::to_string(r) + "]",
                                                shown(old[r]), shown(now[r])});
                    }
                }
            } else {
                line.changes.push_back({label(field.name), shown(old), shown(now)});
            }
        },
        before, after);
    // The keyboard scanner is no stored field, but instructions move it along.
    if (nut.kbState != keyboardBefore) {
        line.changes.push_back({"keyboard", std::string(keyboardName(keyboardBefore)),
                                std::string(keyboardName(nut.kbState))});
    }
    return line;
}

} // namespace quillet
