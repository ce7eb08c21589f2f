// The 14 digits of a register, one a byte, held in two machine words so that an instruction
// works on all the digits of its field at once instead of digit by digit.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace quillet {

struct DigitLanes {
    static constexpr int lanes = 14;
    static constexpr int lowLanes = 8;
    static constexpr uint64_t highBytes = 0x0000'FFFF'FFFF'FFFF;

    using Digits = std::array<uint8_t, lanes>;

    // Digits 0-7 in the bytes of low, digits 8-13 in bytes 0-5 of high.
    uint64_t low = 0;
    uint64_t high = 0;

    // Memory is read in the pieces it is written in (bytes 0-7, 8-11 and 12-13), so that a load
    // finds all its bytes in one earlier store, which the processor forwards without a stall.
    static DigitLanes load(const Digits& digits) {
        uint64_t front = 0;
        uint32_t middle = 0;
        uint16_t back = 0;
        std::memcpy(&front, digits.data(), sizeof front);
        std::memcpy(&middle, digits.data() + 8, sizeof middle);
        std::memcpy(&back, digits.data() + 12, sizeof back);
        return {front, middle | uint64_t{back} << 32};
    }

    void store(Digits& digits) const {
        const auto middle = static_cast<uint32_t>(high);
        const auto back = static_cast<uint16_t>(high >> 32);
        std::memcpy(digits.data(), &low, sizeof low);
        std::memcpy(digits.data() + 8, &middle, sizeof middle);
        std::memcpy(digits.data() + 12, &back, sizeof back);
    }

    // Every lane set to value.
    static constexpr DigitLanes splat(uint8_t value) {
        constexpr uint64_t ones = 0x0101'0101'0101'0101;
        return {ones * value, ones * value & highBytes};
    }

    // 0xFF in lanes first to last (0 <= first <= last < lanes).
    static constexpr DigitLanes field(int first, int last);

    // value in the given lane, nothing elsewhere.
    static constexpr DigitLanes at(int lane, uint64_t value) {
        return lane < lowLanes ? DigitLanes{value << 8 * lane, 0}
                               : DigitLanes{0, value << 8 * (lane - lowLanes)};
    }

    bool any() const { return (low | high) != 0; }

    // True when every lane holds a digit 0-15.
    bool digitsOnly() const { return ((low | high) & splat(0xF0).low) == 0; }

    // Each lane moved one lane down (towards digit 0); the top lane becomes 0.
    DigitLanes towardsLow() const { return {low >> 8 | high << 56, high >> 8}; }

    // Each lane moved one lane up; lane 0 becomes 0.
    DigitLanes towardsHigh() const { return {low << 8, (high << 8 | low >> 56) & highBytes}; }

    friend constexpr DigitLanes operator&(DigitLanes x, DigitLanes y) {
        return {x.low & y.low, x.high & y.high};
    }
    friend constexpr DigitLanes operator|(DigitLanes x, DigitLanes y) {
        return {x.low | y.low, x.high | y.high};
    }
    friend constexpr DigitLanes operator^(DigitLanes x, DigitLanes y) {
        return {x.low ^ y.low, x.high ^ y.high};
    }
    constexpr DigitLanes operator~() const { return {~low, ~high & highBytes}; }

    // Lanes of inField where field is set, lanes of outside elsewhere.
    static DigitLanes merge(DigitLanes outside, DigitLanes inField, DigitLanes field) {
        return (outside & ~field) | (inField & field);
    }

    // x + y + carry over the lanes of field, as one number of digits in decimal or hexadecimal;
    // x and y hold digits 0-15 and are zero outside the field. Returns the field's digits (zero
    // elsewhere) and leaves in carry the carry out of its top lane.
    static DigitLanes add(DigitLanes x, DigitLanes y, DigitLanes field, int first, bool decimal,
                          bool& carry) {
        return sum(x, y, field, first, decimal ? 0xF6 : 0xF0, decimal, carry);
    }

    // x - y - carry, likewise; carry becomes the borrow out of the top lane.
    static DigitLanes subtract(DigitLanes x, DigitLanes y, DigitLanes field, int first,
                               bool decimal, bool& carry) {
        // 15 - y turns the subtraction into an addition whose carry is the absence of a borrow.
        bool noBorrow = !carry;
        const DigitLanes difference =
            sum(x, y ^ (splat(0x0F) & field), field, first, 0xF0, decimal, noBorrow);
        carry = !noBorrow;
        return difference;
    }

private:
    // Lane by lane x + y + bias, with carry into lane first. The bias (256 minus the base) makes a
    // lane overflow into the next exactly when its digit carries, so the word's own carry chain
    // carries from digit to digit. A lane that did not overflow still holds the bias, which shows
    // in its top bit; in decimal such a lane gets 10 more modulo 16, which takes away the 6 an
    // addition's bias left and gives a subtraction's borrowed digit.
    static DigitLanes sum(DigitLanes x, DigitLanes y, DigitLanes field, int first, uint8_t bias,
                          bool decimal, bool& carry) {
        const DigitLanes start = (splat(bias) & field) | at(first, carry ? 1 : 0);
        // Digit sums are at most 30, so adding x and y cannot overflow a lane.
        const uint64_t partLow = x.low + y.low;
        const uint64_t low = partLow + start.low;
        const uint64_t high = x.high + y.high + start.high + (low < partLow ? 1 : 0);
        // Outside the field only the lane above it can be non-zero: it holds the carry out.
        carry = ((low & ~field.low) | (high & ~field.high)) != 0;
        DigitLanes digits = DigitLanes{low, high} & splat(0x0F) & field;
        if (decimal) {
            const DigitLanes kept = DigitLanes{low >> 7, high >> 7} & splat(1) & field;
            digits =
                DigitLanes{digits.low + kept.low * 10, digits.high + kept.high * 10} & splat(0x0F);
        }
        return digits;
    }
};

namespace digitLanesDetail {

// 0xFF in lanes 0 to count - 1, looked up: a shift by a variable number of lanes costs more.
inline constexpr std::array<DigitLanes, DigitLanes::lanes + 1> below = [] {
    std::array<DigitLanes, DigitLanes::lanes + 1> table{};
    for (int count = 1; count <= DigitLanes::lanes; ++count) {
        table[count] = table[count - 1] | DigitLanes::at(count - 1, 0xFF);
    }
    return table;
}();

} // namespace digitLanesDetail

constexpr DigitLanes DigitLanes::field(int first, int last) {
    return digitLanesDetail::below[last + 1] & ~digitLanesDetail::below[first];
}

} // namespace quillet
