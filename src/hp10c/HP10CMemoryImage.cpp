// The HP-10C engine's program transfer: its registers and program as a memory image laid out
// like the firmware models' RAM, and back.
#include "hp10c/HP10CMemoryImage.h"

#include "core/memory/MemoryImage.h"
#include "hp10c/HP10CCodes.h"
#include "hp10c/OverflowWatch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace quillet::hp10c {

namespace {

using Digits = ProgramContent::Digits;

constexpr int digitsPerByte = 2;
constexpr int exponentComplement = 1000;
constexpr uint8_t negativeSign = 9;
// Far enough beyond the range that normalising cannot come back into it.
constexpr int64_t exponentLimit = 1000;

// A number as the engine means it, with a ten-digit mantissa and an exponent in range. A
// snapshot may hold any mantissa and exponent; those are normalised without raising an
// overflow, since turning a number into digits is no operation.
Num normalised(const Num& number) {
    if (number.isZero() ||
        (number.mantissa >= Num::pow10[9] && number.mantissa <= Num::maxMantissa &&
         number.exponent >= -99 && number.exponent <= 99)) {
        return number;
    }
    const OverflowWatch ignored;
    return Num::make(number.negative, number.mantissa,
                     std::clamp(number.exponent, -exponentLimit, exponentLimit) - 9);
}

// Slot j (program line j + 1) is byte j mod 7 of register FC - j div 7.
int registerOfSlot(int slot) {
    return HP10C::programStart - slot / HP10C::linesPerRegister;
}

std::size_t lowDigitOfSlot(int slot) {
    return static_cast<std::size_t>(digitsPerByte * (slot % HP10C::linesPerRegister));
}

int byteCodeOf(const Op& op) {
    const auto& ops = allOps();
    const auto found = std::find(ops.begin(), ops.end(), op);
    // Every line setState lets through has a code; the filler stands in should one not.
    return found == ops.end() ? 0 : static_cast<int>(found - ops.begin());
}

bool isNibble(uint8_t digit) {
    return digit <= 0xF;
}

} // namespace

Digits digits(const Num& number) {
    const Num value = normalised(number);
    Digits result{};
    if (value.isZero()) {
        return result;
    }
    result[13] = value.negative ? negativeSign : 0;
    uint64_t mantissa = value.mantissa;
    for (std::size_t index = 3; index <= 12; ++index) {
        result[index] = static_cast<uint8_t>(mantissa % 10);
        mantissa /= 10;
    }
    const auto exponent =
        static_cast<int>(value.exponent < 0 ? value.exponent + exponentComplement : value.exponent);
    result[2] = static_cast<uint8_t>(exponent / 100);
    result[1] = static_cast<uint8_t>(exponent / 10 % 10);
    result[0] = static_cast<uint8_t>(exponent % 10);
    return result;
}

std::optional<Num> number(const Digits& digits) {
    const auto isSign = [](uint8_t digit) { return digit == 0 || digit == negativeSign; };
    if (!std::all_of(digits.begin(), digits.end(), [](uint8_t digit) { return digit <= 9; }) ||
        !isSign(digits[13]) || !isSign(digits[2])) {
        return std::nullopt;
    }
    uint64_t mantissa = 0;
    for (std::size_t index = 12; index >= 3; --index) {
        mantissa = mantissa * 10 + digits[index];
    }
    int64_t exponent = digits[1] * 10 + digits[0];
    if (digits[2] == negativeSign) {
        exponent -= 100;
    }
    const OverflowWatch ignored;
    return Num::make(digits[13] == negativeSign, mantissa, exponent - 9);
}

ProgramContent memoryImage(const HP10C::State& state) {
    ProgramContent content;
    for (const int address : MemoryImage::hp10c().addresses()) {
        content.registers[address] = Digits{};
    }
    // The engine's lists have their full length; a list cut short reads as empty registers and
    // filler lines rather than beyond its end.
    for (int k = 0; k < HP10C::registerCount; ++k) {
        const auto index = static_cast<std::size_t>(k);
        content.registers[HP10C::firstRegister + k] =
            index < state.registers.size() ? digits(state.registers[index]) : Digits{};
    }
    const int lines = state.lines;
    for (int slot = 0; slot < lines; ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        const int code = index < state.program.size() ? byteCodeOf(state.program[index]) : 0;
        auto& target = content.registers[registerOfSlot(slot)];
        target[lowDigitOfSlot(slot)] = static_cast<uint8_t>(code & 0xF);
        target[lowDigitOfSlot(slot) + 1] = static_cast<uint8_t>(code >> 4);
    }
    // Division and remainder towards zero: no lines at all would point at FC with no bytes.
    const int last = lines - 1;
    const int endRegister = HP10C::programStart - last / HP10C::linesPerRegister;
    auto& end = content.registers[HP10C::programEnd];
    end[0] = static_cast<uint8_t>(endRegister & 0xF);
    end[1] = static_cast<uint8_t>((endRegister >> 4) & 0xF);
    end[2] = static_cast<uint8_t>(last % HP10C::linesPerRegister + 1);
    return content;
}

bool loadMemoryImage(HP10C::State& state, const ProgramContent& content) {
    const Digits end = content.digits(HP10C::programEnd);
    // A digit above 15 is no digit at all; it must not pass for a different one.
    if (!isNibble(end[0]) || !isNibble(end[1]) || !isNibble(end[2])) {
        return false;
    }
    const int bytesInEnd = end[2];
    const int endRegister = end[0] + 16 * end[1];
    if (bytesInEnd < 1 || bytesInEnd > HP10C::linesPerRegister ||
        endRegister > HP10C::programStart) {
        return false;
    }
    const int lines = (HP10C::programStart - endRegister) * HP10C::linesPerRegister + bytesInEnd;
    if (lines < HP10C::minLines || lines > HP10C::maxLines ||
        (lines - HP10C::minLines) % HP10C::linesPerRegister != 0) {
        return false;
    }

    const auto& ops = allOps();
    std::vector<Op> program(HP10C::maxLines, Op{Op::Code::gto, 0});
    for (int slot = 0; slot < lines; ++slot) {
        const Digits source = content.digits(registerOfSlot(slot));
        const uint8_t low = source[lowDigitOfSlot(slot)];
        const uint8_t high = source[lowDigitOfSlot(slot) + 1];
        if (!isNibble(low) || !isNibble(high)) {
            return false;
        }
        const auto code = static_cast<std::size_t>(high * 16 + low);
        if (code >= ops.size()) {
            return false;
        }
        program[static_cast<std::size_t>(slot)] = ops[code];
    }

    std::vector<Num> registers;
    registers.reserve(HP10C::registerCount);
    for (int k = 0; k < HP10C::registerCount; ++k) {
        const auto value = number(content.digits(HP10C::firstRegister + k));
        if (!value) {
            return false;
        }
        registers.push_back(*value);
    }

    state.registers = std::move(registers);
    state.program = std::move(program);
    state.lines = lines;
    state.pc = 0;
    // The registers the program occupies hold no value, as when the engine gives one up while
    // recording; a value written there by hand would otherwise reappear once the program shrinks.
    std::fill(state.registers.begin() + HP10C::registersFor(state.lines), state.registers.end(),
              Num::zero);
    return true;
}

} // namespace quillet::hp10c
