// The processor's names for the parts of an instruction word against the test assembler's own
// encoding: every mnemonic decodes to the class, operation, field, group and variant of the
// same name.
#include "nut/NutInstruction.h"

#include "nut/Nut.h"
#include "support/NutAssembler.h"

#include <array>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace quillet::test {
namespace {

using Class = NutInstruction::Class;
using Field = NutInstruction::Field;
using Arithmetic = NutInstruction::Arithmetic;
using Group = NutInstruction::Group;
using Move = NutInstruction::Move;
using Control = NutInstruction::Control;
using Peripheral = NutInstruction::Peripheral;

// Gives the number behind an enumerator, so that variants from different enums fit the one int
// column of specialNames and can be compared with what variantOf returns.
template <typename Enum>
constexpr int value(Enum e) {
    return static_cast<int>(e);
}

// The parts checked here are in the first word, also for instructions of two words such as ldi and
// the long branches. Source that yields no word makes at() throw, which fails the test instead of
// reading past the end.
uint16_t firstWord(const std::string& source) {
    return assemble(source).at(0);
}

// An assembler mnemonic and the enumerator that its word must decode to. The field is left out
// because the test adds each one in turn.
struct ArithmeticName {
    const char* mnemonic;
    Arithmetic op;
};

// The rows stand in the order of the operation codes: a=a+b is at index 9, and its word with w is
// 9 * 32 + 3 * 4 + 2 = 0x12E. The test does not use the position, only the pairing, so a row that
// is moved does no harm but a wrong pair fails.
constexpr std::array arithmeticNames = {
    ArithmeticName{"a=0", Arithmetic::aZero},
    ArithmeticName{"b=0", Arithmetic::bZero},
    ArithmeticName{"c=0", Arithmetic::cZero},
    ArithmeticName{"a<>b", Arithmetic::aExchangeB},
    ArithmeticName{"b=a", Arithmetic::bFromA},
    ArithmeticName{"a<>c", Arithmetic::aExchangeC},
    ArithmeticName{"c=b", Arithmetic::cFromB},
    ArithmeticName{"b<>c", Arithmetic::bExchangeC},
    ArithmeticName{"a=c", Arithmetic::aFromC},
    ArithmeticName{"a=a+b", Arithmetic::aPlusB},
    ArithmeticName{"a=a+c", Arithmetic::aPlusC},
    ArithmeticName{"a=a+1", Arithmetic::aPlusOne},
    ArithmeticName{"a=a-b", Arithmetic::aMinusB},
    ArithmeticName{"a=a-1", Arithmetic::aMinusOne},
    ArithmeticName{"a=a-c", Arithmetic::aMinusC},
    ArithmeticName{"c=c+c", Arithmetic::cPlusC},
    ArithmeticName{"c=a+c", Arithmetic::cFromAPlusC},
    ArithmeticName{"c=c+1", Arithmetic::cPlusOne},
    ArithmeticName{"c=a-c", Arithmetic::cFromAMinusC},
    ArithmeticName{"c=c-1", Arithmetic::cMinusOne},
    ArithmeticName{"c=-c", Arithmetic::cNegate},
    ArithmeticName{"c=-c-1", Arithmetic::cNegateMinusOne},
    ArithmeticName{"?b#0", Arithmetic::bNotZero},
    ArithmeticName{"?c#0", Arithmetic::cNotZero},
    ArithmeticName{"?a<c", Arithmetic::aLessThanC},
    ArithmeticName{"?a<b", Arithmetic::aLessThanB},
    ArithmeticName{"?a#0", Arithmetic::aNotZero},
    ArithmeticName{"?a#c", Arithmetic::aNotEqualC},
    ArithmeticName{"asr", Arithmetic::aShiftRight},
    ArithmeticName{"bsr", Arithmetic::bShiftRight},
    ArithmeticName{"csr", Arithmetic::cShiftRight},
    ArithmeticName{"asl", Arithmetic::aShiftLeft},
};

struct FieldName {
    const char* name;
    Field field;
};

// These rows too follow the codes, from 0 for p to 7 for s. In the word for b<>c x, 0x0E6, the
// field bits hold 1.
constexpr std::array fieldNames = {
    FieldName{"p", Field::pointer},     FieldName{"x", Field::exponent},
    FieldName{"wp", Field::toPointer},  FieldName{"w", Field::word},
    FieldName{"pq", Field::pointerToQ}, FieldName{"xs", Field::exponentSign},
    FieldName{"m", Field::mantissa},    FieldName{"s", Field::sign},
};

// A special instruction without an operand, or the operand written into the source.
struct SpecialName {
    // Complete source text, including an operand where the instruction cannot be assembled without
    // one.
    const char* source;
    Group group;
    // The number in the top four of the word's ten bits. For moves, control and peripheral it is
    // the value of an enumerator, and so it goes through value().
    int variant;
};

// Marks the words that share a group with the bit instructions but take no bit number. clrst is
// 0x3C4 and so has 15 in its variant bits, in the same group as clrs 3, which is 0x004.
constexpr int other = NutInstruction::otherVariant;

// No group and variant may appear twice, which the test checks as it goes. ldi has an operand with
// all ten bits set, which must have no effect on how the first word is decoded. rdram is the same
// word as rdreg 0, 0x038, and so it is listed under the group that reads registers with variant 0.
constexpr std::array specialNames = {
    SpecialName{"nop", Group::none, 0},
    SpecialName{"clrst", Group::clearStatus, other},
    SpecialName{"kbreset", Group::setStatus, other},
    SpecialName{"?key", Group::testStatus, other},
    SpecialName{"pt-", Group::testPointer, other},
    SpecialName{"pt+", Group::setPointer, other},
    SpecialName{"g=c", Group::moves, value(Move::gFromC)},
    SpecialName{"c=g", Group::moves, value(Move::cFromG)},
    SpecialName{"c<>g", Group::moves, value(Move::cExchangeG)},
    SpecialName{"m=c", Group::moves, value(Move::mFromC)},
    SpecialName{"c=m", Group::moves, value(Move::cFromM)},
    SpecialName{"c<>m", Group::moves, value(Move::cExchangeM)},
    SpecialName{"f=s", Group::moves, value(Move::fFromS)},
    SpecialName{"s=f", Group::moves, value(Move::sFromF)},
    SpecialName{"f<>s", Group::moves, value(Move::fExchangeS)},
    SpecialName{"s=c", Group::moves, value(Move::sFromC)},
    SpecialName{"c=s", Group::moves, value(Move::cFromS)},
    SpecialName{"c<>s", Group::moves, value(Move::cExchangeS)},
    SpecialName{"pop", Group::control, value(Control::pop)},
    SpecialName{"off", Group::control, value(Control::powerOff)},
    SpecialName{"selp", Group::control, value(Control::selectP)},
    SpecialName{"selq", Group::control, value(Control::selectQ)},
    SpecialName{"?p=q", Group::control, value(Control::pEqualsQ)},
    SpecialName{"?lowbat", Group::control, value(Control::lowBattery)},
    SpecialName{"clrabc", Group::control, value(Control::clearABC)},
    SpecialName{"gotoc", Group::control, value(Control::goToC)},
    SpecialName{"c=key", Group::control, value(Control::cFromKey)},
    SpecialName{"hex", Group::control, value(Control::hexadecimal)},
    SpecialName{"dec", Group::control, value(Control::decimal)},
    SpecialName{"dispoff", Group::control, value(Control::displayOff)},
    SpecialName{"disptog", Group::control, value(Control::displayToggle)},
    SpecialName{"rtnc", Group::control, value(Control::returnOnCarry)},
    SpecialName{"rtnnc", Group::control, value(Control::returnOnNoCarry)},
    SpecialName{"rtn", Group::control, value(Control::returnAlways)},
    SpecialName{"dispblink", Group::peripheral, value(Peripheral::displayBlink)},
    SpecialName{"n=c", Group::peripheral, value(Peripheral::nFromC)},
    SpecialName{"c=n", Group::peripheral, value(Peripheral::cFromN)},
    SpecialName{"c<>n", Group::peripheral, value(Peripheral::cExchangeN)},
    SpecialName{"ldi 0x3FF", Group::peripheral, value(Peripheral::loadImmediate)},
    SpecialName{"pushc", Group::peripheral, value(Peripheral::pushC)},
    SpecialName{"popc", Group::peripheral, value(Peripheral::popC)},
    SpecialName{"gokeys", Group::peripheral, value(Peripheral::goToKey)},
    SpecialName{"ramsel", Group::peripheral, value(Peripheral::selectRam)},
    SpecialName{"wrram", Group::peripheral, value(Peripheral::writeRam)},
    SpecialName{"cxisa", Group::peripheral, value(Peripheral::fetchFromRom)},
    SpecialName{"c=c|a", Group::peripheral, value(Peripheral::cOrA)},
    SpecialName{"c=c&a", Group::peripheral, value(Peripheral::cAndA)},
    SpecialName{"rdram", Group::readRegister, 0},
};

// The groups whose operand is a status bit, pointer digit or flag number, found through the
// processor's own bit map, and those whose operand is the variant itself.
struct NumberedName {
    // Written without its operand. The test appends a space and a number, which also works for
    // pt=, as the assembler takes "pt= 13".
    const char* mnemonic;
    Group group;
};

// For these groups the operand is not the variant: clrs 3 has variant 0 and clrs 0 has variant 14.
// They are kept apart from nibbleNames because the check has to go through tmap.
constexpr std::array bitNames = {
    NumberedName{"clrs", Group::clearStatus}, NumberedName{"sets", Group::setStatus},
    NumberedName{"?s", Group::testStatus},    NumberedName{"?pt", Group::testPointer},
    NumberedName{"pt=", Group::setPointer},   NumberedName{"?ext", Group::testExtFlag},
    NumberedName{"rcr", Group::rotateC},
};

// Here the operand goes into the variant bits unchanged, so all sixteen values are allowed: ldc 9
// is 0x250, and 0x250 >> 6 is 9.
constexpr std::array nibbleNames = {
    NumberedName{"ldc", Group::loadConstant},
    NumberedName{"wrreg", Group::writeRegister},
    NumberedName{"rdreg", Group::readRegister},
};

// Assembles each name and takes the word apart with the processor's own functions, so a code that
// is changed on one side only fails here. The instruction classes are handled in turn: arithmetic,
// special and then the two kinds of jump.
TEST(NutInstruction, AssemblerAndProcessorNameEveryInstructionAlike) {
    // Sets keep one copy of each enumerator, so their sizes at the end count the different
    // operations and fields, and a row repeated in place of another would leave them short.
    std::set<Arithmetic> ops;
    std::set<Field> fields;
    // The 32 operations with the 8 fields give 256 words, which is as many as the class has, since
    // its two low bits are fixed.
    for (const auto& [mnemonic, op] : arithmeticNames) {
        for (const auto& [name, field] : fieldNames) {
            const std::string source = std::string(mnemonic) + " " + name;
            SCOPED_TRACE(source);
            const uint16_t word = firstWord(source);
            EXPECT_EQ(NutInstruction::classOf(word), Class::arithmetic);
            EXPECT_EQ(NutInstruction::arithmeticOf(word), op);
            EXPECT_EQ(NutInstruction::fieldOf(word), field);
            ops.insert(op);
            fields.insert(field);
        }
    }
    // Every word of the class has a name.
    EXPECT_EQ(ops.size(), 32u);
    EXPECT_EQ(fields.size(), 8u);

    // Holds the pairs met so far. It takes in only the rows of specialNames, not the numbered
    // instructions below, so rdreg 0 does not clash with rdram.
    std::set<std::pair<Group, int>> specials;
    for (const auto& [source, group, variant] : specialNames) {
        SCOPED_TRACE(source);
        const uint16_t word = firstWord(source);
        EXPECT_EQ(NutInstruction::classOf(word), Class::special);
        EXPECT_EQ(NutInstruction::groupOf(word), group);
        EXPECT_EQ(NutInstruction::variantOf(word), variant);
        // emplace reports false in second when the pair is already there, so two names for one
        // word fail at the later row.
        EXPECT_TRUE(specials.emplace(group, variant).second) << "named twice";
    }
    for (const auto& [mnemonic, group] : bitNames) {
        // Runs over the fourteen digit numbers 0 to 13, the range the assembler accepts for these
        // operands.
        for (int bit = 0; bit < Nut::wsize; ++bit) {
            const std::string source = std::string(mnemonic) + " " + std::to_string(bit);
            SCOPED_TRACE(source);
            const uint16_t word = firstWord(source);
            EXPECT_EQ(NutInstruction::classOf(word), Class::special);
            EXPECT_EQ(NutInstruction::groupOf(word), group);
            // Goes from the variant back to the bit, the opposite way to the assembler. For clrs 3
            // the word has variant 0, so tmap[0] must be 3. The cast is there because variantOf
            // gives a signed number and the index is unsigned.
            EXPECT_EQ(Nut::tmap[static_cast<std::size_t>(NutInstruction::variantOf(word))], bit);
        }
    }
    for (const auto& [mnemonic, group] : nibbleNames) {
        // All sixteen values are tried, two more than for bits, as the operand fills the four
        // variant bits.
        for (int variant = 0; variant < 16; ++variant) {
            const std::string source = std::string(mnemonic) + " " + std::to_string(variant);
            SCOPED_TRACE(source);
            const uint16_t word = firstWord(source);
            EXPECT_EQ(NutInstruction::classOf(word), Class::special);
            EXPECT_EQ(NutInstruction::groupOf(word), group);
            EXPECT_EQ(NutInstruction::variantOf(word), variant);
        }
    }

    // The target matters little, since only the class is checked. From address 0 the offset is 0,
    // which leaves the class bits and the condition: 0x003 for jnc and 0x007 for jc.
    for (const char* jump : {"jc 0", "jnc 0"}) {
        EXPECT_EQ(NutInstruction::classOf(firstWord(jump)), Class::shortJump) << jump;
    }
    // The six differ only in their second word, which holds the condition and whether it is a jump
    // or a call. Their first word is 0x001 for target 0, and that alone must be enough to tell the
    // class.
    for (const char* branch : {"go 0", "goc 0", "gonc 0", "call 0", "callc 0", "callnc 0"}) {
        EXPECT_EQ(NutInstruction::classOf(firstWord(branch)), Class::longBranch) << branch;
    }
}

} // namespace
} // namespace quillet::test
