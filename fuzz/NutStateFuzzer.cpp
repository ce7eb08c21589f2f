// Feeds arbitrary bytes to the processor snapshot decoder. A decoded snapshot must encode and
// decode to itself; a processor that refuses it must be left exactly as it was, and one that
// takes it must give a snapshot that another processor takes and gives back unchanged.
#include "FuzzSupport.h"
#include "nut/Nut.h"
#include "nut/NutStateCoding.h"
#include "support/KeyEchoFirmware.h"

#include <span>

using namespace quillet;
using quillet::fuzz::FuzzSupport;

namespace {

// Odd values that restore() still accepts: digits of G and RAM above 15, a long pointer value.
Nut::State unusualState() {
    Nut nut({}, 80);
    Nut::State state = nut.state();
    state.g = {0xFF, 0x10};
    state.ram[9 * Nut::wsize] = 0xAB;
    state.ram.back() = 0x10;
    state.prevTefLast = INT64_MIN;
    state.instState = 3;
    state.stack = {0xFFFF, 0, 1, 0x3FF};
    state.p = 13;
    state.qSel = true;
    state.awake = false;
    return state;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::vector<FuzzSupport::Bytes> seeds;
    Nut running(test::KeyEchoFirmware::image(), 40);
    for (int i = 0; i < 200; ++i) {
        running.executeInstruction();
    }
    for (const auto& state : {Nut({}, 40).state(), running.state(), unusualState()}) {
        if (const auto bytes = NutStateCoding::encode(state)) {
            seeds.push_back(*bytes);
        }
    }
    FuzzSupport::writeSeedsIfAsked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto state = NutStateCoding::decode(std::span<const uint8_t>(data, size));
    if (!state) {
        return 0;
    }
    const auto encoded = NutStateCoding::encode(*state);
    FuzzSupport::require(encoded.has_value(), "a decoded snapshot does not encode");
    FuzzSupport::require(NutStateCoding::decode(*encoded) == state,
                         "a snapshot changes when encoded and decoded");

    Nut nut({}, size % 2 == 0 ? 40 : 80);
    const Nut::State before = nut.state();
    if (!nut.restore(*state)) {
        FuzzSupport::require(nut.state() == before, "a refused snapshot changed the processor");
        return 0;
    }
    const Nut::State taken = nut.state();
    FuzzSupport::require(taken.a == state->a && taken.c == state->c && taken.pc == state->pc &&
                             taken.stack == state->stack && taken.ramAddr == state->ramAddr,
                         "a taken snapshot was not applied");
    Nut other({}, size % 2 == 0 ? 40 : 80);
    FuzzSupport::require(other.restore(taken), "a processor refuses another's snapshot");
    FuzzSupport::require(other.state() == taken, "a snapshot changes when restored again");
    return 0;
}
