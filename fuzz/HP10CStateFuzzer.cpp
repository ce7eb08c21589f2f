// Feeds arbitrary text to the HP-10C snapshot decoder, then runs the engine from what it took.
// The input is the JSON text, optionally followed by a NUL and key bytes that are pressed in
// turn. A decoded snapshot must encode and decode to itself, the engine's repair of it must be
// stable, and the engine must survive the keys and a running program with any stored numbers.
#include "FuzzSupport.h"
#include "hp10c/HP10C.h"
#include "hp10c/HP10CMemoryImage.h"
#include "hp10c/HP10CStateCoding.h"

#include <algorithm>
#include <string>

using namespace quillet;
using quillet::fuzz::FuzzSupport;

namespace {

constexpr std::size_t maxKeys = 64;
constexpr uint8_t advanceByte = 0xFF;
constexpr uint8_t withONBit = 0x80;
constexpr KeyCode runStopKey = KeyCode::runStop;

// One key byte: 0xFF lets a second pass, one with the top bit set is pressed while ON is held,
// any other is a key pressed and released.
void press(HP10C& engine, uint8_t byte) {
    if (byte == advanceByte) {
        engine.advance(ticksPerSecond);
    } else if ((byte & withONBit) != 0) {
        engine.pressWithON(KeyCode{byte & ~withONBit});
    } else {
        engine.keyDown(KeyCode{byte});
        engine.keyUp();
    }
}

void requireStableCoding(const HP10C::State& state, std::string_view what) {
    std::string error;
    const auto again = HP10CStateCoding::decode(HP10CStateCoding::encode(state), &error);
    FuzzSupport::require(again == state, what);
}

std::string withKeys(const HP10C::State& state, std::string_view keys) {
    return HP10CStateCoding::encode(state) + '\0' + std::string(keys);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    HP10C::State odd;
    odd.x = Num{true, 18446744073709551615ULL, -9223372036854775807LL - 1};
    odd.y = Num{false, 9999999999, 99};
    odd.registers[3] = Num{false, 1, 9223372036854775807LL};
    odd.lines = 79;
    odd.program[0] = Op{Op::Code::sqrt, 0};
    odd.program[1] = Op{Op::Code::gto, 0};
    odd.message.reset();
    FuzzSupport::writeSeedsIfAsked({
        FuzzSupport::bytesOf(HP10CStateCoding::encode(HP10C::State{})),
        FuzzSupport::bytesOf(withKeys(odd, "\x1F\xFF\xFF\x1F\x14\x1A\x0A")),
        FuzzSupport::bytesOf(withKeys(HP10C::State{}, "\x94\x9E\xB0\xFF\xFF\xFF\xFF\xFF")),
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto end = std::min(input.find('\0'), input.size());
    const std::string_view json = input.substr(0, end);
    const std::string_view keys = input.substr(std::min(end + 1, input.size()));

    std::string error;
    const auto state = HP10CStateCoding::decode(json, &error);
    if (!state) {
        FuzzSupport::require(!error.empty(), "a refused snapshot without a reason");
        return 0;
    }
    requireStableCoding(*state, "a snapshot changes when encoded and decoded");

    HP10C engine(*state);
    const HP10C::State repaired = engine.state();
    requireStableCoding(repaired, "a repaired snapshot changes when encoded and decoded");
    FuzzSupport::require(HP10C(repaired).state() == repaired, "repairing twice changes more");

    // Loading clears the registers the program has taken, which a snapshot need not have done.
    ProgramContent image = hp10c::memoryImage(engine.state());
    HP10C loaded;
    if (loaded.loadMemoryImage(image)) {
        for (int k = engine.registersAvailable(); k < HP10C::registerCount; ++k) {
            image.registers[HP10C::firstRegister + k] = hp10c::digits(Num::zero);
        }
        FuzzSupport::require(hp10c::memoryImage(loaded.state()) == image,
                             "a loaded image reads back differently");
    }

    for (const char key : keys.substr(0, std::min(keys.size(), maxKeys))) {
        press(engine, static_cast<uint8_t>(key));
        engine.screen();
    }
    engine.keyDown(runStopKey);
    engine.keyUp();
    for (int second = 0; second < 3; ++second) {
        engine.advance(ticksPerSecond);
    }
    engine.segments();
    requireStableCoding(engine.state(), "the state after running changes when encoded");
    return 0;
}
