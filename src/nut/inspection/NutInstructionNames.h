// The names of the Nut's instructions in HP's style, one table per instruction group keyed by
// the processor's own enumerations: what the disassembler and the trace print. An empty name
// marks a word the processor treats as undefined.
#pragma once

#include "nut/NutInstruction.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace quillet {

struct NutInstructionNames {
    // What the variant of a special instruction stands for in its text.
    enum class Operand : uint8_t {
        none,     // nothing: the name alone
        bit,      // a status bit or flag number, through the processor's tmap
        digit,    // a pointer digit, through tmap
        nibble,   // the variant itself as one hexadecimal digit
        register_ // the variant itself as a register number
    };

    // The name of a group whose variant is its operand, and the name of its one other
    // operation at otherVariant; an empty other name leaves that variant undefined.
    struct Group {
        std::string_view name;
        Operand operand = Operand::none;
        int otherVariant = NutInstruction::otherVariant;
        std::string_view other;
    };

    template <typename Key>
    struct Entry {
        Key key;
        std::string_view name;
    };

    // Entries into a table indexed by the key, checked to name every key at most once.
    template <std::size_t size, typename Key, std::size_t count>
    static constexpr std::array<std::string_view, size>
    indexed(const std::array<Entry<Key>, count>& entries) {
        std::array<std::string_view, size> table{};
        for (const auto& entry : entries) {
            const auto index = static_cast<std::size_t>(entry.key);
            if (index >= size || !table[index].empty()) {
                throw "each key once, within the table";
            }
            table[index] = entry.name;
        }
        return table;
    }

    using A = NutInstruction::Arithmetic;
    using F = NutInstruction::Field;
    using G = NutInstruction::Group;
    using Mv = NutInstruction::Move;
    using Ct = NutInstruction::Control;
    using Pe = NutInstruction::Peripheral;

    // By operation and by field.
    static const std::array<std::string_view, 32> arithmetic;
    static const std::array<std::string_view, 8> fields;

    // The groups whose variant is an operand; moves, control and peripheral have tables of
    // their own, and the no-operation group has the one word 0.
    static const std::array<Group, 16> groups;
    static constexpr std::string_view noOperation = "NOP";

    // By variant.
    static const std::array<std::string_view, 16> moves;
    static const std::array<std::string_view, 16> control;
    static const std::array<std::string_view, 16> peripherals;

    // Indexed by the condition bit: bit 2 of a short jump, bit 0 of a long branch's second word.
    static constexpr std::array<std::string_view, 2> shortJumps = {"JNC", "JC"};
    static constexpr std::array<std::string_view, 2> longJumps = {"?NC GO", "?C GO"};
    static constexpr std::array<std::string_view, 2> longCalls = {"?NC XQ", "?C XQ"};
    // How a word that is no instruction reads: this and the word in hexadecimal.
    static constexpr std::string_view undefinedWord = ".word";
};

inline constexpr std::array<std::string_view, 32> NutInstructionNames::arithmetic =
    indexed<32>(std::to_array<Entry<A>>({
        {A::aZero, "A=0"},          {A::bZero, "B=0"},
        {A::cZero, "C=0"},          {A::aExchangeB, "A<>B"},
        {A::bFromA, "B=A"},         {A::aExchangeC, "A<>C"},
        {A::cFromB, "C=B"},         {A::bExchangeC, "B<>C"},
        {A::aFromC, "A=C"},         {A::aPlusB, "A=A+B"},
        {A::aPlusC, "A=A+C"},       {A::aPlusOne, "A=A+1"},
        {A::aMinusB, "A=A-B"},      {A::aMinusOne, "A=A-1"},
        {A::aMinusC, "A=A-C"},      {A::cPlusC, "C=C+C"},
        {A::cFromAPlusC, "C=A+C"},  {A::cPlusOne, "C=C+1"},
        {A::cFromAMinusC, "C=A-C"}, {A::cMinusOne, "C=C-1"},
        {A::cNegate, "C=0-C"},      {A::cNegateMinusOne, "C=-C-1"},
        {A::bNotZero, "?B#0"},      {A::cNotZero, "?C#0"},
        {A::aLessThanC, "?A<C"},    {A::aLessThanB, "?A<B"},
        {A::aNotZero, "?A#0"},      {A::aNotEqualC, "?A#C"},
        {A::aShiftRight, "ASR"},    {A::bShiftRight, "BSR"},
        {A::cShiftRight, "CSR"},    {A::aShiftLeft, "ASL"},
    }));

