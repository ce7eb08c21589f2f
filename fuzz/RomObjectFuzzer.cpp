// Feeds arbitrary bytes to the ROM object file reader. Besides never failing, a read image must
// fit the address space, hold only 10-bit words, read back the same from lines written for it,
// and not change when the lines end in CR LF or the text starts with a byte order mark.
#include "FuzzSupport.h"
#include "nut/NutROM.h"
#include "support/KeyEchoFirmware.h"
#include "support/NutAssembler.h"

#include <algorithm>
#include <cstdio>
#include <string>

using quillet::NutROM;
using quillet::fuzz::FuzzSupport;

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// Only the words that are not zero, and the last address so that the length comes back too.
std::string linesFor(const std::vector<uint16_t>& image) {
    std::string text;
    for (std::size_t address = 0; address < image.size(); ++address) {
        if (image[address] != 0 || address + 1 == image.size()) {
            char line[16];
            std::snprintf(line, sizeof line, "%zx:%X\n", address, image[address]);
            text += line;
        }
    }
    return text;
}

std::string withCarriageReturns(std::string_view text) {
    std::string result;
    result.reserve(text.size() * 2);
    for (const char c : text) {
        if (c == '\n') {
            result += '\r';
        }
        result += c;
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using quillet::test::KeyEchoFirmware;
    FuzzSupport::writeSeedsIfAsked({
        FuzzSupport::bytesOf(quillet::test::toObjectText(KeyEchoFirmware::image())),
        FuzzSupport::bytesOf("# comment\r\n01F0 : 2e0\r\n7FF:0\n\n0005:FFFF\n"),
        FuzzSupport::bytesOf("\xEF\xBB\xBF"
                             "1FFF:3FF\xE2\x80\xA8"
                             "12:1\x0B"
                             "12:2"),
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto image = NutROM::parse(text);
    FuzzSupport::require(NutROM::parse(withCarriageReturns(text)) == image,
                         "CR LF line ends read differently from LF");
    if (!text.starts_with(byteOrderMark)) {
        FuzzSupport::require(NutROM::parse(std::string(byteOrderMark) + std::string(text)) == image,
                             "a byte order mark changes the image");
    }
    if (!image) {
        return 0;
    }
    FuzzSupport::require(!image->empty() && image->size() <= NutROM::maxWords, "image size");
    FuzzSupport::require(
        std::all_of(image->begin(), image->end(), [](uint16_t word) { return word <= 0x3FF; }),
        "a word wider than 10 bits");
    FuzzSupport::require(NutROM::parse(linesFor(*image)) == image,
                         "the image written as lines reads back differently");
    return 0;
}
