// Tells for each firmware model where its ROM object file was found, switches the model on as
// the application does on a first start, and prints what its display then shows, drawn with
// characters and as text.
#include "core/lcd/DisplayText.h"
#include "core/model/CalculatorModel.h"
#include "core/platform/FixedFirmware.h"
#include "core/platform/ManualClock.h"
#include "core/platform/ManualTimerService.h"
#include "core/platform/ResourceFolders.h"
#include "core/settings/MemorySettingsStore.h"
#include "host/MicrocodeCalculator.h"
#include "nut/ROMLoader.h"

#include <array>
#include <cstdio>
#include <string>

using namespace quillet;

namespace {

// Four text rows: the seven bars in three, the annunciators in the fourth.
std::array<std::string, 4> draw(const LCDContent& content) {
    std::array<std::string, 4> rows;
    for (const uint16_t mask : content.segments) {
        const auto lit = [mask](int bit) { return (mask >> bit) & 1; };
        const char point = lit(8) ? ',' : lit(7) ? '.' : ' ';
        rows[0] += std::string(" ") + (lit(0) ? '_' : ' ') + "  ";
        rows[1] +=
            std::string(lit(5) ? "|" : " ") + (lit(6) ? '_' : ' ') + (lit(1) ? '|' : ' ') + ' ';
        rows[2] +=
            std::string(lit(4) ? "|" : " ") + (lit(3) ? '_' : ' ') + (lit(2) ? '|' : ' ') + point;
        rows[3] += lit(9) ? " *  " : "    ";
    }
    return rows;
}

} // namespace

int main(int, char** argv) {
    const auto folders = ResourceFolders::forProcess(argv[0]).searchOrder();
    // Nothing of the user's continuous memory is read or written: every model starts fresh.
    MemorySettingsStore store;
    SettingsStore::setStandard(&store);
    ManualClock clock;
    ManualTimerService timers{clock};
    ChangeNotifier willTerminate;
    // Each calculator runs the image found here, so what is shown is what the file gave.
    FixedFirmware firmware;
    const Platform platform{store, clock, timers, firmware, willTerminate, {}, {}};
    int found = 0;
    for (const auto& model : CalculatorModel::all()) {
        const auto fileName = model.romFileName();
        if (!fileName) {
            continue;
        }
        const auto rom = ROMLoader::find(*fileName, folders);
        if (!rom) {
            std::printf("%s: no usable %s found\n", model.name.c_str(), fileName->c_str());
            continue;
        }
        ++found;
        std::printf("%s: %s (%zu words)\n", model.name.c_str(), rom->file.c_str(),
                    rom->image.size());
        firmware.install(model.modelId, rom->image);
        const MicrocodeCalculator calculator(model, platform);
        for (const auto& row : draw(calculator.display())) {
            std::printf("    %s\n", row.c_str());
        }
        std::printf("    \"%s\"\n", DisplayText::of(calculator.display()).c_str());
    }
    if (found == 0) {
        std::printf("\nQuillet ships no firmware. Folders searched, in order:\n");
        for (const auto& folder : folders) {
            std::printf("    %s\n", folder.c_str());
        }
    }
    return 0;
}
