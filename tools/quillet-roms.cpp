// Tells for each firmware model where its ROM object file was found, switches the model on as
// the application does on a first start, and prints what its display then shows, drawn with
// characters and as text. With --disassemble FILE it prints that ROM object file as a listing.
#include "core/files/RegularFile.h"
#include "core/lcd/DisplayText.h"
#include "core/model/CalculatorModel.h"
#include "core/platform/FixedFirmware.h"
#include "core/platform/ManualClock.h"
#include "core/platform/ManualTimerService.h"
#include "core/platform/ResourceFolders.h"
#include "core/settings/MemorySettingsStore.h"
#include "host/MicrocodeCalculator.h"
#include "nut/NutROM.h"
#include "nut/ROMLoader.h"
#include "nut/inspection/NutDisassembler.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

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

constexpr std::string_view usage =
    "usage: quillet-roms                      where each model's ROM object file is found, and\n"
    "                                         what the model shows when switched on\n"
    "       quillet-roms --disassemble FILE   the ROM object file as a listing: address, words,\n"
    "                                         instruction, jump and call targets as addresses\n"
    "       quillet-roms --help\n";

int fail(const std::string& message) {
    std::fprintf(stderr, "quillet-roms: %s\n", message.c_str());
    return 2;
}

// Read without waiting: a pipe, a device or a folder in the file's place is refused.
int disassemble(const std::string& file) {
    const std::string named = "\"" + file + "\"";
    const auto read = RegularFile::read(file);
    switch (read.status) {
    case RegularFile::Status::read:
        break;
    case RegularFile::Status::missing:
        return fail("cannot read " + named + ": there is no such file");
    case RegularFile::Status::folder:
        return fail(named + " is a folder, not a ROM object file");
    case RegularFile::Status::notRegular:
        return fail(named + " is not a regular file");
    case RegularFile::Status::tooLarge:
    case RegularFile::Status::failed:
        return fail("cannot read " + named + ": " + read.problem().message());
    }
    const auto image = NutROM::parse(read.bytes);
    if (!image) {
        return fail(named + " is not a ROM object file");
    }
    for (const auto& line : NutDisassembler::listing(*image)) {
        std::printf("%s\n", line.c_str());
    }
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : fail("cannot write the listing");
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (argc == 2 && (first == "--help" || first == "-h")) {
        std::printf("%s", usage.data());
        return 0;
    }
    if (argc == 3 && first == "--disassemble") {
        return disassemble(argv[2]);
    }
    if (argc != 1) {
        std::fprintf(stderr, "%s", usage.data());
        return 2;
    }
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
