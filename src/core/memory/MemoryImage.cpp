/*
 * Builds the list of RAM registers for each calculator model, with a mask telling which digits of
 * each belong to the image, plus the storage range and, for some models, a mode bit. One make
 * function per model fills the list in image order, and a table ties each function to its model.
 * The images are built together on first use, and callers get references to those shared
 * constants.
 */
#include "core/memory/MemoryImage.h"

#include "core/model/HP10CLayout.h"

#include <algorithm>
#include <array>

namespace quillet {

namespace {

using Register = MemoryImage::Register;

constexpr uint8_t inImage = 0x0F;

// Both ends are included, so 0xE0 to 0xFC appends 29 registers.
void appendFull(std::vector<Register>& registers, int first, int last) {
    for (int address = first; address <= last; ++address) {
        registers.push_back(Register::full(address));
    }
}

MemoryImage makeHP10C() {
    MemoryImage image;
    using Layout = HP10CLayout;
    // The last address is first plus count minus 1, because appendFull takes a closed range.
    appendFull(image.registers, Layout::firstRegister,
               Layout::firstRegister + Layout::registerCount - 1);
    appendFull(image.registers, Layout::lowestProgramRegister, Layout::programStart);
    image.registers.push_back(Register::digits(Layout::programEnd, 0, 2));
    image.storage = {Layout::firstRegister, Layout::programStart};
    return image;
}

MemoryImage makeHP11C() {
    MemoryImage image;
    appendFull(image.registers, 0xE0, 0xFC);
    image.registers.push_back(Register::digits(0xFE, 0, 2));
    image.registers.push_back(Register::full(0xFF));
    image.storage = {0xE0, 0xFC};
    return image;
}

MemoryImage makeHP12C() {
    MemoryImage image;
    appendFull(image.registers, 0xE0, 0xE9);
    // EA is not part of the image.
    appendFull(image.registers, 0xEB, 0xFD);
    // Digits 3 to 11 stay out, a gap that the first-to-last form of digits cannot express.
    image.registers.push_back(Register::digits(0xFE, {0, 1, 2, 12, 13}));
    // The range covers EA although the image leaves it out, so membership has to be read from
    // registers, not from storage.
    image.storage = {0xE0, 0xFD};
    return image;
}

MemoryImage makeHP15C() {
    MemoryImage image;
    // This assignment replaces the whole list, so it has to come before appendFull.
    image.registers = {
        Register::digits(0x14, 0, 2), Register::full(0x15),          Register::full(0x16),
        Register::full(0x17),         Register::digits(0x19, 2, 13), Register::digits(0x1A, 6, 13),
    };
    appendFull(image.registers, 0xC0, 0xFF);
    image.storage = {0xC0, 0xFF};
    image.modeBit = ModeBit::hp15cComplex();
    return image;
}

MemoryImage makeHP16C() {
    MemoryImage image;
    appendFull(image.registers, 0xE0, 0xFC);
    image.registers.push_back(Register::digits(0xFE, 0, 2));
    image.registers.push_back(Register::full(0xFF));
    // Digit 13 has to be in the image because the mode bit's test reads it. The register comes
    // last despite its low address: the list is in image order, not sorted.
    image.registers.push_back(Register::digits(0x06, 10, 13));
    image.storage = {0xE0, 0xFC};
    image.modeBit = ModeBit::hp16cFloat();
    return image;
}

struct Row {
    ModelId model;
    MemoryImage (*make)();
};

// Looked up by indexOf(model), so the rows have to stand in that order.
constexpr std::array<Row, modelCount> rows{{
    {.model = ModelId::hp10c, .make = makeHP10C},
    {.model = ModelId::hp11c, .make = makeHP11C},
    {.model = ModelId::hp12c, .make = makeHP12C},
    {.model = ModelId::hp15c, .make = makeHP15C},
    {.model = ModelId::hp16c, .make = makeHP16C},
}};
static_assert(hasOneRowPerModel(rows));

} // namespace

Register Register::full(int address) {
    Register reg{address, {}};
    reg.masks.fill(inImage);
    return reg;
}

Register Register::digits(int address, int first, int last) {
    Register reg{address, {}};
    // Raising first to 0 before the loop keeps a negative index out of the cast below. With 6 and
    // 13 this marks eight digits; with first above last it marks none.
    for (int index = std::max(first, 0); index <= last && index < 14; ++index) {
        reg.masks[static_cast<std::size_t>(index)] = inImage;
    }
    return reg;
}

// The order of the indices does not matter, and a repeated one just sets the same mask again.
Register Register::digits(int address, std::initializer_list<int> indices) {
    Register reg{address, {}};
    for (const int index : indices) {
        if (index >= 0 && index < 14) {
            reg.masks[static_cast<std::size_t>(index)] = inImage;
        }
    }
    return reg;
}

std::vector<int> MemoryImage::addresses() const {
    std::vector<int> result;
    result.reserve(registers.size());
    for (const auto& reg : registers) {
        result.push_back(reg.address);
    }
    return result;
}

const MemoryImage& MemoryImage::of(ModelId model) {
    // A function-local static: the first call for any model runs every make function, with
    // initialization that is thread-safe by the language rules. The returned references stay valid
    // until static objects are destroyed at exit.
    static const auto images = perModel([](ModelId each) { return rows[indexOf(each)].make(); });
    return images[indexOf(model)];
}

const MemoryImage& MemoryImage::hp10c() {
    return of(ModelId::hp10c);
}
const MemoryImage& MemoryImage::hp11c() {
    return of(ModelId::hp11c);
}
const MemoryImage& MemoryImage::hp12c() {
    return of(ModelId::hp12c);
}
const MemoryImage& MemoryImage::hp15c() {
    return of(ModelId::hp15c);
}
const MemoryImage& MemoryImage::hp16c() {
    return of(ModelId::hp16c);
}

} // namespace quillet
