// Tells for each firmware model where its ROM object file was found, switches the model on and
// prints what its display then shows, drawn with characters.
#include "core/CalculatorModel.h"
#include "core/KeyCode.h"
#include "core/Keyboard.h"
#include "core/ResourceFolders.h"
#include "nut/Nut.h"
#include "nut/ROMLoader.h"

#include <array>
#include <cstdio>
#include <string>

using namespace quillet;

namespace {

void run(Nut& nut, int instructions) {
    for (int i = 0; i < instructions; ++i) {
        nut.executeInstruction();
    }
}

// Four text rows: the seven bars in three, the annunciators in the fourth.
std::array<std::string, 4> draw(const Nut::Segments& segments) {
    std::array<std::string, 4> rows;
    for (const uint16_t mask : segments) {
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
    int found = 0;
    for (const auto& model : CalculatorModel::all()) {
        if (!model.romFile) {
            continue;
        }
        const auto rom = ROMLoader::find(*model.romFile, folders);
        if (!rom) {
            std::printf("%s: no usable %s.obj found\n", model.name.c_str(), model.romFile->c_str());
            continue;
        }
        ++found;
        std::printf("%s: %s (%zu words)\n", model.name.c_str(), rom->file.c_str(),
                    rom->image.size());
        Nut nut(rom->image, model.ramRegisters);
        nut.pressKey(*Keyboard::nutCode(KeyCode::on));
        run(nut, 200);
        nut.releaseKey();
        run(nut, 3000);
        for (const auto& row : draw(nut.displaySegments())) {
            std::printf("    %s\n", row.c_str());
        }
    }
    if (found == 0) {
        std::printf("\nQuillet ships no firmware. Folders searched, in order:\n");
        for (const auto& folder : folders) {
            std::printf("    %s\n", folder.c_str());
        }
    }
    return 0;
}
