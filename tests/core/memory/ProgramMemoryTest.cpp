/*
 * Checks which calculator registers are saved with a program, which digits of each are kept, and
 * how the pieces are found for each model. A MemoryImage lists registers with their digit masks in
 * a fixed order, and ProgramMemory adds the file header, the user file name and the addresses of
 * the program's start and end. A ModeBit reads loaded RAM to tell whether a mode is on. The last
 * test ties these together by looking up every model and comparing its entries with the named
 * ones.
 */
#include "core/memory/ProgramMemory.h"

#include "core/model/CalculatorModel.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace quillet {
namespace {

using Register = MemoryImage::Register;
using Masks = std::array<uint8_t, 14>;

// Mask of a digit that is kept: all four of its bits. Digits that are left out have mask 0.
constexpr uint8_t in = 0x0F;

TEST(ProgramMemoryTest, RegisterConstructorsMaskTheChosenDigits) {
    struct Case {
        const char* name;
        Register reg;
        Masks masks;
    };
    // Both forms of digits() ignore positions outside 0 to 13. The range -3 to 20 therefore equals
    // a full register, and of the list -1, 13, 14 only digit 13 remains. Range ends are inclusive:
    // 0 to 2 selects three digits.
    const std::array<Case, 5> cases{{
        {"full", Register::full(0xE0), {in, in, in, in, in, in, in, in, in, in, in, in, in, in}},
        {"range", Register::digits(0xFE, 0, 2), {in, in, in}},
        {"list",
         Register::digits(0xFE, {0, 1, 2, 12, 13}),
         {in, in, in, 0, 0, 0, 0, 0, 0, 0, 0, 0, in, in}},
        {"range past the ends", Register::digits(0x06, -3, 20), Register::full(0x06).masks},
        {"list past the ends",
         Register::digits(0x06, {-1, 13, 14}),
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, in}},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.reg.masks, c.masks);
    }
    EXPECT_EQ(Register::digits(0xFE, 0, 2).address, 0xFE);
}

// Both ends are included; a first address above the last gives an empty list.
std::vector<int> range(int first, int last) {
    std::vector<int> addresses;
    for (int address = first; address <= last; ++address) {
        addresses.push_back(address);
    }
    return addresses;
}

