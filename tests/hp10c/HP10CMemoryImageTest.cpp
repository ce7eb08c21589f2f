// The HP-10C engine's memory image: numbers as register digits, the program one byte a line
// downwards from FC with its end pointer in FE, and loading an image back, all or nothing.
#include "hp10c/HP10CMemoryImage.h"

#include "KeySequence.h"
#include "core/memory/MemoryImage.h"
#include "hp10c/HP10C.h"
#include "hp10c/HP10CCodes.h"
#include "hp10c/OverflowWatch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string_view>
#include <vector>

namespace quillet::test {
namespace {

using Digits = ProgramContent::Digits;

// A register written as in a program file: 14 hexadecimal digits, digit 13 first.
Digits reg(std::string_view text) {
    Digits digits{};
    // A wrong length fails the test without stopping it, and the zeros returned keep the loop
    // below from reading past the text.
    if (text.size() != digits.size()) {
        ADD_FAILURE() << "not 14 digits: " << text;
        return digits;
    }
    // The text starts with digit 13 but the array starts with digit 0, so the order is reversed:
    // text[13] becomes digits[0].
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const char c = text[digits.size() - 1 - i];
        // Letters must be capitals: 'B' becomes 11, while a small letter would give a value above
        // 15.
        digits[i] = static_cast<uint8_t>(c <= '9' ? c - '0' : c - 'A' + 10);
    }
    return digits;
}

// These two keys are pressed by their code, as Key{...}, in sequences that otherwise name
// operations and numbers.
constexpr int keyPR = 43;
constexpr int keyCLx = 35;

// Program line 1 as a byte: digit 1 has its code at position 81 of the ops.
constexpr uint8_t digitOneCode = 81;

TEST(HP10CMemoryImageTest, NumbersBecomeRegisterDigitsAndBack) {
    // Digit 13 is the sign, 0 or 9; digits 12 to 3 are the mantissa; digits 2 to 0 are the
    // exponent, a negative one written as 1000 plus its value. So -0.5 is -5 x 10^-1: sign 9,
    // mantissa 5000000000, exponent 999. For 1e-99 the exponent is 901.
    struct Case {
        std::string_view number;
        std::string_view digits;
    };
    static constexpr std::array cases = {
        Case{"0", "00000000000000"},
        Case{"-0.5", "95000000000999"},
        Case{"1", "01000000000000"},
        Case{"123.456", "01234560000002"},
        Case{"-9.999999999e99", "99999999999099"},
        Case{"1e-99", "01000000000901"},
        Case{"2.718281828e-5", "02718281828995"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.number);
        const Num value = num(tc.number);
        EXPECT_EQ(hp10c::digits(value), reg(tc.digits));
        EXPECT_EQ(hp10c::number(reg(tc.digits)), value);
    }
}

TEST(HP10CMemoryImageTest, RegisterDigitsThatAreNoNumberAreRefused) {
    struct Case {
        std::string_view name;
        Digits digits;
    };
    Digits aboveFifteen = reg("01000000000000");
    // The text form cannot express a digit above 15, so it is put into the array directly.
    aboveFifteen[5] = 0x10;
    const std::array cases = {
        Case{"a hexadecimal mantissa digit", reg("0100A000000000")},
        Case{"a hexadecimal exponent digit", reg("0100000000000B")},
        Case{"a sign digit other than 0 or 9", reg("51000000000000")},
        Case{"an exponent sign digit other than 0 or 9", reg("01000000000100")},
        Case{"a digit above 15", aboveFifteen},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Refusal is an empty optional, so the caller can tell a bad register from one that holds
        // zero.
        EXPECT_EQ(hp10c::number(tc.digits), std::nullopt);
    }
}

TEST(HP10CMemoryImageTest, DigitsThatAreNotNormalisedStillReadAsTheirValue) {
    // Mantissa digits 0000000012 with exponent 0: 12 x 10^-9.
    EXPECT_EQ(hp10c::number(reg("00000000012000")), num("1.2e-8"));
    EXPECT_EQ(hp10c::number(reg("90000000000000")), Num::zero) << "minus zero is zero";
    EXPECT_EQ(hp10c::number(reg("01000000000900")), Num::zero) << "10^-100 is below the range";
}

TEST(HP10CMemoryImageTest, ANumberFromABrokenSnapshotIsWrittenNormalisedWithoutOverflowing) {
    // A Num's mantissa is a whole number that has ten digits when normalised. The mantissa 5 with
    // exponent 0 therefore means 5 x 10^-9 and is written with exponent 991. An exponent too large
    // becomes the largest number with its sign kept, and one too small becomes zero.
    struct Case {
        std::string_view name;
        Num number;
        std::string_view digits;
    };
    const std::array cases = {
        Case{"a short mantissa", Num{false, 5, 0}, "05000000000991"},
        Case{"an exponent out of range", Num{true, 1000000000, 500}, "99999999999099"},
        Case{"everything at its limit",
             Num{false, std::numeric_limits<uint64_t>::max(), std::numeric_limits<int64_t>::min()},
             "00000000000000"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // The watch is set up before the conversion, so that an overflow raised while the number
        // is cut down to the range would be noticed.
        const OverflowWatch watch;
        EXPECT_EQ(hp10c::digits(tc.number), reg(tc.digits));
        EXPECT_FALSE(watch.raised()) << "writing a register is no operation";
    }
}

TEST(HP10CMemoryImageTest, TheImageHoldsRegistersProgramBytesAndTheEndPointer) {
    HP10C engine(dismissed());
    // The first P/R key starts recording three lines and the second ends it. Three lines fit in
    // the smallest program, so R9 stays a data register and its value appears in the image.
    press(engine, {"-0.5", op::sto(1), "123.456", op::sto(9), Key{keyPR}, op::digit(1), op::add,
                   op::gto(5), Key{keyPR}});
    const ProgramContent image = hp10c::memoryImage(engine.state());

    for (const int address : MemoryImage::hp10c().addresses()) {
        EXPECT_TRUE(image.registers.contains(address)) << address;
    }
    // Together with the loop above, the equal count shows that the image has exactly the addresses
    // of the memory map and no others.
    EXPECT_EQ(image.registers.size(), MemoryImage::hp10c().registers.size());
    EXPECT_EQ(image.digits(0xE1), reg("95000000000999"));
    EXPECT_EQ(image.digits(0xE9), reg("01234560000002"));
    EXPECT_EQ(image.digits(0xE0), Digits{});

    const auto& ops = hp10c::allOps();
    const auto codeOf = [&](const Op& op) {
        // A line's byte is the position of its operation in allOps(), so the order of that list is
        // part of the image format.
        return static_cast<uint8_t>(std::find(ops.begin(), ops.end(), op) - ops.begin());
    };
    // The other tests here rely on this constant, so a changed order of the operations stops this
    // test at once.
    ASSERT_EQ(codeOf(op::digit(1)), digitOneCode);
    const Digits programStart = image.digits(0xFC);
    EXPECT_EQ(programStart[1] * 16 + programStart[0], digitOneCode) << "line 1 in digits 1-0";
    EXPECT_EQ(programStart[3] * 16 + programStart[2], codeOf(op::add));
    EXPECT_EQ(programStart[5] * 16 + programStart[4], codeOf(op::gto(5)));
    EXPECT_EQ(programStart[13] * 16 + programStart[12], 0) << "line 7, the filler GTO 00";
    EXPECT_EQ(image.digits(0xFB)[1] * 16 + image.digits(0xFB)[0], 0) << "line 8";

    // Nine lines end in FB with two bytes there.
    EXPECT_EQ(image.digits(0xFE), reg("000000000002FB"));
}

TEST(HP10CMemoryImageTest, AGrownProgramMovesTheEndPointerOneRegisterPerBlock) {
    // Lines are added seven at a time, a whole register, so the byte count stays 2 and just the
    // address goes down: 10 recorded lines make 16 and end in FA, and 79 lines end in F1.
    struct Case {
        int recordedLines;
        int lines;
        std::string_view end;
    };
    static constexpr std::array cases = {
        Case{9, 9, "000000000002FB"},
        Case{10, 16, "000000000002FA"},
        Case{17, 23, "000000000002F9"},
        Case{79, 79, "000000000002F1"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.recordedLines);
        HP10C engine(dismissed());
        Keys keys{Key{keyPR}};
        keys.insert(keys.end(), static_cast<std::size_t>(tc.recordedLines), op::digit(1));
        keys.push_back(Key{keyPR});
        press(engine, keys);
        ASSERT_EQ(engine.state().lines, tc.lines);
        const ProgramContent image = hp10c::memoryImage(engine.state());
        EXPECT_EQ(image.digits(0xFE), reg(tc.end));
        // For 17 recorded lines, last is 16: the register is FC - 2 = FA and the byte begins at
        // digit 2 x (16 % 7) = 4.
        const int last = tc.recordedLines - 1;
        const Digits holder = image.digits(0xFC - last / 7);
        const auto low = static_cast<std::size_t>(2 * (last % 7));
        EXPECT_EQ(holder[low + 1] * 16 + holder[low], digitOneCode) << "the last recorded line";
    }
}

// An engine with data and a program, a different one to load into, and the image of the first.
struct Transfer {
    HP10C source{dismissed()};
    HP10C target{dismissed()};

    Transfer() {
        // The source records ten lines, one more than nine, so its program grows to 16 and takes
        // R9.
        press(source, {"2.5", op::sto(0), "-7e-12", op::sto(8), Key{keyPR}, op::rcl(0),
                       op::multiply, op::sto(8), op::xEqualZero, op::gto(1), op::runStop, "3",
                       op::stoDivide(2), op::pause, op::sin, Key{keyPR}});
        // The target differs in registers, program, display format and angle mode, and ends with
        // the 9 still being typed, so the tests can see what a load replaces and what it keeps.
        press(target, {"42", op::sto(4), "6", op::enter, "7", op::fix(2), op::radians, Key{keyPR},
                       op::cos, op::cos, op::cos, Key{keyPR}, Key{keyCLx}, "9"});
    }
};

TEST(HP10CMemoryImageTest, AnImageLoadsBackAsTheSameRegistersProgramAndLineCount) {
    Transfer transfer;
    ASSERT_EQ(transfer.source.state().lines, 16);
    // This has to be a copy, as the load changes the state that the engine returns by reference.
    const HP10C::State before = transfer.target.state();

    ASSERT_TRUE(transfer.target.loadMemoryImage(hp10c::memoryImage(transfer.source.state())));
    const HP10C::State& loaded = transfer.target.state();
    EXPECT_EQ(loaded.registers, transfer.source.state().registers);
    EXPECT_EQ(loaded.program, transfer.source.state().program);
    EXPECT_EQ(loaded.lines, 16);
    EXPECT_EQ(loaded.pc, 0);
    // Writing the loaded engine out again must give the same image, so nothing is lost on the way
    // in or out.
    EXPECT_EQ(hp10c::memoryImage(transfer.target.state()),
              hp10c::memoryImage(transfer.source.state()));

    // Everything else stays: stack, LAST X, display format, angle mode and the entry.
    EXPECT_EQ(loaded.x, before.x);
    EXPECT_EQ(loaded.y, before.y);
    EXPECT_EQ(loaded.lastX, before.lastX);
    EXPECT_EQ(loaded.displayMode, before.displayMode);
    EXPECT_EQ(loaded.displayDigits, 2);
    EXPECT_EQ(loaded.angleMode, HP10C::AngleMode::radians);
    EXPECT_EQ(loaded.entry, before.entry);
}

TEST(HP10CMemoryImageTest, LinesBeyondTheLoadedCountBecomeTheFiller) {
    Transfer transfer;
    // The program is copied because the source is about to load over itself.
    const std::vector<Op> recorded = transfer.source.state().program;
    ProgramContent image = hp10c::memoryImage(transfer.source.state());
    // Only nine lines, with bytes left in the registers of lines 10 to 16 and beyond them;
    // loaded over the sixteen lines themselves, whose line 10 must not survive.
    image.registers[0xFE] = reg("000000000002FB");
    // Bytes of FF name no operation and would be refused inside the program. Here they lie beyond
    // its end, where they must be ignored.
    image.registers[0xF1] = reg("FFFFFFFFFFFFFF");
    ASSERT_NE(recorded[9], op::gto(0));
    ASSERT_TRUE(transfer.source.loadMemoryImage(image));
    const auto& program = transfer.source.state().program;
    EXPECT_EQ(transfer.source.state().lines, 9);
    EXPECT_TRUE(std::equal(program.begin(), program.begin() + 9, recorded.begin()));
    // The program vector keeps its full length, so each line after the ninth has to be overwritten
    // with GTO 00.
    EXPECT_TRUE(std::all_of(program.begin() + 9, program.end(),
                            [](const Op& line) { return line == op::gto(0); }));
}

TEST(HP10CMemoryImageTest, RegistersTakenByTheProgramComeInEmpty) {
    Transfer transfer;
    ProgramContent image = hp10c::memoryImage(transfer.source.state());
    // Sixteen lines take R9; a value there by hand must not come back once the program shrinks.
    image.registers[0xE9] = reg("01000000000000");
    ASSERT_TRUE(transfer.target.loadMemoryImage(image));
    // The 1 put into E9 is valid as a number, but R9 belongs to the program, so it is dropped. R8
    // is still a data register and is loaded as usual.
    EXPECT_EQ(transfer.target.state().registers[9], Num::zero);
    EXPECT_EQ(transfer.target.state().registers[8], num("-7e-12"));
}

TEST(HP10CMemoryImageTest, ABadImageIsRefusedAndChangesNothing) {
    struct Case {
        std::string_view name;
        int address;
        Digits digits;
    };
    Digits aliasedEnd = reg("000000000002EB");
    // Joined without a range check, digits E and 1B give 14 x 16 + 27 = 251, which is FB. Each
    // digit must therefore be checked before the two are combined.
    aliasedEnd[0] = 0x1B; // 0x1B + 16 x E would pass for FB
    Digits aliasedByte = reg("00000000000000");
    aliasedByte[0] = 0x11; // 0x11 would pass for the code of GTO 17
    // Valid line counts are 9, 16, 23 and so on up to 79. FB with 3 bytes gives 10 lines and F0
    // with 2 bytes gives 7 x 12 + 2 = 86, so both are refused. The bad sign in E9 counts although
    // sixteen lines have taken R9.
    const std::array cases = {
        Case{"no end pointer", 0xFE, reg("00000000000000")},
        Case{"no bytes in the end register", 0xFE, reg("000000000000FB")},
        Case{"eight bytes in the end register", 0xFE, reg("000000000008FB")},
        Case{"an end register above FC", 0xFE, reg("000000000001FD")},
        Case{"ten lines", 0xFE, reg("000000000003FB")},
        Case{"eight lines", 0xFE, reg("000000000001FB")},
        Case{"86 lines", 0xFE, reg("000000000002F0")},
        Case{"an end register far below the program", 0xFE, reg("00000000000700")},
        Case{"an end digit above 15", 0xFE, aliasedEnd},
        Case{"a byte that names no op in line 1", 0xFC, reg("000000000000E8")},
        Case{"byte FF in line 16", 0xFA, reg("0000000000FF00")},
        Case{"a program digit above 15", 0xFC, aliasedByte},
        Case{"a register with a hexadecimal digit", 0xE3, reg("0100A000000000")},
        Case{"a register with a bad sign", 0xE9, reg("41000000000000")},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Each case starts from new engines and spoils a single register of a good image, so that
        // register alone causes the refusal.
        Transfer transfer;
        ProgramContent image = hp10c::memoryImage(transfer.source.state());
        image.registers[tc.address] = tc.digits;
        const HP10C::State before = transfer.target.state();
        EXPECT_FALSE(transfer.target.loadMemoryImage(image));
        // The whole state is compared, which shows that no part of the image is stored before all
        // of it has been checked.
        EXPECT_EQ(transfer.target.state(), before);
    }
}

TEST(HP10CMemoryImageTest, AnEmptyContentIsRefused) {
    HP10C engine(dismissed());
    const HP10C::State before = engine.state();
    // A content without any registers lacks the end pointer too, and must be refused instead of
    // being read as an empty program.
    EXPECT_FALSE(engine.loadMemoryImage(ProgramContent{}));
    EXPECT_EQ(engine.state(), before);
}

} // namespace
} // namespace quillet::test
