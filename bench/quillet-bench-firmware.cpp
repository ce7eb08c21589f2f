// Prints one of our test firmwares as ROM object file text, for the application benchmark
// (bench/measure-app) to install in its private data folder.
#include "support/CounterFirmware.h"
#include "support/KeyEchoFirmware.h"
#include "support/NutAssembler.h"

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

using namespace quillet::test;

int main(int argc, char** argv) {
    const std::string_view name = argc == 2 ? argv[1] : "";
    std::vector<uint16_t> image;
    if (name == "key-echo") {
        image = KeyEchoFirmware::image();
    } else if (name == "counter") {
        image = CounterFirmware::image();
    } else {
        std::fputs("usage: quillet-bench-firmware key-echo|counter\n", stderr);
        return 2;
    }
    std::fputs(toObjectText(image).c_str(), stdout);
    return 0;
}
