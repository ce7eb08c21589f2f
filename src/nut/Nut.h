// The Nut processor of the calculators: registers, flags, return stack, keyboard scanner,
// display flags, RAM and the ROM image it executes, one instruction per call.
#pragma once

#include "core/LCDContent.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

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
    // lists keep the lengths they were decoded with; restore() checks them.
    struct State {
        std::vector<uint8_t> a, b, c, m, n;
        std::vector<uint8_t> g;
        int64_t p = 0;
        int64_t q = 0;
        bool qSel = false;
        uint8_t fo = 0;
        bool decimal = false;
        bool carry = false;
        bool prevCarry = false;
        int64_t prevTefLast = 0;
        uint16_t s = 0;
        uint16_t extFlag = 0;
        uint16_t pc = 0;
        std::vector<uint16_t> stack;
        uint16_t cxisaAddr = 0;
        int64_t instState = 0;
        uint16_t firstWord = 0;
        bool longBranchCarry = false;
        bool awake = false;
        int64_t ramAddr = 0;
        // All 256 registers, register 0 first and digit 0 first within each: one digit a byte.
        std::vector<uint8_t> ram;
        bool displayEnable = false;
        bool displayBlink = false;

        friend bool operator==(const State&, const State&) = default;
    };
    static constexpr std::size_t ramBytes = static_cast<std::size_t>(maxRAM) * wsize;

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
    // Applies a snapshot after checking its lengths and ranges; on refusal returns false and
    // leaves the processor exactly as it was. A key held when it was taken is not held after.
    bool restore(const State& snapshot);
    // The 11 segment masks decoded from display registers 9 and 10; blank while the display is off.
    Segments displaySegments() const;

    // The image as loaded, each word cut to 10 bits; words beyond the address space are dropped.
    std::vector<uint16_t> rom() const {
        return {words_.begin(), words_.begin() + static_cast<std::ptrdiff_t>(romSize_)};
    }
    const std::array<bool, maxRAM>& ramExists() const { return ramExists_; }

    // The register file, public like the pins of the real chip: the host, the snapshot and
    // the tests read and set it directly.
    Register a{}, b{}, c{}, m{}, n{};
    std::array<uint8_t, 2> g{};
    int p = 0, q = 0;
    bool qSel = false;
    uint8_t fo = 0;
    bool decimal = false;
    bool carry = false;
    bool prevCarry = false;
    int prevTefLast = 0;
    uint16_t s = 0;
    uint16_t extFlag = 0;
    uint16_t pc = 0;
    std::array<uint16_t, stackDepth> stack{};
    uint16_t cxisaAddr = 0;
    InstState instState = InstState::norm;
    uint16_t firstWord = 0;
    bool longBranchCarry = false;
    bool keyDown = false;
    KeyboardState kbState = KeyboardState::idle;
    int kbDebounce = 0;
    int keyBuf = 0;
    bool awake = false;
    int ramAddr = 0;
    std::array<Register, maxRAM> ram{};
    bool displayEnable = false;
    bool displayBlink = false;
    int badOps = 0;
    uint16_t lastBadOp = 0;
    uint16_t lastBadPC = 0;
    int first = 0, last = 0;

private:
    int& pointer() { return qSel ? q : p; }
    uint16_t fetch(uint16_t address) const { return words_[address]; }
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
