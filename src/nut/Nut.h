// The Nut processor of the calculators: registers, flags, return stack, keyboard scanner,
// display flags, RAM and the ROM image it executes, one instruction per call.
#pragma once

#include "core/lcd/LCDContent.h"
#include "nut/NutField.h"

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The fields a snapshot keeps, in its order: name, type in the processor, type in the snapshot,
// form in the snapshot, and the lowest and highest value restore() takes for the field or for
// each of its digits or entries. The processor's members, Nut::State and
// Nut::forEachStoredField are written from this one list.
#define QUILLET_NUT_STORED_FIELDS(FIELD)                                                           \
    FIELD(a, Register, Digits, number, 0, 15)                                                      \
    FIELD(b, Register, Digits, number, 0, 15)                                                      \
    FIELD(c, Register, Digits, number, 0, 15)                                                      \
    FIELD(m, Register, Digits, number, 0, 15)                                                      \
    FIELD(n, Register, Digits, number, 0, 15)                                                      \
    FIELD(g, DigitPair, Digits, number, 0, UINT8_MAX)                                              \
    FIELD(p, int, int64_t, number, 0, wsize - 1)                                                   \
    FIELD(q, int, int64_t, number, 0, wsize - 1)                                                   \
    FIELD(qSel, bool, bool, number, 0, 1)                                                          \
    FIELD(fo, uint8_t, uint8_t, number, 0, UINT8_MAX)                                              \
    FIELD(decimal, bool, bool, number, 0, 1)                                                       \
    FIELD(carry, bool, bool, number, 0, 1)                                                         \
    FIELD(prevCarry, bool, bool, number, 0, 1)                                                     \
    FIELD(prevTefLast, int, int64_t, number, INT64_MIN, INT64_MAX)                                 \
    FIELD(s, uint16_t, uint16_t, number, 0, UINT16_MAX)                                            \
    FIELD(extFlag, uint16_t, uint16_t, number, 0, UINT16_MAX)                                      \
    FIELD(pc, uint16_t, uint16_t, number, 0, UINT16_MAX)                                           \
    FIELD(stack, ReturnStack, Words, number, 0, UINT16_MAX)                                        \
    FIELD(cxisaAddr, uint16_t, uint16_t, number, 0, UINT16_MAX)                                    \
    FIELD(instState, InstState, int64_t, number, 0, static_cast<int>(InstState::ldi))              \
    FIELD(firstWord, uint16_t, uint16_t, number, 0, UINT16_MAX)                                    \
    FIELD(longBranchCarry, bool, bool, number, 0, 1)                                               \
    FIELD(awake, bool, bool, number, 0, 1)                                                         \
    FIELD(ramAddr, int, int64_t, number, 0, maxRAM - 1)                                            \
    FIELD(ram, RamFile, Digits, bytes, 0, UINT8_MAX)                                               \
    FIELD(displayEnable, bool, bool, number, 0, 1)                                                 \
    FIELD(displayBlink, bool, bool, number, 0, 1)

namespace quillet {

class Nut {
public:
    static constexpr int wsize = 14;
    static constexpr int expsize = 3;
    static constexpr int stackDepth = 4;
    static constexpr int maxRAM = 256;
    static constexpr int displayDigits = LCDContent::positions;
    static constexpr int kbdReleaseDebounceCycles = 32;
    // Bit or digit number selected by the 4-bit field of status, pointer and flag instructions;
    // -1 where there is none.
    static constexpr std::array<int8_t, 16> tmap = {3, 4, 5, 10, 8, 6,  11, -1,
                                                    2, 9, 7, 13, 1, 12, 0,  -1};

    using Register = std::array<uint8_t, wsize>;
    using Segments = std::array<uint16_t, displayDigits>;
    using DigitPair = std::array<uint8_t, 2>;
    using ReturnStack = std::array<uint16_t, stackDepth>;
    using RamFile = std::array<Register, maxRAM>;
    // The snapshot's lists.
    using Digits = std::vector<uint8_t>;
    using Words = std::vector<uint16_t>;

    enum class Reg { a, b, c };
    enum class InstState : uint8_t { norm = 0, longBranch = 1, cxisa = 2, ldi = 3 };
    enum class KeyboardState : uint8_t {
        idle = 0,
        pressed = 1,
        released = 2,
        waitChk = 3,
        waitCyc = 4
    };

    // Continuous memory: everything a switched-off calculator keeps, as a plain record. The
    // lists keep the lengths they were decoded with; restore() checks them. RAM is all 256
    // registers, register 0 first and digit 0 first within each: one digit a byte.
    struct State {
#define QUILLET_NUT_SNAPSHOT_FIELD(name, Member, Stored, ...) Stored name{};
        QUILLET_NUT_STORED_FIELDS(QUILLET_NUT_SNAPSHOT_FIELD)
#undef QUILLET_NUT_SNAPSHOT_FIELD

