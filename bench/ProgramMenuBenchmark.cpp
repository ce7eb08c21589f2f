// The cost of opening the context menu over a large program library: reading the library file
// when the menu opens and building the load and save entries. Budget: the menu of a
// 10,000-program library within 100 ms, read afresh from the file (cold) and from the store's
// cache (warm). hugeLibrary measures a library of 128 MB, 485,826 programs, just under the read
// limit; run each case alone to read its peak resident memory from peak_rss_MB:
//   build/bench/quillet_bench --benchmark_filter=hugeLibrary/programs:485826/cold:1
#include "BenchApplication.h"
#include "app/menus/ProgramActions.h"
#include "core/model/CalculatorModel.h"
#include "core/settings/AppSettings.h"
#include "core/settings/MemorySettingsStore.h"
#include "host/CalculatorBank.h"
#include "host/TestPlatform.h"
#include "programs/ProgramLibrary.h"
#include "programs/UserPrograms.h"
#include "support/TemporaryFolder.h"

#include <QMenu>
#include <array>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <vector>

namespace {

using namespace quillet;

const CalculatorModel& model() {
    return CalculatorModel::hp10c();
}

const ProgramMemory& memory() {
    return *model().programMemory;
}

// Writes a library of count programs, each with a name and twelve register lines, about 270
// bytes a program as in the library that stalled the menu. Written line by line, so that making
// the file adds nothing to the peak memory measured.
void writeLibrary(const std::filesystem::path& file, std::size_t count) {
    const auto addresses = memory().image.addresses();
    std::ofstream out(file, std::ios::binary);
    out << ProgramLibrary::format({}, memory());
    std::array<char, 32> line{};
    for (std::size_t i = 1; i <= count; ++i) {
        out << "PROGRAM " << i << "\nNAME Program " << i << "\n\n";
        for (std::size_t r = 0; r < 12 && r < addresses.size(); ++r) {
            std::snprintf(line.data(), line.size(), "%02X  %014zX\n",
                          static_cast<unsigned>(addresses[r]), 1 + (i + r) % 9);
            out << line.data();
        }
        out << "END\n\n";
    }
}

// The application's objects over a library file in a folder of its own.
struct Fixture {
    explicit Fixture(std::size_t count) {
        settings.setModelID(model().id);
        writeLibrary(store.fileFor(memory()), count);
    }

    // First, as the actions below make Qt objects that need the application.
    bool application = (bench::ensureApplication(), true);
    test::TestPlatform platform;
    CalculatorBank bank{platform.platform};
    MemorySettingsStore settingsStore;
    AppSettings settings{settingsStore};
    test::TemporaryFolder folder;
    UserPrograms store{folder.path()};
    ProgramActions actions{bank, settings, store, nullptr};
};

void openMenu(ProgramActions& actions) {
    QMenu menu;
    actions.addContextItems(menu);
    benchmark::DoNotOptimize(menu.actions().size());
}

// range(0): the number of programs; range(1): 1 reads the file afresh for every menu. The peak
// resident memory is the whole run's, so it is the case's own only when the case runs alone.
void contextMenu(benchmark::State& state) {
    Fixture fixture(static_cast<std::size_t>(state.range(0)));
    const bool cold = state.range(1) == 1;
    openMenu(fixture.actions);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            UserPrograms store{fixture.folder.path()};
            ProgramActions actions{fixture.bank, fixture.settings, store, nullptr};
            state.ResumeTiming();
            openMenu(actions);
        } else {
            openMenu(fixture.actions);
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["file_MB"] =
        static_cast<double>(std::filesystem::file_size(fixture.store.fileFor(memory()))) / 1e6;
}
BENCHMARK(contextMenu)
    ->ArgsProduct({{100, 10000}, {1, 0}})
    ->ArgNames({"programs", "cold"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(contextMenu)
    ->Name("hugeLibrary")
    ->ArgsProduct({{485826}, {1, 0}})
    ->ArgNames({"programs", "cold"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
