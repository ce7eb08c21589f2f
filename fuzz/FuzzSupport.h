// What every fuzz target shares: a check that stops the run with a message when a property
// fails, and the seeds a target writes into a fresh corpus when asked to.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quillet::fuzz {

struct FuzzSupport {
    using Bytes = std::vector<uint8_t>;

    // Aborts, so that libFuzzer keeps the input, when holds is false.
    static void require(bool holds, std::string_view what);

    // When QUILLET_FUZZ_SEEDS names a folder, writes the seeds there as seed-1, seed-2, ...
    // and ends the process; otherwise does nothing. Called from LLVMFuzzerInitialize.
    static void writeSeedsIfAsked(const std::vector<Bytes>& seeds);

    static Bytes bytesOf(std::string_view text);
};

} // namespace quillet::fuzz
