/*
 * Emulates a processor whose registers hold 14 digits, one instruction per call of
 * executeInstruction. Each pass fetches a word and hands it to arithmetic, special, shortJump or
 * the second half of a two-word instruction, with instState saying how the next word is to be
 * read. Carry lasts for one instruction: it moves to prevCarry before the next one runs, and
 * conditional jumps and returns test it there. The key methods and the program share kbState,
 * which steps through press, release and debounce. Snapshots are checked in full before restore
 * changes the machine.
 */
#include "nut/Nut.h"

#include "nut/DigitLanes.h"
#include "nut/NutInstruction.h"

#include <algorithm>
#include <climits>
#include <type_traits>
#include <utility>

namespace quillet {

namespace {

// One segment's wiring: the register digit it reads and the bit of that digit that lights it.
// A mask of 0 marks a segment that is not wired at that position.
struct SegmentSource {
    uint8_t digit;
    uint8_t mask;
};

// Digit 0 is only a valid index here; a mask of 0 selects no bit, so displaySegments leaves such a
// segment dark.
constexpr SegmentSource none{0, 0};

// Segment bits 0-9 of each display position; positions 0-5 read RAM register 9, 6-10 register 10.
constexpr std::array<std::array<SegmentSource, 10>, Nut::displayDigits> displayMap = {{
    {{none, none, none, none, none, none, {11, 4}, none, none, none}},
    {{{5, 2}, {5, 8}, {4, 8}, {11, 8}, {4, 4}, {5, 1}, {5, 4}, {9, 8}, {9, 4}, none}},
    {{{6, 8}, {7, 2}, {6, 2}, {4, 2}, {6, 1}, {6, 4}, {7, 1}, {3, 8}, {3, 4}, {4, 1}}},
    {{{12, 8}, {13, 2}, {12, 2}, {3, 2}, {12, 1}, {12, 4}, {13, 1}, {13, 8}, {13, 4}, {3, 1}}},
    {{{8, 2}, {8, 8}, {7, 8}, {2, 2}, {7, 4}, {8, 1}, {8, 4}, {9, 2}, {9, 1}, {2, 1}}},
    {{{10, 8}, {11, 2}, {10, 2}, {1, 8}, {10, 1}, {10, 4}, {11, 1}, {2, 8}, {2, 4}, {1, 4}}},
    {{{2, 8}, {3, 2}, {2, 2}, {3, 8}, {2, 1}, {2, 4}, {3, 1}, {4, 2}, {4, 1}, {3, 4}}},
    {{{5, 2}, {5, 8}, {4, 8}, {1, 8}, {4, 4}, {5, 1}, {5, 4}, {6, 2}, {6, 1}, {1, 4}}},
    {{{7, 2}, {7, 8}, {6, 8}, {9, 8}, {6, 4}, {7, 1}, {7, 4}, {9, 2}, {9, 1}, {9, 4}}},
    {{{11, 8}, {12, 2}, {11, 2}, {8, 2}, {11, 1}, {11, 4}, {12, 1}, {8, 8}, {8, 4}, {8, 1}}},
    {{{13, 2}, {13, 8}, {12, 8}, {10, 2}, {12, 4}, {13, 1}, {13, 4}, {10, 8}, {10, 4}, {10, 1}}},
}};

// Checked at compile time so that displaySegments can index a register without a range test.
// Clearing the lowest set bit of a mask must leave 0: 4 & 3 is 0 and passes, 6 & 5 is 4 and fails.
// A mask of 0 passes too, which none needs.
constexpr bool wellFormed(const decltype(displayMap)& table) {
    for (const auto& position : table) {
        for (const auto& src : position) {
            if (src.digit >= Nut::wsize || (src.mask & (src.mask - 1)) != 0 || src.mask > 8) {
                return false;
            }
        }
    }
    return true;
}
static_assert(wellFormed(displayMap), "display wiring must name one bit of a register digit");

constexpr int displayRegisterLeft = 9;
constexpr int displayRegisterRight = 10;
constexpr int firstRightPosition = 6;

// Registers 8 and 24 exist on every chip but are not memory: they read as zero and ignore writes.
constexpr bool isMemory(int r) {
    return r != 8 && r != 24;
}

// Digits come from snapshots where G and RAM bytes are not range-checked; a digit moved into the
// working registers keeps only its four bits, as the hardware would.
constexpr uint8_t digitOf(int value) {
    return static_cast<uint8_t>(value & 0xF);
}

// Loads and stores copy exactly 14 bytes, so a register of another length would be overrun or only
// partly moved.
static_assert(DigitLanes::lanes == Nut::wsize, "a register is one lane a digit");

// Also serves as the second operand when 1 is added or subtracted: the 1 itself comes in as the
// carry.
constexpr Nut::Register zero{};
constexpr int lastDigit = Nut::wsize - 1;

} // namespace

// Any value from 0 to ldi is taken as valid, so ldi has to stay the last enumerator; one placed
// after it would be refused.
std::optional<Nut::InstState> Nut::instStateFromRaw(int raw) {
    if (raw < 0 || raw > static_cast<int>(InstState::ldi)) {
        return std::nullopt;
    }
    return static_cast<InstState>(raw);
}

// As above, with waitCyc as the highest value accepted.
std::optional<Nut::KeyboardState> Nut::keyboardStateFromRaw(int raw) {
    if (raw < 0 || raw > static_cast<int>(KeyboardState::waitCyc)) {
        return std::nullopt;
    }
    return static_cast<KeyboardState>(raw);
}

Nut::Nut(const std::vector<uint16_t>& rom, int ramSize)
    : words_(addressSpace, 0), romSize_(std::min(rom.size(), addressSpace)) {
    // Words keep their low 10 bits. Words of the image beyond the address space are dropped, and
    // addresses the image does not reach stay 0.
    std::transform(rom.begin(), rom.begin() + static_cast<std::ptrdiff_t>(romSize_), words_.begin(),
                   [](uint16_t word) { return static_cast<uint16_t>(word & 0x3FF); });
    // Eleven low registers always exist (0-10, display registers included); a large chip adds
    // 11-26; the remaining registers sit at the top of the address space.
    for (int r = 0; r <= 10; ++r) {
        ramExists_[r] = true;
    }
    // With ramSize 16, top is 8 and the last 8 addresses get registers. With ramSize 64, top is
    // first 56, so registers 11-26 are added, and then 48, which places registers in the last 48
    // addresses. A ramSize of 8 or less adds nothing here.
    int top = ramSize - 8;
    if (top >= 41) {
        for (int r = 11; r <= 26; ++r) {
            ramExists_[r] = true;
        }
        top = ramSize - 16;
    }
    if (top > 0) {
        // Without the test for a large top the start would be negative and index before the array.
        for (int r = top >= maxRAM ? 0 : maxRAM - top; r < maxRAM; ++r) {
            ramExists_[r] = true;
        }
    }
    reset();
}

// Restarts the program at address 0 but leaves RAM, G, the return stack, the arithmetic mode and
// the key code as they are.
void Nut::reset() {
    a = b = c = m = n = zero;
    s = 0;
    p = q = 0;
    qSel = false;
    pc = 0;
    instState = InstState::norm;
    // The first instruction finds this in prevCarry, so a jump or return on carry at address 0 is
    // taken after a reset.
    carry = true;
    awake = true;
    kbState = KeyboardState::idle;
    displayEnable = false;
    displayBlink = false;
}

// Runs one whole instruction, going round again for the extra word of a long branch, a literal
// load or a ROM fetch.
void Nut::executeInstruction() {
    for (;;) {
        // Counts one pass of the loop at a time, asleep or awake, and so must come before the
        // awake test. With kbDebounce 3 the third pass ends the wait: a key that is down by then
        // counts as a new press and wakes the machine, otherwise the keyboard is idle.
        if (kbState == KeyboardState::waitCyc && --kbDebounce <= 0) {
            kbDebounce = 0;
            if (keyDown) {
                kbState = KeyboardState::pressed;
                awake = true;
            } else {
                kbState = KeyboardState::idle;
            }
        }
        if (!awake) {
            return;
        }
        const InstState state = instState;
        // A ROM fetch reads at the address taken from C and leaves pc alone, since pc already
        // points at the following instruction.
        const uint16_t w = fetch(state == InstState::cxisa ? cxisaAddr : pc);
        // Instructions that set no carry thus leave it clear, and arithmetic can rely on starting
        // without a carry in.
        prevCarry = carry;
        carry = false;
        switch (state) {
        case InstState::longBranch:
            // Advanced before the branch completes, because a call pushes pc as its return
            // address: a call in words 0x100 and 0x101 returns to 0x102.
            ++pc;
            instState = InstState::norm;
            completeLongBranch(w);
            break;
        case InstState::cxisa:
            loadLiteral(w);
            break;
        case InstState::ldi:
            ++pc;
            loadLiteral(w);
            break;
        case InstState::norm:
        default:
            instState = InstState::norm;
            ++pc;
            // Decoded here rather than in a function of its own: this is the path nearly every
            // instruction takes, and the call would cost as much as a simple instruction.
            switch (NutInstruction::classOf(w)) {
            case NutInstruction::Class::special:
                special(w);
                break;
            case NutInstruction::Class::longBranch:
                instState = InstState::longBranch;
                firstWord = w;
                // Kept apart because the pass for the second word overwrites prevCarry with the
                // carry of the first word, which is clear.
                longBranchCarry = prevCarry;
                break;
            case NutInstruction::Class::arithmetic:
                arithmetic(w);
                break;
            case NutInstruction::Class::shortJump:
            default:
                shortJump(w);
                break;
            }
            break;
        }
        // Any state but norm means that a further word belongs to this instruction, so the loop
        // continues unless the machine has gone to sleep.
        if (!awake || instState == InstState::norm) {
            return;
        }
    }
}

// Bit 2 says whether the jump wants carry set or clear, and bits 3-9 hold a signed distance from
// -64 to 63.
void Nut::shortJump(uint16_t w) {
    const bool onCarry = (w & 4) != 0;
    if (onCarry != prevCarry) {
        return;
    }
    int offset = (w >> 3) & 0x7F;
    if (offset >= 64) {
        offset -= 128;
    }
    // The distance counts from the jump itself, but pc is already one past it, hence the -1. For a
    // jump at 0x200 with distance bits 0x7F, the offset is -1 and pc becomes 0x201 - 1 - 1 =
    // 0x1FF.
    pc = static_cast<uint16_t>(pc + offset - 1);
}

// Bit 0 of the second word is the carry wanted and bit 1 separates a jump from a call. The first
// word gives the low address byte and the second the high one: 0x0D1 followed by 0x04A gives 0x34
// and 0x12, a jump to 0x1234 when carry was clear.
void Nut::completeLongBranch(uint16_t w2) {
    const bool onCarry = (w2 & 1) != 0;
    if (onCarry != longBranchCarry) {
        return;
    }
    const auto target = static_cast<uint16_t>(((w2 >> 2) & 0xFF) << 8 | ((firstWord >> 2) & 0xFF));
    if (w2 & 2) {
        pc = target;
        return;
    }
    push(pc);
    pc = target;
    // A call into empty ROM comes straight back.
    if (fetch(target) == 0) {
        // This restores pc but not the whole stack: the deepest entry, which push dropped, comes
        // back as 0.
        pc = pop();
    }
}

// Puts the 10 bits of the word into digits 0-2 of C and keeps the other digits. 0x2A7 gives digit
// 0 = 7, digit 1 = 10 and digit 2 = 2; digit 2 gets only two bits, so it is at most 3.
void Nut::loadLiteral(uint16_t w) {
    const uint64_t digits = (w & 0xF) | (w >> 4 & 0xF) << 8 | (w >> 8 & 0x3) << 16;
    DigitLanes::merge(DigitLanes::load(c), {digits, 0}, DigitLanes::field(0, 2)).store(c);
    // Ends the extra pass; left in ldi or cxisa, the loop in executeInstruction would keep
    // loading.
    instState = InstState::norm;
}

// The newest address is at index 0 and the oldest falls off when the stack is full. Copying from
// the deep end up keeps each entry from being overwritten before it has moved.
void Nut::push(uint16_t address) {
    for (int i = stackDepth - 1; i > 0; --i) {
        stack[i] = stack[i - 1];
    }
    stack[0] = address;
}

// Zeros come in at the deep end, so popping more often than was pushed ends up returning address
// 0.
uint16_t Nut::pop() {
    const uint16_t top = stack[0];
    for (int i = 0; i < stackDepth - 1; ++i) {
        stack[i] = stack[i + 1];
    }
    stack[stackDepth - 1] = 0;
    return top;
}

// Digit 6 is the highest: digits 6 to 3 holding 1, 2, 3, 4 give 0x1234. The masks keep a digit
// above 15 from spilling into its neighbour.
uint16_t Nut::addressFromC() const {
    return static_cast<uint16_t>((c[6] & 0xF) << 12 | (c[5] & 0xF) << 8 | (c[4] & 0xF) << 4 |
                                 (c[3] & 0xF));
}

// --- Arithmetic class -------------------------------------------------------------------------

namespace {

// Whole registers move through DigitLanes too: a load finds its bytes in one earlier store, and
// is forwarded from it, only if every writer stores a register in the same pieces.
void assign(Nut::Register& x, const Nut::Register& y) {
    DigitLanes::load(y).store(x);
}

void exchange(Nut::Register& x, Nut::Register& y) {
    const DigitLanes oldX = DigitLanes::load(x);
    DigitLanes::load(y).store(x);
    oldX.store(y);
}

void clearField(Nut::Register& x, DigitLanes field) {
    (DigitLanes::load(x) & ~field).store(x);
}

void copyField(Nut::Register& x, const Nut::Register& y, DigitLanes field) {
    DigitLanes::merge(DigitLanes::load(x), DigitLanes::load(y), field).store(x);
}

void exchangeField(Nut::Register& x, Nut::Register& y, DigitLanes field) {
    // Both registers are read before either is written; otherwise the second merge would see
    // digits that were already exchanged.
    const DigitLanes oldX = DigitLanes::load(x);
    const DigitLanes oldY = DigitLanes::load(y);
    DigitLanes::merge(oldX, oldY, field).store(x);
    DigitLanes::merge(oldY, oldX, field).store(y);
}

bool anyInField(const Nut::Register& x, DigitLanes field) {
    return (DigitLanes::load(x) & field).any();
}

bool differentInField(const Nut::Register& x, const Nut::Register& y, DigitLanes field) {
    return ((DigitLanes::load(x) ^ DigitLanes::load(y)) & field).any();
}

// Masking before the shift keeps the digit above the field from moving in, so the top digit of the
// field becomes 0. The digit shifted out at the bottom is lost, because merge restores what lies
// outside. A field holding 7 8 9, highest first, becomes 0 7 8.
void shiftFieldRight(Nut::Register& x, DigitLanes field) {
    const DigitLanes old = DigitLanes::load(x);
    DigitLanes::merge(old, (old & field).towardsLow(), field).store(x);
}

// The mirror image: the lowest digit of the field becomes 0 and its highest is lost, so 7 8 9
// becomes 8 9 0.
void shiftFieldLeft(Nut::Register& x, DigitLanes field) {
    const DigitLanes old = DigitLanes::load(x);
    DigitLanes::merge(old, (old & field).towardsHigh(), field).store(x);
}

// Digit by digit, for registers holding a digit above 15 (only ever set from outside), which
// would overflow its lane.
void addByDigit(Nut::Register& x, const Nut::Register& y, const Nut::Register& z, int from, int to,
                bool decimal, bool& carry) {
    // Starting from x keeps its digits outside from..to.
    Nut::Register result = x;
    for (int i = from; i <= to; ++i) {
        const int sum = y[i] + z[i] + (carry ? 1 : 0);
        // In decimal 7 + 8 is 15, which carries; adding 6 gives 21, whose low four bits are the
        // digit 5.
        carry = sum > (decimal ? 9 : 15);
        result[i] = digitOf(decimal && carry ? sum + 6 : sum);
    }
    x = result;
}

void subtractByDigit(Nut::Register* x, const Nut::Register& y, const Nut::Register& z, int from,
                     int to, bool decimal, bool& carry) {
    // Without a destination the digits are still worked out but then dropped; only carry leaves
    // the function.
    Nut::Register result = x ? *x : zero;
    for (int i = from; i <= to; ++i) {
        // A sum of 16 or more means that no borrow was needed. In decimal 3 - 5 gives 3 + 10 + 1 =
        // 14, a borrow, and 14 + 10 = 24 leaves the digit 8; 7 - 5 gives 18, no borrow and the
        // digit 2.
        const int t = y[i] + (15 - z[i]) + (carry ? 0 : 1);
        carry = t < 16;
        result[i] = digitOf(decimal && carry ? t + 10 : t);
    }
    if (x) {
        *x = result;
    }
}

} // namespace

// The whole field is added at once in machine words. Carry goes through a local: a store through
// the byte array of a register may alias any member, which would force it to be reloaded.
void Nut::addDigits(Register& x, const Register& y, const Register& z, int from, int to) {
    const DigitLanes field = DigitLanes::field(from, to);
    const DigitLanes left = DigitLanes::load(y) & field;
    const DigitLanes right = DigitLanes::load(z) & field;
    bool carryOut = carry;
    // Both operands are already cut to the field, so an oversized digit elsewhere in a register
    // does not force the slow way.
    if ((left | right).digitsOnly()) {
        // In decimal 27 + 15, lane 0 is 7 + 5 + 0xF6 = 0x102: digit 2 and a carry. Lane 1 is 2 + 1
        // + 1 + 0xF6 = 0xFA, which did not overflow, so 10 + 10 modulo 16 gives 4 and the result
        // is 42.
        const DigitLanes sum = DigitLanes::add(left, right, field, from, decimal, carryOut);
        // The destination is loaded only for its digits outside the field, and the sum is complete
        // by now, so x may be the same register as y or z.
        DigitLanes::merge(DigitLanes::load(x), sum, field).store(x);
    } else {
        addByDigit(x, y, z, from, to, decimal, carryOut);
    }
    carry = carryOut;
}

// With x null only the borrow is computed (the comparison tests).
void Nut::subtractDigits(Register* x, const Register& y, const Register& z, int from, int to) {
    const DigitLanes field = DigitLanes::field(from, to);
    const DigitLanes left = DigitLanes::load(y) & field;
    const DigitLanes right = DigitLanes::load(z) & field;
    // Carry stands for a borrow here, both coming in and going out.
    bool borrow = carry;
    if ((left | right).digitsOnly()) {
        // In decimal 42 - 15, lane 0 is 2 + 10 + 0xF0 + 1 = 0xFD: no overflow, so a borrow, and 13
        // + 10 modulo 16 gives 7. Lane 1 is 4 + 14 + 0xF0 = 0x102: digit 2 and no borrow, for 27.
        const DigitLanes difference =
            DigitLanes::subtract(left, right, field, from, decimal, borrow);
        if (x) {
            DigitLanes::merge(DigitLanes::load(*x), difference, field).store(*x);
        }
    } else {
        subtractByDigit(x, y, z, from, to, decimal, borrow);
    }
    carry = borrow;
}

// Turns the field code into a range of digits, then applies the operation to that range alone. The
// lane table is indexed with the range, so from <= to has to hold and both must lie within 0-13.
void Nut::arithmetic(uint16_t w) {
    using Field = NutInstruction::Field;
    using Op = NutInstruction::Arithmetic;
    const int pt = pointer();
    int from = 0;
    int to = lastDigit;
    switch (NutInstruction::fieldOf(w)) {
    case Field::pointer:
        from = to = pt;
        break;
    case Field::exponent:
        to = expsize - 1;
        break;
    case Field::toPointer:
        to = pt;
        break;
    case Field::word:
        break;
    case Field::pointerToQ:
        from = p;
        // When Q is below P the field runs up to the top digit: P = 10 and Q = 3 select digits
        // 10-13, while P = 3 and Q = 10 select 3-10.
        to = q < p ? lastDigit : q;
        break;
    case Field::exponentSign:
        from = to = expsize - 1;
        break;
    case Field::mantissa:
        from = expsize;
        to = lastDigit - 1;
        break;
    case Field::sign:
    default:
        from = to = lastDigit;
        break;
    }
    first = from;
    last = to;
    // Read later by the C-or-A and C-and-A instructions. Other instruction classes do not change
    // it, so it describes the latest arithmetic instruction.
    prevTefLast = to;
    const DigitLanes field = DigitLanes::field(from, to);

    switch (NutInstruction::arithmeticOf(w)) {
    case Op::aZero:
        clearField(a, field);
        break;
    case Op::bZero:
        clearField(b, field);
        break;
    case Op::cZero:
        clearField(c, field);
        break;
    case Op::aExchangeB:
        exchangeField(a, b, field);
        break;
    case Op::bFromA:
        copyField(b, a, field);
        break;
    case Op::aExchangeC:
        exchangeField(a, c, field);
        break;
    case Op::cFromB:
        copyField(c, b, field);
        break;
    case Op::bExchangeC:
        exchangeField(b, c, field);
        break;
    case Op::aFromC:
        copyField(a, c, field);
        break;
    case Op::aPlusB:
        addDigits(a, a, b, from, to);
        break;
    case Op::aPlusC:
        addDigits(a, a, c, from, to);
        break;
    case Op::aPlusOne:
        // The carry in is the 1 that is added, so in decimal 099 becomes 100, and the carry out is
        // set only if the whole field overflows.
        carry = true;
        addDigits(a, a, zero, from, to);
        break;
    case Op::aMinusB:
        subtractDigits(&a, a, b, from, to);
        break;
    case Op::aMinusOne:
        // Taken as a borrow in, this is the 1 subtracted; a field of zeros turns into all nines in
        // decimal and leaves carry set.
        carry = true;
        subtractDigits(&a, a, zero, from, to);
        break;
    case Op::aMinusC:
        subtractDigits(&a, a, c, from, to);
        break;
    case Op::cPlusC:
        addDigits(c, c, c, from, to);
        break;
    case Op::cFromAPlusC:
        addDigits(c, a, c, from, to);
        break;
    case Op::cPlusOne:
        carry = true;
        addDigits(c, c, zero, from, to);
        break;
    case Op::cFromAMinusC:
        subtractDigits(&c, a, c, from, to);
        break;
    case Op::cMinusOne:
        carry = true;
        subtractDigits(&c, c, zero, from, to);
        break;
    case Op::cNegate:
        // Gives the complement of the field: in decimal 25 in a two-digit field becomes 75. Carry
        // is set unless the field was zero.
        subtractDigits(&c, zero, c, from, to);
        break;
    case Op::cNegateMinusOne:
        // The extra borrow makes each digit 9 minus itself in decimal, or 15 minus itself in
        // hexadecimal: decimal 25 becomes 74.
        carry = true;
        subtractDigits(&c, zero, c, from, to);
        break;
    case Op::bNotZero:
        carry = carry || anyInField(b, field);
        break;
    case Op::cNotZero:
        carry = carry || anyInField(c, field);
        break;
    case Op::aLessThanC:
        // A borrow out of the top digit means that A is smaller in this field. Equal fields leave
        // carry clear, and neither register changes.
        subtractDigits(nullptr, a, c, from, to);
        break;
    case Op::aLessThanB:
        subtractDigits(nullptr, a, b, from, to);
        break;
    case Op::aNotZero:
        carry = carry || anyInField(a, field);
        break;
    case Op::aNotEqualC:
        carry = carry || differentInField(a, c, field);
        break;
    case Op::aShiftRight:
        shiftFieldRight(a, field);
        break;
    case Op::bShiftRight:
        shiftFieldRight(b, field);
        break;
    case Op::cShiftRight:
        shiftFieldRight(c, field);
        break;
    case Op::aShiftLeft:
    default:
        shiftFieldLeft(a, field);
        break;
    }
}

// --- Special class ----------------------------------------------------------------------------

void Nut::undefined(uint16_t w) {
    // The count stops at INT_MAX, as going past it would be undefined behaviour for a signed
    // integer.
    if (badOps < INT_MAX) {
        ++badOps;
    }
    lastBadOp = w;
    // By now pc has moved past the instruction, so one is taken off to record its own address.
    lastBadPC = static_cast<uint16_t>(pc - 1);
}

void Nut::special(uint16_t w) {
    using Group = NutInstruction::Group;
    constexpr int other = NutInstruction::otherVariant;
    const int h = NutInstruction::variantOf(w);
    // Negative for a variant that names no digit or status bit. The groups that use it test for
    // that before shifting by it or storing it as a pointer.
    const int bit = tmap[h];
    switch (NutInstruction::groupOf(w)) {
    case Group::none:
        if (w != 0) {
            undefined(w);
        }
        break;
    case Group::clearStatus:
        if (h == other) {
            // Clears the low eight status bits only.
            s &= 0xFF00;
        } else if (bit < 0) {
            undefined(w);
        } else {
            s = static_cast<uint16_t>(s & ~(1u << bit));
        }
        break;
    case Group::setStatus:
        if (h == other) {
            // Acknowledges a key that is already up. While the key is still down this changes
            // nothing, so the program has to ask again after the release.
            if (kbState == KeyboardState::released) {
                kbState = KeyboardState::waitChk;
            }
        } else if (bit < 0) {
            undefined(w);
        } else {
            s = static_cast<uint16_t>(s | (1u << bit));
        }
        break;
    case Group::testStatus:
        if (h == other) {
            // Worked out before the state moves on. In waitChk the answer is no key, and this
            // first test after the acknowledgement is what starts the debounce countdown in
            // executeInstruction.
            carry = kbState == KeyboardState::pressed || kbState == KeyboardState::released;
            if (kbState == KeyboardState::waitChk) {
                kbState = KeyboardState::waitCyc;
                kbDebounce = kbdReleaseDebounceCycles;
            }
        } else if (bit < 0) {
            undefined(w);
        } else {
            carry = (s >> bit) & 1;
        }
        break;
    case Group::loadConstant: {
        int& pt = pointer();
        // Replaces the digit at the pointer, then steps the pointer down, so a run of these writes
        // a number from its high end: from digit 5 the constants 1, 2, 3 fill digits 5, 4, 3 and
        // leave the pointer at 2.
        DigitLanes::merge(DigitLanes::load(c), DigitLanes::at(pt, static_cast<uint64_t>(h)),
                          DigitLanes::field(pt, pt))
            .store(c);
        pt = pt == 0 ? lastDigit : pt - 1;
        break;
    }
    case Group::testPointer: {
        int& pt = pointer();
        if (h == other) {
            pt = pt == 0 ? lastDigit : pt - 1;
        } else if (bit < 0) {
            undefined(w);
        } else {
            carry = pt == bit;
        }
        break;
    }
    case Group::moves:
        // Variants 0, 4, 8 and 12 have to stop here, because special6 would treat an unlisted one
        // as the exchange of C and status.
        if ((h & 3) == 0) {
            undefined(w);
        } else {
            special6(h);
        }
        break;
    case Group::setPointer: {
        int& pt = pointer();
        if (h == other) {
            pt = pt == lastDigit ? 0 : pt + 1;
        } else if (bit < 0) {
            undefined(w);
        } else {
            pt = bit;
        }
        break;
    }
    case Group::control:
        special8(h);
        break;
    case Group::writeRegister:
        // Only the low digit of the address is replaced, and it stays so for later accesses: 0x25
        // with variant 9 becomes 0x29.
        ramAddr = (ramAddr & 0xF0) | h;
        ramWrite();
        break;
    case Group::testExtFlag:
        if (bit < 0) {
            undefined(w);
        } else {
            carry = (extFlag >> bit) & 1;
        }
        break;
    case Group::peripheral:
        special12(w, h);
        break;
    case Group::readRegister:
        // Variant 0 reads at the address already selected, so it cannot be used to pick the
        // register whose low digit is 0.
        if (h != 0) {
            ramAddr = (ramAddr & 0xF0) | h;
        }
        ramRead();
        break;
    case Group::rotateC:
        if (h == other) {
            break;
        }
        if (bit < 0) {
            undefined(w);
        } else {
            // The copy is needed since digits wrap round: rotating by 3 gives digit 0 the old
            // digit 3 and digit 13 the old digit 2, which has been overwritten by then.
            const Register old = c;
            for (int i = 0; i < wsize; ++i) {
                c[i] = old[(i + bit) % wsize];
            }
        }
        break;
    default:
        undefined(w);
        break;
    }
}

// Group 6: moves between C and G, M, F and the status bits (the undefined H values are sorted out
// by the caller).
void Nut::special6(int h) {
    using Move = NutInstruction::Move;
    const int pt = pointer();
    // There is no digit 14. With the pointer at 13, only the low digit of G pairs with C: the high
    // one is set to 0 when G is written and ignored when C is written.
    const bool top = pt == lastDigit;
    switch (static_cast<Move>(h)) {
    case Move::gFromC:
        g[0] = c[pt];
        g[1] = top ? 0 : c[pt + 1];
        break;
    case Move::cFromG:
        c[pt] = digitOf(g[0]);
        if (!top) {
            c[pt + 1] = digitOf(g[1]);
        }
        break;
    case Move::cExchangeG: {
        const uint8_t g0 = g[0];
        g[0] = c[pt];
        c[pt] = digitOf(g0);
        if (top) {
            g[1] = 0;
        } else {
            const uint8_t g1 = g[1];
            g[1] = c[pt + 1];
            c[pt + 1] = digitOf(g1);
        }
        break;
    }
    case Move::mFromC:
        assign(m, c);
        break;
    case Move::cFromM:
        assign(c, m);
        break;
    case Move::cExchangeM:
        exchange(c, m);
        break;
    case Move::fFromS:
        // Only the low eight status bits take part in moves with F and C; the upper ones keep
        // their values throughout this group.
        fo = static_cast<uint8_t>(s & 0xFF);
        break;
    case Move::sFromF:
        s = static_cast<uint16_t>((s & 0xFF00) | fo);
        break;
    case Move::fExchangeS: {
        const uint8_t low = static_cast<uint8_t>(s & 0xFF);
        s = static_cast<uint16_t>((s & 0xFF00) | fo);
        fo = low;
        break;
    }
    case Move::sFromC:
        s = static_cast<uint16_t>((s & 0xFF00) | (c[1] & 0xF) << 4 | (c[0] & 0xF));
        break;
    case Move::cFromS:
        c[0] = digitOf(s);
        c[1] = digitOf(s >> 4);
        break;
    case Move::cExchangeS:
    default: {
        // Saved first, or C would get back the digits it has just handed over.
        const uint16_t low = s & 0xFF;
        s = static_cast<uint16_t>((s & 0xFF00) | (c[1] & 0xF) << 4 | (c[0] & 0xF));
        c[0] = digitOf(low);
        c[1] = digitOf(low >> 4);
        break;
    }
    }
}

void Nut::special8(int h) {
    using Control = NutInstruction::Control;
    switch (static_cast<Control>(h)) {
    case Control::pop:
        pop();
        break;
    case Control::powerOff:
        powerOff();
        break;
    case Control::selectP:
        qSel = false;
        break;
    case Control::selectQ:
        qSel = true;
        break;
    case Control::pEqualsQ:
        carry = p == q;
        break;
    case Control::lowBattery:
        // The battery test therefore reports no low battery.
        carry = false;
        break;
    case Control::clearABC:
        a = b = c = zero;
        break;
    case Control::goToC:
        pc = addressFromC();
        break;
    case Control::cFromKey:
        // Code 0x32 puts 3 in digit 4 and 2 in digit 3, the low two digits of the address that
        // addressFromC builds.
        c[4] = digitOf((keyBuf & 0xFF) >> 4);
        c[3] = digitOf(keyBuf);
        break;
    case Control::hexadecimal:
        decimal = false;
        break;
    case Control::decimal:
        decimal = true;
        break;
    case Control::displayOff:
        displayEnable = false;
        // Dropped as well, so that a later toggle brings back a steady display; the toggle itself
        // leaves blinking as it is.
        displayBlink = false;
        break;
    case Control::displayToggle:
        displayEnable = !displayEnable;
        break;
    case Control::returnOnCarry:
        // The test uses prevCarry, because carry was cleared before this instruction began.
        if (prevCarry) {
            pc = pop();
        }
        break;
    case Control::returnOnNoCarry:
        if (!prevCarry) {
            pc = pop();
        }
        break;
    case Control::returnAlways:
    default:
        pc = pop();
        break;
    }
}

void Nut::special12(uint16_t w, int h) {
    using Peripheral = NutInstruction::Peripheral;
    switch (static_cast<Peripheral>(h)) {
    case Peripheral::displayBlink:
        displayEnable = true;
        displayBlink = true;
        break;
    case Peripheral::nFromC:
        assign(n, c);
        break;
    case Peripheral::cFromN:
        assign(c, n);
        break;
    case Peripheral::cExchangeN:
        exchange(c, n);
        break;
    case Peripheral::loadImmediate:
        instState = InstState::ldi;
        break;
    case Peripheral::pushC:
        push(addressFromC());
        break;
    case Peripheral::popC: {
        // Undoes addressFromC: the address goes into digits 6 to 3 and the rest of C stays.
        const uint16_t address = pop();
        c[6] = digitOf(address >> 12);
        c[5] = digitOf(address >> 8);
        c[4] = digitOf(address >> 4);
        c[3] = digitOf(address);
        break;
    }
    case Peripheral::goToKey:
        // Replaces the low byte of the advanced pc, so the jump stays in the page of the next
        // instruction: pc 0x1201 with key code 0x32 goes to 0x1232.
        pc = static_cast<uint16_t>((pc & 0xFF00) | (keyBuf & 0xFF));
        break;
    case Peripheral::selectRam:
        ramAddr = (c[1] & 0xF) << 4 | (c[0] & 0xF);
        break;
    case Peripheral::writeRam:
        ramWrite();
        break;
    case Peripheral::fetchFromRom:
        // The word is read in the next pass of executeInstruction, which puts it in digits 0-2 of
        // C.
        cxisaAddr = addressFromC();
        instState = InstState::cxisa;
        break;
    case Peripheral::cOrA:
    case Peripheral::cAndA: {
        const DigitLanes x = DigitLanes::load(c);
        const DigitLanes y = DigitLanes::load(a);
        (h == static_cast<int>(Peripheral::cOrA) ? x | y : x & y).store(c);
        // After an arithmetic instruction whose field reached digit 13 with a carry, the sign
        // digit of both registers follows the new lowest digit.
        if (prevCarry && prevTefLast == lastDigit) {
            c[lastDigit] = c[0];
            a[lastDigit] = c[0];
        }
        break;
    }
    default:
        undefined(w);
        break;
    }
}

// Sleeps with pc at 0, so the program resumes there on waking. A pending key press cancels the
// sleep, and a debounce still running is settled at once by whether the key is down.
void Nut::powerOff() {
    awake = false;
    pc = 0;
    if (kbState == KeyboardState::pressed) {
        awake = true;
    } else if (kbState == KeyboardState::waitCyc) {
        if (keyDown) {
            kbState = KeyboardState::pressed;
            awake = true;
        } else {
            kbState = KeyboardState::idle;
        }
    }
    // Tells the code at address 0 that the display was off. Carry survives the sleep, because
    // executeInstruction returns before touching it while the machine is not awake.
    if (!displayEnable) {
        carry = true;
    }
}

// --- RAM --------------------------------------------------------------------------------------

void Nut::ramWrite() {
    const int r = ramAddr & 0xFF;
    if (ramExists_[r] && isMemory(r)) {
        assign(ram[r], c);
    }
}

void Nut::ramRead() {
    const int r = ramAddr & 0xFF;
    // A read always replaces the whole of C, with zeros where there is no memory, whereas a write
    // to such an address changes nothing.
    if (!ramExists_[r] || !isMemory(r)) {
        assign(c, zero);
        return;
    }
    (DigitLanes::load(ram[r]) & DigitLanes::splat(0x0F)).store(c);
    // Digit 0 keeps bits 0 and 2 and copies each one up: 1 becomes 3, 4 becomes 12 and 5 becomes
    // 15.
    if (r == 25) {
        // Register 25 is wired with bit 0 doubled into bit 1 (and bit 2 into bit 3) of its
        // low digits.
        c[0] = static_cast<uint8_t>((c[0] & 5) * 3);
        // Digit 1 gets only bit 1 replaced, by a copy of bit 0: 5 becomes 7 and 2 becomes 0.
        c[1] = static_cast<uint8_t>((c[1] & 0xD) + (c[1] & 1) * 2);
    }
}

// --- Keyboard and display ---------------------------------------------------------------------

void Nut::pressKey(int scanCode) {
    keyBuf = scanCode;
    keyDown = true;
    // In any other state the exchange under way runs on. A key pressed during the countdown is
    // seen through keyDown when it ends; the new code has replaced the old one already.
    if (kbState == KeyboardState::idle) {
        kbState = KeyboardState::pressed;
    }
    awake = true;
}

void Nut::releaseKey() {
    keyDown = false;
    // A release during the other states only clears keyDown, which the debounce reads at its end.
    if (kbState == KeyboardState::pressed) {
        kbState = KeyboardState::released;
    }
}

Nut::Segments Nut::displaySegments() const {
    Segments segments{};
    // A display that is off gives no segments at all. Blinking is not looked at here, so the
    // result is the same in both phases.
    if (!displayEnable) {
        return segments;
    }
    for (int k = 0; k < displayDigits; ++k) {
        const Register& reg =
            ram[k < firstRightPosition ? displayRegisterLeft : displayRegisterRight];
        uint16_t mask = 0;
        for (int j = 0; j < 10; ++j) {
            const SegmentSource src = displayMap[k][j];
            // For example, bit 0 of position 1 is lit when digit 5 of register 9 has the bit of
            // value 2.
            if (reg[src.digit] & src.mask) {
                mask |= static_cast<uint16_t>(1u << j);
            }
        }
        segments[k] = mask;
    }
    return segments;
}

namespace {

// A member's snapshot form: arrays become lists (RAM one list of all its digits), enumerations
// and ints become 64-bit integers.
template <typename Member, typename Stored>
void take(const Member& member, Stored& stored) {
    if constexpr (std::is_same_v<Member, Nut::RamFile>) {
        stored.clear();
        stored.reserve(Nut::ramBytes);
        // Digit i of register r lands at r * wsize + i, the layout restore reads back. Addresses
        // without a register are included, which keeps the length fixed.
        for (const auto& reg : member) {
            stored.insert(stored.end(), reg.begin(), reg.end());
        }
    } else if constexpr (std::is_enum_v<Member>) {
        stored = static_cast<Stored>(member);
    } else if constexpr (std::is_arithmetic_v<Member>) {
        stored = member;
    } else {
        stored.assign(member.begin(), member.end());
    }
}

// The number of values a list of the member holds in a snapshot.
template <typename Member>
constexpr std::size_t storedSize(const Member& member) {
    if constexpr (std::is_same_v<Member, Nut::RamFile>) {
        return Nut::ramBytes;
    } else {
        return member.size();
    }
}

// Whether restore() can take the stored value for the member: a list of the member's length,
// and every value within the field's range.
template <typename Member, typename Stored>
bool fits(const NutField& field, const Member& member, const Stored& stored) {
    if constexpr (std::is_arithmetic_v<Stored>) {
        return field.accepts(static_cast<int64_t>(stored));
    } else {
        // The length is compared first; restore copies by the member's size and would read past
        // the end of a shorter list.
        return stored.size() == storedSize(member) &&
               std::all_of(stored.begin(), stored.end(),
                           [&](auto value) { return field.accepts(value); });
    }
}

} // namespace

Nut::State Nut::state() const {
    State snapshot;
    forEachStoredField(
        [](const NutField&, const auto& member, auto& stored) { take(member, stored); }, *this,
        snapshot);
    return snapshot;
}

Nut::Fields Nut::fields() const {
    Fields copy;
    forEachStoredField([](const NutField&, const auto& member, auto& copied) { copied = member; },
                       *this, copy);
    return copy;
}

bool Nut::restore(const State& snapshot) {
    // The first pass only checks and the second only writes, so a snapshot with one bad value is
    // refused with the machine unchanged.
    bool acceptable = true;
    forEachStoredField(
        [&](const NutField& field, const auto& member, const auto& stored) {
            acceptable = acceptable && fits(field, member, stored);
        },
        *this, snapshot);
    if (!acceptable) {
        return false;
    }
    forEachStoredField(
        [this](const NutField&, auto& member, const auto& stored) {
            using Member = std::remove_reference_t<decltype(member)>;
            if constexpr (std::is_same_v<Member, RamFile>) {
                // An address without a register keeps its zeros, whatever the snapshot holds.
                for (std::size_t r = 0; r < member.size(); ++r) {
                    if (ramExists_[r]) {
                        std::copy_n(stored.begin() + static_cast<std::ptrdiff_t>(r * wsize), wsize,
                                    member[r].begin());
                    }
                }
            } else if constexpr (std::is_same_v<Member, int>) {
                // Pointers and the RAM address are in range by now; the last field digit is only
                // ever compared with a digit index, so a value beyond int keeps its meaning as -1.
                member = stored >= INT_MIN && stored <= INT_MAX ? static_cast<int>(stored) : -1;
            } else if constexpr (std::is_arithmetic_v<Member> || std::is_enum_v<Member>) {
                member = static_cast<Member>(stored);
            } else {
                std::copy(stored.begin(), stored.end(), member.begin());
            }
        },
        *this, snapshot);
    // No key counts as held after a restore, whatever the keyboard was doing before; the next
    // pressKey starts from idle.
    keyDown = false;
    kbState = KeyboardState::idle;
    return true;
}

} // namespace quillet
