/*
 * Checks how a program is recovered from a calculator's registers: first the bytes, found through
 * an end pointer, then the steps those bytes stand for, and the question whether a content holds
 * anything at all. The layout passed in decides where the program starts, which register holds the
 * pointer and which code table applies. Registers missing from a content read as zero, and a
 * pointer that makes no sense gives no bytes instead of an error. Most cases run through tables
 * with one row per layout or edge.
 */
#include "programs/ProgramReader.h"

#include "hp10c/HP10C.h"
#include "support/ProgramFixtures.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace quillet {
namespace {

using test::contentOf;

// A register holds seven bytes, lowest first, while the literals show the highest digit first;
// 77665544332211 therefore reads as 11, 22 and so on up to 77.
TEST(ProgramReaderTest, ReadsTheProgramBytesOfEachLayout) {
    struct Case {
        const char* name;
        const ProgramMemory& memory;
        ProgramContent content;
        std::vector<int> bytes;
    };
    // The pointer's last two digits name the lowest register in use and the digit before them how
    // many of its bytes count. 2FB is FC in full and two bytes of FB, nine in all. Counts of 0 or
    // 8 and addresses outside the storage give nothing. The HP-12C takes its first byte from the
    // top of FE and the rest from FD down, so FE as lowest register means no program. On the
    // HP-15C 1C0 spans 64 registers from FF to C0, the last with one byte: 63 × 7 + 1 = 442,
    // written as 64 × 7 - 6.
    const std::array<Case, 12> cases{{
        {"11C empty content", ProgramMemory::hp11c(), {}, {}},
        {"11C one byte in FC",
         ProgramMemory::hp11c(),
         contentOf({{0xFE, "000000000001FC"}, {0xFC, "0000000000002A"}}),
         {0x2A}},
        {"11C FC full, then FB",
         ProgramMemory::hp11c(),
         contentOf({{0xFE, "000000000002FB"}, {0xFC, "77665544332211"}, {0xFB, "0000000000BBAA"}}),
         {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0xAA, 0xBB}},
        {"11C byte count 0", ProgramMemory::hp11c(), contentOf({{0xFE, "000000000000FC"}}), {}},
        {"11C byte count 8", ProgramMemory::hp11c(), contentOf({{0xFE, "000000000008FC"}}), {}},
        {"11C end below the storage",
         ProgramMemory::hp11c(),
         contentOf({{0xFE, "000000000001DF"}}),
         {}},
        {"11C end above the start",
         ProgramMemory::hp11c(),
         contentOf({{0xFE, "000000000001FD"}}),
         {}},
        {"12C lowest register FD",
         ProgramMemory::hp12c(),
         contentOf({{0xFE, "AB000000000D00"}, {0xFD, "07060504030201"}}),
         {0xAB, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}},
        {"12C lowest register FE",
         ProgramMemory::hp12c(),
         contentOf({{0xFE, "AB000000000E00"}}),
         {}},
        {"15C end in register 16",
         ProgramMemory::hp15c(),
         contentOf({{0x16, "000000000002FF"}, {0xFF, "0000000000AF5D"}}),
         {0x5D, 0xAF}},
        {"15C end at the bottom of the storage", ProgramMemory::hp15c(),
         contentOf({{0x16, "000000000001C0"}}), std::vector<int>(64 * 7 - 6, 0)},
        {"16C one byte", ProgramMemory::hp16c(), contentOf({{0xFE, "000000000001FC"}}), {0}},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProgramReader::programBytes(c.memory, c.content), c.bytes);
    }
}

// Only the low four bits of a digit count, whoever built the content.
TEST(ProgramReaderTest, IgnoresHighBitsOfDigits) {
    ProgramContent content = contentOf({{0xFE, "000000000001FC"}});
    // Index 0 is the lowest digit. F1 counts as 1 and 12 as 2, which makes the byte 21; the digits
    // not given are zero.
    content.registers[0xFC] = {0xF1, 0x12};
    EXPECT_EQ(ProgramReader::programBytes(ProgramMemory::hp11c(), content), std::vector<int>{0x21});
}

TEST(ProgramReaderTest, StepsUseTheModelsCodeTable) {
    // The bytes are 0A, AF, 5D. The last two form one opcode, so three bytes make two steps; in
    // the literal that pair looks reversed as 5DAF.
    const auto content = contentOf({{0x16, "000000000003FF"}, {0xFF, "000000005DAF0A"}});
    const auto steps = ProgramReader::steps(ProgramMemory::hp15c(), content);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].text(), "42 21 11");
    EXPECT_EQ(steps[1].text(), "45 43 24");
    EXPECT_EQ(ProgramReader::names(ProgramMemory::hp15c()).mnemonic(steps[1]), "RCL g (i)");

    // 0F from the top of FE and the seven bytes of FD make eight steps, of which the last six are
    // zero bytes, listed as 43 33 00.
    const auto hp12c = contentOf({{0xFE, "0F000000000D00"}, {0xFD, "000000000000A0"}});
    const auto listing = ProgramReader::steps(ProgramMemory::hp12c(), hp12c);
    ASSERT_EQ(listing.size(), 8u);
    EXPECT_EQ(listing[0].text(), "0");
    EXPECT_EQ(listing[1].text(), "48");
    EXPECT_EQ(listing[2].text(), "43 33 00");
}

