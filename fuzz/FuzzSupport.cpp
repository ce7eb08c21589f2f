/*
 * Installs an in-memory settings store during static initialisation and gives the fuzz targets
 * helpers, two of which can end the process themselves.
 */
#include "FuzzSupport.h"

#include "core/settings/MemorySettingsStore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace quillet::fuzz {

namespace {

// Every target runs over a store of its own before libFuzzer calls it, never the user's settings.
[[maybe_unused]] const bool settingsInstalled = [] {
    // Static, because setStandard() is handed its address and the store must outlive this lambda.
    static MemorySettingsStore store;
    SettingsStore::setStandard(&store);
    return true;
}();

} // namespace

void FuzzSupport::require(bool holds, std::string_view what) {
    if (holds) {
        return;
    }
    // A string_view need not end in NUL, so the precision bounds what is printed.
    std::fprintf(stderr, "property failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

void FuzzSupport::writeSeedsIfAsked(const std::vector<Bytes>& seeds) {
    const char* folder = std::getenv("QUILLET_FUZZ_SEEDS");
    // Unset and empty both mean no request, and fuzzing goes on.
    if (folder == nullptr || *folder == '\0') {
        return;
    }
    std::filesystem::create_directories(folder);
    int number = 0;
    for (const auto& seed : seeds) {
        const auto file = std::filesystem::path(folder) / ("seed-" + std::to_string(++number));
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.data()),
                  static_cast<std::streamsize>(seed.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
            std::exit(1);
        }
    }
    std::exit(0);
}

FuzzSupport::Bytes FuzzSupport::bytesOf(std::string_view text) {
    // Copies by length, so the NUL between a snapshot's JSON and its key bytes survives.
    return Bytes(text.begin(), text.end());
}

} // namespace quillet::fuzz
