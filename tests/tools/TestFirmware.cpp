// Writes one of our test firmwares as a ROM object file to standard output, to try Quillet's
// firmware models by hand:  quillet-test-firmware echo > 15c.obj
//   echo     shows the scan code of each key pressed
//   counter  counts up ten times a second
#include "support/CounterFirmware.h"
#include "support/KeyEchoFirmware.h"
#include "support/NutAssembler.h"

#include <iostream>
#include <string_view>

int main(int argc, char** argv) {
    using namespace quillet::test;
    const std::string_view which = argc == 2 ? argv[1] : "";
    if (which == "echo") {
        std::cout << toObjectText(KeyEchoFirmware::image());
    } else if (which == "counter") {
        std::cout << toObjectText(CounterFirmware::image());
    } else {
        std::cerr << "usage: quillet-test-firmware echo|counter\n";
        return 2;
    }
    return 0;
}
