// Robustness: the processor running a ROM of random words, with keys pressed and released along
// the way, keeps every register and flag within its range after each instruction.
#include "nut/Nut.h"

#include <array>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace quillet::test {
namespace {

constexpr int romWords = 4096;
constexpr int steps = 300000;

// Words a uniform draw seldom gives but that change the most state: power off, the keyboard,
// RAM, table reads, jumps by register, the return stack and the display flags.
constexpr std::array<uint16_t, 16> busyWords = {0x060, 0x3C8, 0x3CC, 0x220, 0x230, 0x1E0,
                                                0x330, 0x130, 0x3E0, 0x270, 0x2F0, 0x038,
                                                0x170, 0x1B0, 0x320, 0x030};

std::vector<uint16_t> randomRom(std::mt19937& random) {
    std::uniform_int_distribution<int> word(0, 0x3FF);
    std::uniform_int_distribution<int> busy(0, 8 * static_cast<int>(busyWords.size()) - 1);
    std::vector<uint16_t> rom(romWords);
    for (auto& w : rom) {
        const auto pick = static_cast<size_t>(busy(random));
        w = pick < busyWords.size() ? busyWords[pick] : static_cast<uint16_t>(word(random));
    }
    return rom;
}

bool digitsInRange(const Nut::Register& r) {
    for (const uint8_t digit : r) {
        if (digit > 15) {
            return false;
        }
    }
    return true;
}

// The first invariant the processor breaks, or an empty text.
std::string brokenInvariant(const Nut& nut) {
    if (nut.p < 0 || nut.p > 13 || nut.q < 0 || nut.q > 13) {
        return "pointer out of range: p " + std::to_string(nut.p) + ", q " + std::to_string(nut.q);
    }
    if (nut.ramAddr < 0 || nut.ramAddr > 255) {
        return "ramAddr " + std::to_string(nut.ramAddr);
    }
    for (const auto* r : {&nut.a, &nut.b, &nut.c, &nut.m, &nut.n}) {
        if (!digitsInRange(*r)) {
            return "register digit above 15";
        }
    }
    if (nut.g[0] > 15 || nut.g[1] > 15) {
        return "G digit above 15";
    }
    if (nut.first < 0 || nut.first > nut.last || nut.last > 13) {
        return "field " + std::to_string(nut.first) + ".." + std::to_string(nut.last);
    }
    if (nut.kbDebounce < 0 || nut.kbDebounce > Nut::kbdReleaseDebounceCycles) {
        return "debounce count " + std::to_string(nut.kbDebounce);
    }
    if (nut.instState != Nut::InstState::norm) {
        return "instruction left half done";
    }
    if (!Nut::keyboardStateFromRaw(static_cast<int>(nut.kbState))) {
        return "keyboard state " + std::to_string(static_cast<int>(nut.kbState));
    }
    for (const uint16_t mask : nut.displaySegments()) {
        if ((mask & 0xFC00) != 0) {
            return "display mask with bits 10-15";
        }
    }
    return {};
}

TEST(NutRandomRom, RandomWordsKeepTheStateInRange) {
    constexpr std::array<int, 8> keys = {0x13, 0xC3, 0x18, 0x88, 0x35, 0x70, 0x84, 0xC5};
    for (const int ramSize : {40, 80}) {
        SCOPED_TRACE(ramSize);
        std::mt19937 random(20240611u + static_cast<unsigned>(ramSize));
        Nut nut(randomRom(random), ramSize);
        std::uniform_int_distribution<int> keyEvent(0, 499);
        std::uniform_int_distribution<int> keyChoice(0, static_cast<int>(keys.size()) - 1);
        std::uniform_int_distribution<int> address(0, romWords - 1);
        int asleep = 0;
        for (int i = 0; i < steps; ++i) {
            // Roughly one press and one release every 500 instructions, in any order.
            switch (keyEvent(random)) {
            case 0:
                nut.pressKey(keys[static_cast<size_t>(keyChoice(random))]);
                break;
            case 1:
                nut.releaseKey();
                break;
            default:
                break;
            }
            // Random code soon settles into a tight loop, and outside the image every word is a
            // no-operation: restart it at a random address now and then, and bring it back
            // into the image whenever it leaves.
            if (i % 2000 == 0) {
                nut.pc = static_cast<uint16_t>(address(random));
            }
            if (nut.pc >= romWords) {
                nut.pc = static_cast<uint16_t>(nut.pc % romWords);
            }
            const uint16_t pcBefore = nut.pc;
            nut.executeInstruction();
            asleep += nut.awake ? 0 : 1;
            const std::string broken = brokenInvariant(nut);
            ASSERT_TRUE(broken.empty())
                << broken << " after instruction " << i << " at " << pcBefore;
        }
        // The random program must have exercised sleeping as well as running.
        EXPECT_GT(asleep, 0);
        EXPECT_LT(asleep, steps);
        EXPECT_GT(nut.badOps, 0);
    }
}

} // namespace
} // namespace quillet::test