// Keeps the parts in the order given, without sorting or removing duplicates, because the order of
// the registers is part of what is compared.
std::vector<int> joined(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

TEST(ProgramMemoryTest, ImagesListTheirRegistersInImageOrder) {
    struct Case {
        const char* name;
        const MemoryImage& image;
        std::vector<int> addresses;
        MemoryImage::AddressRange storage;
    };
    // The order isn't always ascending: the HP-16C's register 0x06 comes last, after 0xFF. The
    // storage range is a pair of end addresses and neither follows from the list nor bounds it.
    // The HP-10C's runs from 0xE0 to 0xFC although the list skips 0xEA to 0xF0, and the HP-15C's
    // starts at 0xC0 although six lower registers are saved as well.
    const std::array<Case, 5> cases{{
        {"HP-10C",
         MemoryImage::hp10c(),
         joined({range(0xE0, 0xE9), range(0xF1, 0xFC), {0xFE}}),
         {0xE0, 0xFC}},
        {"HP-11C", MemoryImage::hp11c(), joined({range(0xE0, 0xFC), {0xFE, 0xFF}}), {0xE0, 0xFC}},
        {"HP-12C",
         MemoryImage::hp12c(),
         joined({range(0xE0, 0xE9), range(0xEB, 0xFD), {0xFE}}),
         {0xE0, 0xFD}},
        {"HP-15C",
         MemoryImage::hp15c(),
         joined({{0x14, 0x15, 0x16, 0x17, 0x19, 0x1A}, range(0xC0, 0xFF)}),
         {0xC0, 0xFF}},
        {"HP-16C",
         MemoryImage::hp16c(),
         joined({range(0xE0, 0xFC), {0xFE, 0xFF, 0x06}}),
         {0xE0, 0xFC}},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.image.addresses(), c.addresses);
        EXPECT_EQ(c.image.storage, c.storage);
    }
}

// The end pointer and the partial registers carry only the digits the firmware uses.
TEST(ProgramMemoryTest, PartialRegistersMaskTheirDigits) {
    // Index 29 is register 0xFE, because 0xE0 to 0xFC fill the 29 entries before it.
    EXPECT_EQ(MemoryImage::hp11c().registers[29], Register::digits(0xFE, 0, 2));
    EXPECT_EQ(MemoryImage::hp12c().registers.back(), Register::digits(0xFE, {0, 1, 2, 12, 13}));
    EXPECT_EQ(MemoryImage::hp15c().registers[0], Register::digits(0x14, 0, 2));
    EXPECT_EQ(MemoryImage::hp15c().registers[4], Register::digits(0x19, 2, 13));
    EXPECT_EQ(MemoryImage::hp15c().registers[5], Register::digits(0x1A, 6, 13));
    EXPECT_EQ(MemoryImage::hp16c().registers.back(), Register::digits(0x06, 10, 13));
}

// Builds RAM of 256 registers in which one digit is set by the caller. The address must lie within
// 0 to 255 and the digit within the register, since neither index is checked.
std::vector<ProgramContent::Digits> ramWith(int address, int digit, uint8_t value) {
    std::vector<ProgramContent::Digits> ram(256);
    ram[static_cast<std::size_t>(address)][static_cast<std::size_t>(digit)] = value;
    return ram;
}

TEST(ProgramMemoryTest, ModeBitsFollowTheLoadedRam) {
    const auto& complex = ModeBit::hp15cComplex();
    // The complex mode counts as off only in this state, with digit 13 at 0xC and digit 12 at 0.
    // Changing either digit turns it on.
    auto withoutComplex = ramWith(0x15, 13, 0xC);
    EXPECT_FALSE(complex.isSet(withoutComplex));
    withoutComplex[0x15][12] = 1;
    EXPECT_TRUE(complex.isSet(withoutComplex));
    EXPECT_TRUE(complex.isSet(ramWith(0x15, 13, 0xB)));
    // Empty RAM has no register 0x15 to read. The complex bit then reports set, while the float
    // bit below reports not set, so the two must not share one default.
    EXPECT_TRUE(complex.isSet({}));
    EXPECT_EQ(complex.statusBit, 3);
    EXPECT_EQ(complex.annunciator, (ModeBit::Annunciator{0x0A, 8, 0x01}));

    const auto& floating = ModeBit::hp16cFloat();
    // Here the sense is reversed: 0xC in digit 13 means the mode is on. The same value in digit 12
    // has no effect.
    EXPECT_TRUE(floating.isSet(ramWith(0x06, 13, 0xC)));
    EXPECT_FALSE(floating.isSet(ramWith(0x06, 12, 0xC)));
    EXPECT_FALSE(floating.isSet({}));
    EXPECT_EQ(floating.statusBit, 10);
    EXPECT_FALSE(floating.annunciator);

    EXPECT_EQ(MemoryImage::hp15c().modeBit, complex);
    EXPECT_EQ(MemoryImage::hp16c().modeBit, floating);
    EXPECT_FALSE(MemoryImage::hp11c().modeBit);
}

TEST(ProgramMemoryTest, EveryModelHasItsLayoutAndItsOwnFile) {
    for (const auto& model : CalculatorModel::all()) {
        SCOPED_TRACE(model.id);
        // Stops the test if a model has no program memory, because the lines below dereference it.
        ASSERT_TRUE(model.programMemory);
        std::string header = model.name;
        // The header is the model's name without hyphens, so HP-15C gives HP15C and the user file
        // HP15CPrograms.
        std::erase(header, '-');
        EXPECT_EQ(model.programMemory->header, header);
        EXPECT_EQ(model.programMemory->userFile, header + "Programs");
        EXPECT_EQ(model.programMemory->image, MemoryImage::of(model.modelId));
        // A register listed twice would be saved twice and loaded in the wrong order.
        const auto addresses = model.programMemory->image.addresses();
        EXPECT_EQ(std::set<int>(addresses.begin(), addresses.end()).size(), addresses.size());
        // The program and its end pointer move with the image.
        for (const int address :
             {model.programMemory->programStart, model.programMemory->programEnd}) {
            EXPECT_NE(std::find(addresses.begin(), addresses.end(), address), addresses.end())
                << address;
        }
    }
    // Both arrays must follow the order of ModelId, since the loop turns the index into a model.
    const std::array<const ProgramMemory*, modelCount> members = {
        &ProgramMemory::hp10c(), &ProgramMemory::hp11c(), &ProgramMemory::hp12c(),
        &ProgramMemory::hp15c(), &ProgramMemory::hp16c()};
    const std::array<const MemoryImage*, modelCount> images = {
        &MemoryImage::hp10c(), &MemoryImage::hp11c(), &MemoryImage::hp12c(), &MemoryImage::hp15c(),
        &MemoryImage::hp16c()};
    for (std::size_t i = 0; i < modelCount; ++i) {
        SCOPED_TRACE(i);
        // Compares addresses, not contents: of() has to return the very object that the named
        // function returns, not an equal copy.
        EXPECT_EQ(members[i], &ProgramMemory::of(static_cast<ModelId>(i)));
        EXPECT_EQ(images[i], &MemoryImage::of(static_cast<ModelId>(i)));
    }
    EXPECT_EQ(CalculatorModel::hp15c().programMemory, ProgramMemory::hp15c());
    EXPECT_EQ(ProgramMemory::hp15c().image, MemoryImage::hp15c());
}

} // namespace
} // namespace quillet