        friend bool operator==(const State&, const State&) = default;
    };
    static constexpr std::size_t ramBytes = static_cast<std::size_t>(maxRAM) * wsize;

    // Calls visit(field, object.name...) for each stored field in the snapshot's order, with
    // that member of every object given: processors, snapshots or both.
    template <typename Visit, typename... Objects>
    static void forEachStoredField(Visit&& visit, Objects&... objects) {
#define QUILLET_NUT_VISIT_FIELD(name, Member, Stored, form, low, high)                             \
    visit(NutField{#name, NutField::Form::form, low, high}, objects.name...);
        QUILLET_NUT_STORED_FIELDS(QUILLET_NUT_VISIT_FIELD)
#undef QUILLET_NUT_VISIT_FIELD
    }

    // The stored fields as the processor holds them, copied out of it: what a trace compares
    // before and after an instruction.
    struct Fields {
#define QUILLET_NUT_COPIED_FIELD(name, Member, ...) Member name{};
        QUILLET_NUT_STORED_FIELDS(QUILLET_NUT_COPIED_FIELD)
#undef QUILLET_NUT_COPIED_FIELD

        friend bool operator==(const Fields&, const Fields&) = default;
    };

    static std::optional<InstState> instStateFromRaw(int raw);
    static std::optional<KeyboardState> keyboardStateFromRaw(int raw);

    Nut(const std::vector<uint16_t>& rom, int ramSize);

    // Power-on reset; keeps RAM, G, F, the return stack and the arithmetic mode.
    void reset();
    // Runs one whole instruction, both words of a two-word form.
    void executeInstruction();
    void pressKey(int scanCode);
    void releaseKey();
    // The snapshot of the processor's continuous memory; keyboard, diagnostics and the scratch
    // of the running instruction are not part of it.
    State state() const;
    Fields fields() const;
    // Applies a snapshot after checking its lengths and ranges; on refusal returns false and
    // leaves the processor exactly as it was. A key held when it was taken is not held after.
    bool restore(const State& snapshot);
    // The 11 segment masks decoded from display registers 9 and 10; blank while the display is off.
    Segments displaySegments() const;

    // The image as loaded, each word cut to 10 bits; words beyond the address space are dropped.
    std::vector<uint16_t> rom() const {
        return {words_.begin(), words_.begin() + static_cast<std::ptrdiff_t>(romSize_)};
    }
    // The word the processor fetches at address: 0 beyond the image.
    uint16_t romWord(uint16_t address) const {
        return fetch(address);
    }
    const std::array<bool, maxRAM>& ramExists() const {
        return ramExists_;
    }

    // The register file, public like the pins of the real chip: the host, the snapshot and
    // the tests read and set it directly: the stored fields, then the keyboard scanner, which
    // the snapshot does not keep.
#define QUILLET_NUT_MEMBER_FIELD(name, Member, ...) Member name{};
    QUILLET_NUT_STORED_FIELDS(QUILLET_NUT_MEMBER_FIELD)
#undef QUILLET_NUT_MEMBER_FIELD
    bool keyDown = false;
    KeyboardState kbState = KeyboardState::idle;
    int kbDebounce = 0;
    int keyBuf = 0;
    // Diagnostics and the field of the last arithmetic instruction, not part of the snapshot.
    int badOps = 0;
    uint16_t lastBadOp = 0;
    uint16_t lastBadPC = 0;
    int first = 0, last = 0;

private:
    int& pointer() {
        return qSel ? q : p;
    }
    uint16_t fetch(uint16_t address) const {
        return words_[address];
    }
    void completeLongBranch(uint16_t w2);
    void shortJump(uint16_t w);
    void loadLiteral(uint16_t w);
    void arithmetic(uint16_t w);
    void special(uint16_t w);
    void special6(int h);
    void special8(int h);
    void special12(uint16_t w, int h);
    void undefined(uint16_t w);
    void push(uint16_t address);
    uint16_t pop();
    uint16_t addressFromC() const;
    void powerOff();
    void ramWrite();
    void ramRead();
    void addDigits(Register& x, const Register& y, const Register& z, int from, int to);
    void subtractDigits(Register* x, const Register& y, const Register& z, int from, int to);

    static constexpr std::size_t addressSpace = std::size_t{UINT16_MAX} + 1;
    // The ROM padded with zeros to the whole address space, so that a fetch needs no bounds check.
    std::vector<uint16_t> words_;
    std::size_t romSize_;
    std::array<bool, maxRAM> ramExists_{};
};

} // namespace quillet
