// The parts of a Nut instruction word, named: its class in bits 1-0, and within a class the
// operation and field of arithmetic, or the group (bits 5-2) and variant (bits 9-6) of the
// special instructions. The processor's switches use these names as their case labels.
#pragma once

#include <cstdint>

namespace quillet {

struct NutInstruction {
    enum class Class : uint8_t { special = 0, longBranch = 1, arithmetic = 2, shortJump = 3 };

    // Bits 4-2 of an arithmetic instruction: the digits it works on.
    enum class Field : uint8_t {
        pointer = 0,      // the digit the pointer selects
        exponent = 1,     // digits 0-2
        toPointer = 2,    // digit 0 up to the pointer
        word = 3,         // all 14 digits
        pointerToQ = 4,   // from P up to Q
        exponentSign = 5, // digit 2
        mantissa = 6,     // digits 3-12
        sign = 7,         // digit 13
    };

    // Bits 9-5 of an arithmetic instruction.
    enum class Arithmetic : uint8_t {
        aZero,
        bZero,
        cZero,
        aExchangeB,
        bFromA,
        aExchangeC,
        cFromB,
        bExchangeC,
        aFromC,
        aPlusB,
        aPlusC,
        aPlusOne,
        aMinusB,
        aMinusOne,
        aMinusC,
        cPlusC,
        cFromAPlusC,
        cPlusOne,
        cFromAMinusC,
        cMinusOne,
        cNegate,
        cNegateMinusOne,
        bNotZero,
        cNotZero,
        aLessThanC,
        aLessThanB,
        aNotZero,
        aNotEqualC,
        aShiftRight,
        bShiftRight,
        cShiftRight,
        aShiftLeft,
    };

    // Bits 5-2 of a special instruction. Most groups take a status bit, pointer digit or
    // register number from the variant; variant 15 then selects the group's other operation.
    enum class Group : uint8_t {
        none = 0,           // the no-operation word 0; any other word of it is undefined
        clearStatus = 1,    // variant 15: clear status bits 0-7
        setStatus = 2,      // variant 15: reset the keyboard
        testStatus = 3,     // variant 15: test for a key
        loadConstant = 4,   // the variant into the pointer's digit of C
        testPointer = 5,    // variant 15: decrement the pointer
        moves = 6,          // C with G, M, F and the status bits; see Move
        setPointer = 7,     // variant 15: increment the pointer
        control = 8,        // see Control
        undefined9 = 9,     //
        writeRegister = 10, // C into the register numbered by the variant in the selected block
        testExtFlag = 11,   // an external flag
        peripheral = 12,    // see Peripheral
        undefined13 = 13,   //
        readRegister = 14,  // C from the register numbered by the variant (0: the one selected)
        rotateC = 15,       // C rotated right by digits; variant 15 does nothing
    };
    static constexpr int otherVariant = 15;

    // The variants of Group::moves; 0, 4, 8 and 12 are undefined.
    enum class Move : uint8_t {
        gFromC = 1,
        cFromG = 2,
        cExchangeG = 3,
        mFromC = 5,
        cFromM = 6,
        cExchangeM = 7,
        fFromS = 9,
        sFromF = 10,
        fExchangeS = 11,
        sFromC = 13,
        cFromS = 14,
        cExchangeS = 15,
    };

    // The variants of Group::control.
    enum class Control : uint8_t {
        pop,
        powerOff,
        selectP,
        selectQ,
        pEqualsQ,
        lowBattery,
        clearABC,
        goToC,
        cFromKey,
        hexadecimal,
        decimal,
        displayOff,
        displayToggle,
        returnOnCarry,
        returnOnNoCarry,
        returnAlways,
    };

    // The variants of Group::peripheral; 7, 10 and 15 are undefined.
    enum class Peripheral : uint8_t {
        displayBlink = 0,
        nFromC = 1,
        cFromN = 2,
        cExchangeN = 3,
        loadImmediate = 4,
        pushC = 5,
        popC = 6,
        goToKey = 8,
        selectRam = 9,
        writeRam = 11,
        fetchFromRom = 12,
        cOrA = 13,
        cAndA = 14,
    };

    static constexpr Class classOf(uint16_t word) { return static_cast<Class>(word & 3); }
    static constexpr Field fieldOf(uint16_t word) { return static_cast<Field>(word >> 2 & 7); }
    static constexpr Arithmetic arithmeticOf(uint16_t word) {
        return static_cast<Arithmetic>(word >> 5 & 0x1F);
    }
    static constexpr Group groupOf(uint16_t word) { return static_cast<Group>(word >> 2 & 0xF); }
    static constexpr int variantOf(uint16_t word) { return word >> 6 & 0xF; }
};

} // namespace quillet