inline constexpr std::array<std::string_view, 8> NutInstructionNames::fields =
    indexed<8>(std::to_array<Entry<F>>({
        {F::pointer, "@P"},
        {F::exponent, "X"},
        {F::toPointer, "WPT"},
        {F::word, "W"},
        {F::pointerToQ, "PQ"},
        {F::exponentSign, "XS"},
        {F::mantissa, "M"},
        {F::sign, "S"},
    }));

inline constexpr std::array<NutInstructionNames::Group, 16> NutInstructionNames::groups = [] {
    std::array<NutInstructionNames::Group, 16> table{};
    table[static_cast<std::size_t>(G::clearStatus)] = {"ST=0", Operand::bit, 15, "CLRST"};
    table[static_cast<std::size_t>(G::setStatus)] = {"ST=1", Operand::bit, 15, "RST KB"};
    table[static_cast<std::size_t>(G::testStatus)] = {"?ST=1", Operand::bit, 15, "CHK KB"};
    table[static_cast<std::size_t>(G::loadConstant)] = {"LC", Operand::nibble, -1, {}};
    table[static_cast<std::size_t>(G::testPointer)] = {"?PT=", Operand::digit, 15, "DEC PT"};
    table[static_cast<std::size_t>(G::setPointer)] = {"PT=", Operand::digit, 15, "INC PT"};
    table[static_cast<std::size_t>(G::writeRegister)] = {"WRITE", Operand::register_, -1, {}};
    table[static_cast<std::size_t>(G::testExtFlag)] = {"?FI", Operand::bit, 15, {}};
    table[static_cast<std::size_t>(G::readRegister)] = {"READ", Operand::register_, 0, "READ DATA"};
    // Rotating by the variant 15 leaves C as it is.
    table[static_cast<std::size_t>(G::rotateC)] = {"RCR", Operand::digit, 15, "NOP"};
    return table;
}();

inline constexpr std::array<std::string_view, 16> NutInstructionNames::moves =
    indexed<16>(std::to_array<Entry<Mv>>({
        {Mv::gFromC, "G=C"},
        {Mv::cFromG, "C=G"},
        {Mv::cExchangeG, "C<>G"},
        {Mv::mFromC, "M=C"},
        {Mv::cFromM, "C=M"},
        {Mv::cExchangeM, "C<>M"},
        {Mv::fFromS, "F=ST"},
        {Mv::sFromF, "ST=F"},
        {Mv::fExchangeS, "ST<>F"},
        {Mv::sFromC, "ST=C"},
        {Mv::cFromS, "C=ST"},
        {Mv::cExchangeS, "C<>ST"},
    }));

inline constexpr std::array<std::string_view, 16> NutInstructionNames::control =
    indexed<16>(std::to_array<Entry<Ct>>({
        {Ct::pop, "POP"},
        {Ct::powerOff, "POWOFF"},
        {Ct::selectP, "SEL P"},
        {Ct::selectQ, "SEL Q"},
        {Ct::pEqualsQ, "?P=Q"},
        {Ct::lowBattery, "?LOWBAT"},
        {Ct::clearABC, "CLRABC"},
        {Ct::goToC, "GOTOC"},
        {Ct::cFromKey, "C=KEY"},
        {Ct::hexadecimal, "SETHEX"},
        {Ct::decimal, "SETDEC"},
        {Ct::displayOff, "DISOFF"},
        {Ct::displayToggle, "DISTOG"},
        {Ct::returnOnCarry, "?C RTN"},
        {Ct::returnOnNoCarry, "?NC RTN"},
        {Ct::returnAlways, "RTN"},
    }));

inline constexpr std::array<std::string_view, 16> NutInstructionNames::peripherals =
    indexed<16>(std::to_array<Entry<Pe>>({
        {Pe::displayBlink, "DISBLINK"},
        {Pe::nFromC, "N=C"},
        {Pe::cFromN, "C=N"},
        {Pe::cExchangeN, "C<>N"},
        {Pe::loadImmediate, "LDI"},
        {Pe::pushC, "STK=C"},
        {Pe::popC, "C=STK"},
        {Pe::goToKey, "GOTOKEY"},
        {Pe::selectRam, "RAM SLCT"},
        {Pe::writeRam, "WRITE DATA"},
        {Pe::fetchFromRom, "CXISA"},
        {Pe::cOrA, "C=C OR A"},
        {Pe::cAndA, "C=C AND A"},
    }));

} // namespace quillet