TEST(ProgramReaderTest, LayoutOfNoKnownModelListsUnknownBytes) {
    // A copy, because hp11c() gives a layout that other tests use too; only this one loses its
    // model.
    ProgramMemory memory = ProgramMemory::hp11c();
    memory.model.reset();
    const auto content = contentOf({{0xFE, "000000000001FC"}, {0xFC, "0000000000000A"}});
    const auto steps = ProgramReader::steps(memory, content);
    ASSERT_EQ(steps.size(), 1u);
    // With the HP-11C's table this byte would be LBL A. Without a model there is no table, and the
    // unknown form also stands in for the name.
    EXPECT_EQ(steps[0].text(), "?0A");
    EXPECT_EQ(ProgramReader::names(memory).mnemonic(steps[0]), "?0A");
}

// A content is empty if neither its storage nor its program holds anything. Registers beside the
// storage, such as the current line or the word size, do not count.
TEST(ProgramReaderTest, EmptinessLooksAtTheStorageAndTheProgram) {
    struct Case {
        const char* name;
        const ProgramMemory& memory;
        ProgramContent content;
        bool empty;
    };
    // A zero byte weighs differently by model: on the HP-11C it is the step LBL 0, so one of them
    // is a program, while on the HP-12C it is GTO 00, the blank step, and a memory full of them is
    // empty. The storage is not the same as the image: EA counts on the HP-12C although the image
    // lacks it. Both ends of the storage belong to it, so on the HP-16C E0 and FC count and FD
    // does not.
    const std::array<Case, 20> cases{{
        {"10C nothing", ProgramMemory::hp10c(), {}, true},
        {"10C blank steps", ProgramMemory::hp10c(), contentOf({{0xFE, "000000000007F1"}}), true},
        {"10C a step", ProgramMemory::hp10c(),
         contentOf({{0xFE, "000000000001FC"}, {0xFC, "00000000000050"}}), false},
        {"10C a data register", ProgramMemory::hp10c(), contentOf({{0xE9, "00000000000001"}}),
         false},
        {"11C nothing", ProgramMemory::hp11c(), {}, true},
        {"11C one zero byte", ProgramMemory::hp11c(), contentOf({{0xFE, "000000000001FC"}}), false},
        {"11C invalid end pointer", ProgramMemory::hp11c(), contentOf({{0xFE, "000000000000FC"}}),
         true},
        {"11C current line only", ProgramMemory::hp11c(), contentOf({{0xFF, "00000000000042"}}),
         true},
        {"12C zero program and data", ProgramMemory::hp12c(), contentOf({{0xFE, "00000000000D00"}}),
         true},
        {"12C register outside the image but inside the storage", ProgramMemory::hp12c(),
         contentOf({{0xEA, "00000000000001"}}), false},
        {"15C register 15 outside the storage", ProgramMemory::hp15c(),
         contentOf({{0x15, "C0000000000000"}, {0x1B, "11111111111111"}}), true},
        {"15C data register", ProgramMemory::hp15c(), contentOf({{0xC0, "10000000000000"}}), false},
        {"16C word size only", ProgramMemory::hp16c(), contentOf({{0x06, "C0000000000000"}}), true},
        // Data held only in the top register of the storage, or only in the lowest.
        {"10C top of the storage", ProgramMemory::hp10c(), contentOf({{0xFC, "10000000000000"}}),
         false},
        {"11C top of the storage", ProgramMemory::hp11c(), contentOf({{0xFC, "10000000000000"}}),
         false},
        {"12C top of the storage", ProgramMemory::hp12c(), contentOf({{0xFD, "10000000000000"}}),
         false},
        {"15C top of the storage", ProgramMemory::hp15c(), contentOf({{0xFF, "10000000000000"}}),
         false},
        {"16C top of the storage", ProgramMemory::hp16c(), contentOf({{0xFC, "10000000000000"}}),
         false},
        {"16C lowest register of the storage", ProgramMemory::hp16c(),
         contentOf({{0xE0, "00000000000001"}}), false},
        {"16C above the storage", ProgramMemory::hp16c(), contentOf({{0xFD, "10000000000000"}}),
         true},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProgramReader::isEmpty(c.memory, c.content), c.empty);
    }
}

