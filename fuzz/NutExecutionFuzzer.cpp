// Runs the processor for 10,000 instructions on an arbitrary ROM image from an arbitrary
// starting state, with keys pressed and released along the way. After every instruction the
// registers, pointers and flags must be within their ranges, and at the end the processor's
// snapshot must encode, decode and restore into a fresh processor unchanged.
//
// Input: a flags byte (bit 0: the 80-register chip; bit 1: the state follows as a snapshot, a
// 16-bit length and its bytes, rather than as raw fields), the state, a count of key events and
// the events, then the ROM image as 16-bit little-endian words. Missing bytes read as zero.
#include "FuzzSupport.h"
#include "nut/Nut.h"
#include "nut/NutStateCoding.h"
#include "support/KeyEchoFirmware.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <type_traits>

using namespace quillet;
using quillet::fuzz::FuzzSupport;

namespace {

constexpr int instructions = 10000;
constexpr int maxKeyEvents = 16;
constexpr int maxRamWrites = 32;
constexpr uint8_t releaseCode = 0xFF;
constexpr uint8_t largeChip = 1;
constexpr uint8_t fromSnapshot = 2;

class InputReader {
public:
    explicit InputReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint8_t byte() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
    uint16_t word() {
        const uint8_t low = byte();
        return static_cast<uint16_t>(low | byte() << 8);
    }
    std::span<const uint8_t> take(std::size_t count) {
        const auto part = bytes_.subspan(at_, std::min(count, bytes_.size() - at_));
        at_ += part.size();
        return part;
    }
    std::span<const uint8_t> rest() { return take(bytes_.size() - at_); }

private:
    std::span<const uint8_t> bytes_;
    std::size_t at_ = 0;
};

struct KeyEvent {
    int instruction = 0;
    uint8_t code = 0;
};

// Every field straight from the bytes, kept only as far into range as restore() demands, so
// that the processor starts from states no firmware would leave: any pc, stack, status and
// pending instruction, and G and RAM digits above 15.
Nut::State rawState(InputReader& in, Nut::State state) {
    for (auto* reg : {&state.a, &state.b, &state.c, &state.m, &state.n}) {
        for (auto& digit : *reg) {
            digit = in.byte() & 0x0F;
        }
    }
    for (auto& digit : state.g) {
        digit = in.byte();
    }
    state.p = in.byte() % Nut::wsize;
    state.q = in.byte() % Nut::wsize;
    const uint8_t flags = in.byte();
    state.qSel = (flags & 0x01) != 0;
    state.decimal = (flags & 0x02) != 0;
    state.carry = (flags & 0x04) != 0;
    state.prevCarry = (flags & 0x08) != 0;
    state.longBranchCarry = (flags & 0x10) != 0;
    state.awake = (flags & 0x20) == 0;
    state.displayEnable = (flags & 0x40) != 0;
    state.displayBlink = (flags & 0x80) != 0;
    state.fo = in.byte();
    state.prevTefLast = static_cast<int8_t>(in.byte());
    state.s = in.word();
    state.extFlag = in.word();
    state.pc = in.word();
    for (auto& entry : state.stack) {
        entry = in.word();
    }
    state.cxisaAddr = in.word();
    state.instState = in.byte() % 4;
    state.firstWord = in.word();
    state.ramAddr = in.byte();
    const int writes = in.byte() % (maxRamWrites + 1);
    for (int i = 0; i < writes; ++i) {
        const std::size_t reg = in.byte();
        for (int digit = 0; digit < Nut::wsize; ++digit) {
            state.ram[reg * Nut::wsize + static_cast<std::size_t>(digit)] = in.byte();
        }
    }
    return state;
}

// The number type a member holds, through arrays of arrays.
template <typename T>
struct Innermost {
    using Type = T;
};
template <typename T, std::size_t size>
struct Innermost<std::array<T, size>> {
    using Type = typename Innermost<T>::Type;
};

// Whether a member, or each of its digits or entries, lies in the range restore() takes for it.
// The checks steer nothing, so they are left out of the coverage instrumentation, which would
// more than double the time an input takes.
template <typename T>
__attribute__((no_sanitize("coverage"))) bool withinRange(const NutField& field, const T& value) {
    if constexpr (std::is_enum_v<T>) {
        return field.accepts(static_cast<int64_t>(value));
    } else if constexpr (std::is_arithmetic_v<T>) {
        return field.accepts(value);
    } else {
        using Number = typename Innermost<T>::Type;
        // A range as wide as the type holds every value: RAM, G and the stack.
        if (field.low <= std::numeric_limits<Number>::min() &&
            field.high >= std::numeric_limits<Number>::max()) {
            return true;
        }
        bool within = true;
        for (const auto& entry : value) {
            within = within && withinRange(field, entry);
        }
        return within;
    }
}

struct RangeCheck {
    template <typename T>
    __attribute__((no_sanitize("coverage"))) void operator()(const NutField& field,
                                                             const T& member) const {
        if (!withinRange(field, member)) {
            FuzzSupport::require(false, std::string(field.name) + " out of range");
        }
    }
};

// Every stored field stays within what a snapshot may hold.
void requireInRange(const Nut& nut) {
    Nut::forEachStoredField(RangeCheck{}, nut);
    FuzzSupport::require(nut.first >= 0 && nut.first <= nut.last && nut.last < Nut::wsize,
                         "a field out of range");
}

FuzzSupport::Bytes snapshotInput(uint8_t flags, const Nut::State& state,
                                 const std::vector<KeyEvent>& keys,
                                 const std::vector<uint16_t>& rom) {
    const auto snapshot = NutStateCoding::encode(state).value_or(FuzzSupport::Bytes{});
    FuzzSupport::Bytes input = {static_cast<uint8_t>(flags | fromSnapshot),
                                static_cast<uint8_t>(snapshot.size() & 0xFF),
                                static_cast<uint8_t>(snapshot.size() >> 8)};
    input.insert(input.end(), snapshot.begin(), snapshot.end());
    input.push_back(static_cast<uint8_t>(keys.size()));
    for (const auto& key : keys) {
        input.push_back(static_cast<uint8_t>(key.instruction & 0xFF));
        input.push_back(static_cast<uint8_t>(key.instruction >> 8));
        input.push_back(key.code);
    }
    for (const uint16_t word : rom) {
        input.push_back(static_cast<uint8_t>(word & 0xFF));
        input.push_back(static_cast<uint8_t>(word >> 8));
    }
    return input;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const auto firmware = test::KeyEchoFirmware::image();
    const std::vector<KeyEvent> keys = {
        {100, 0x13}, {400, releaseCode}, {3000, 0x87}, {3100, releaseCode}};
    FuzzSupport::Bytes raw(101, 0);
    for (const uint16_t word : firmware) {
        raw.push_back(static_cast<uint8_t>(word & 0xFF));
        raw.push_back(static_cast<uint8_t>(word >> 8));
    }
    FuzzSupport::writeSeedsIfAsked({
        snapshotInput(0, Nut(firmware, 40).state(), keys, firmware),
        snapshotInput(largeChip, Nut(firmware, 80).state(), {}, firmware),
        raw,
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InputReader in(std::span<const uint8_t>(data, size));
    const uint8_t flags = in.byte();
    const int ramSize = (flags & largeChip) != 0 ? 80 : 40;

    std::optional<Nut::State> start;
    if ((flags & fromSnapshot) != 0) {
        start = NutStateCoding::decode(in.take(in.word()));
    } else {
        start = rawState(in, Nut({}, ramSize).state());
    }
    std::vector<KeyEvent> keys(in.byte() % (maxKeyEvents + 1));
    for (auto& key : keys) {
        key.instruction = in.word() % instructions;
        key.code = in.byte();
    }
    std::stable_sort(keys.begin(), keys.end(), [](const KeyEvent& x, const KeyEvent& y) {
        return x.instruction < y.instruction;
    });
    const auto romBytes = in.rest();
    std::vector<uint16_t> rom(romBytes.size() / 2);
    for (std::size_t i = 0; i < rom.size(); ++i) {
        rom[i] = static_cast<uint16_t>(romBytes[2 * i] | romBytes[2 * i + 1] << 8);
    }

    Nut nut(std::move(rom), ramSize);
    if (start) {
        nut.restore(*start);
    }
    auto key = keys.begin();
    for (int i = 0; i < instructions; ++i) {
        for (; key != keys.end() && key->instruction == i; ++key) {
            if (key->code == releaseCode) {
                nut.releaseKey();
            } else {
                nut.pressKey(key->code);
            }
        }
        nut.executeInstruction();
        requireInRange(nut);
        if (i % 1000 == 0) {
            nut.displaySegments();
        }
    }

    const Nut::State end = nut.state();
    const auto encoded = NutStateCoding::encode(end);
    FuzzSupport::require(encoded && NutStateCoding::decode(*encoded) == end,
                         "the final snapshot changes when encoded and decoded");
    Nut other({}, ramSize);
    FuzzSupport::require(other.restore(end) && other.state() == end,
                         "the final snapshot does not restore unchanged");
    return 0;
}