// The HP-12C's free program memory is all blank steps: with nothing set it holds 99 of them.
TEST(ProgramReaderTest, EmptyContentIsEmptyForEveryModel) {
    const ProgramContent empty;
    // Looking up an absent register gives 14 zero digits.
    EXPECT_EQ(empty.digits(0xE0), ProgramContent::Digits{});
    struct Case {
        const ProgramMemory& memory;
        std::size_t programBytes;
    };
    // The HP-12C's 99 is one byte from FE and 14 registers of seven, 1 + 14 × 7. It is also why
    // isEmpty cannot simply ask whether there are program bytes.
    const std::array<Case, 5> cases{{
        {ProgramMemory::hp10c(), 0},
        {ProgramMemory::hp11c(), 0},
        {ProgramMemory::hp12c(), 99},
        {ProgramMemory::hp15c(), 0},
        {ProgramMemory::hp16c(), 0},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.memory.header);
        EXPECT_TRUE(ProgramReader::isEmpty(c.memory, empty));
        EXPECT_EQ(ProgramReader::programBytes(c.memory, empty).size(), c.programBytes);
    }
}

// The HP-10C image is laid down by the engine: a full program of seven lines a register
// reads back whole, and its registers keep clear of the data registers below them.
TEST(ProgramReaderTest, HP10CLayoutMatchesTheEngine) {
    const auto& memory = ProgramMemory::hp10c();
    // Held in one variable so that the iterators below belong to the same container.
    const auto addresses = memory.image.addresses();
    EXPECT_TRUE(std::is_sorted(addresses.begin(), addresses.end()));
    // With the sort check above, no equal neighbours means that no address occurs twice.
    EXPECT_EQ(std::adjacent_find(addresses.begin(), addresses.end()), addresses.end());
    EXPECT_EQ(addresses.back(), HP10C::programEnd);

    // The pointer names F1 with two bytes: the 11 registers FC to F2 give 77 lines, and two more
    // make 79.
    const auto fullProgram = contentOf({{0xFE, "000000000002F1"}});
    EXPECT_EQ(ProgramReader::programBytes(memory, fullProgram).size(),
              static_cast<std::size_t>(HP10C::maxLines));
}

} // namespace
} // namespace quillet
