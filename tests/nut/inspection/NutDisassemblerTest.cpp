// The disassembler over every instruction word, against what the processor does with it: a word
// reads as undefined exactly when the processor counts it as a bad operation, jumps and calls
// show the address the processor goes to, arithmetic names the registers and digits it changes,
// and the operands of the special groups are the bits, digits and registers they act on.
#include "nut/inspection/NutDisassembler.h"

#include "NutTestSupport.h"
#include "nut/Nut.h"
#include "nut/NutInstruction.h"
#include "nut/inspection/NutInstructionNames.h"
#include "support/NutAssembler.h"

#include <array>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::test {
namespace {

// Instruction words have ten bits, 0x000 to 0x3FF. The limit itself fits in the uint16_t loop
// counters, so the loops end.
constexpr int wordCount = 0x400;

// Four lower-case hexadecimal digits with leading zeros, the way the disassembler prints targets:
// 0x123 gives "0123".
std::string hex4(unsigned value) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "%04x", value);
    return text.data();
}

// A processor whose ROM holds words from address on; the word at mark, when given and empty
// so far, is made non-zero, so that a call to it is not one into empty ROM.
Nut nutWith(uint16_t address, std::vector<uint16_t> words, std::optional<uint16_t> mark = {}) {
    // Everything before address is zero, so the tested words stand at their real address and
    // relative jumps and return addresses can be checked there.
    std::vector<uint16_t> image(address + words.size(), 0);
    std::copy(words.begin(), words.end(), image.begin() + address);
    if (mark) {
        // The image ends right after the tested words, while a branch target may lie far beyond
        // them, so it is grown just enough to contain mark.
        if (image.size() <= *mark) {
            image.resize(*mark + 1u, 0);
        }
        // Only an empty word is filled. A target that falls on one of the tested words must leave
        // it alone, or another instruction would run than the one shown.
        if (image[*mark] == 0) {
            image[*mark] = 0x3FF;
        }
    }
    Nut nut(image, 80);
    nut.pc = address;
    return nut;
}

TEST(NutDisassemblerTest, AWordReadsAsUndefinedExactlyWhenTheProcessorCountsItAsBad) {
    for (uint16_t word = 0; word < wordCount; ++word) {
        SCOPED_TRACE(word);
        // The word 0x001 after it serves as second word for the instructions that take two, and
        // the disassembler below is given the same one.
        Nut nut = nutWith(0, {word, 0x001});
        nut.executeInstruction();
        // A fresh processor is used for each word, so its count of bad operations can only come
        // from this word.
        const auto shown = NutDisassembler::instruction(0, word, 0x001);
        EXPECT_EQ(!shown.defined, nut.badOps > 0);
        EXPECT_EQ(!shown.defined, shown.text.starts_with(".word ")) << shown.text;
        EXPECT_FALSE(shown.text.empty());
    }
}

TEST(NutDisassemblerTest, AShortJumpShowsWhereTheProcessorGoesWhenItsConditionHolds) {
    // The second address takes the backward jumps below address 0, as the processor does.
    for (const uint16_t address : {uint16_t{0x0140}, uint16_t{0x0010}}) {
        // Short jumps are the words with both low bits set, hence the start at 3 and the step of
        // 4: 256 words at each address.
        for (uint16_t word = 3; word < wordCount; word += 4) {
            SCOPED_TRACE(testing::Message() << address << " " << word);
            const auto shown = NutDisassembler::instruction(address, word, 0);
            ASSERT_TRUE(shown.target);
            EXPECT_EQ(shown.length, 1);
            EXPECT_TRUE(shown.text.ends_with(" " + hex4(*shown.target))) << shown.text;
            // Bit 2 selects the condition: 0x017 has it set and reads JC, 0x3EB has it clear and
            // reads JNC.
            const bool onCarry = (word & 4) != 0;
            EXPECT_TRUE(shown.text.starts_with(onCarry ? "JC " : "JNC ")) << shown.text;
            for (const bool carry : {false, true}) {
                Nut nut = nutWith(address, {word});
                nut.carry = carry;
                nut.executeInstruction();
                // When the condition fails, the processor just goes on to the next word, as the
                // instruction is one word long.
                EXPECT_EQ(nut.pc, carry == onCarry ? *shown.target : address + 1);
            }
        }
    }
}

// A long branch at address with its two words: the shown target against the processor, taken
// and not taken, and a call's return address.
void expectLongBranch(uint16_t address, uint16_t first, uint16_t second) {
    SCOPED_TRACE(testing::Message() << first << " " << second);
    const auto shown = NutDisassembler::instruction(address, first, second);
    ASSERT_TRUE(shown.target);
    EXPECT_EQ(shown.length, 2);
    EXPECT_TRUE(shown.text.ends_with(" " + hex4(*shown.target))) << shown.text;
    // The low two bits of the second word choose the kind of branch. In 0x006 bit 0 is clear and
    // bit 1 set, which reads "?NC GO"; 0x000 has both clear and reads "?NC XQ".
    const bool onCarry = (second & 1) != 0;
    const bool jump = (second & 2) != 0;
    EXPECT_TRUE(
        shown.text.starts_with(std::string(onCarry ? "?C " : "?NC ") + (jump ? "GO " : "XQ ")))
        << shown.text;
    for (const bool carry : {false, true}) {
        // The shown target is passed as the mark, so a call finds a non-zero word there and its
        // return address stays on the stack for the check below.
        Nut nut = nutWith(address, {first, second}, *shown.target);
        nut.carry = carry;
        nut.executeInstruction();
        const auto next = static_cast<uint16_t>(address + 2);
        EXPECT_EQ(nut.pc, carry == onCarry ? *shown.target : next);
        // The stack of a new processor is zero, so 0 means that nothing was pushed: a GO, or a
        // branch not taken. A taken XQ pushes the address after both its words, 0x0202 for a
        // branch at 0x0200.
        EXPECT_EQ(nut.stack[0], carry == onCarry && !jump ? next : 0);
    }
}

TEST(NutDisassemblerTest, ALongBranchShowsWhereTheProcessorGoesForEveryFirstAndSecondWord) {
    constexpr uint16_t address = 0x0200;
    // All pairs would be 256 * 1024 runs, so the two words are varied in turn. The three second
    // words here end in the bits 10, 01 and 00, which covers a jump on no carry, a call on carry
    // and a call on no carry.
    for (uint16_t first = 1; first < wordCount; first += 4) {
        for (const uint16_t second : {uint16_t{0x0E2}, uint16_t{0x1A1}, uint16_t{0x3F0}}) {
            expectLongBranch(address, first, second);
        }
    }
    // The fixed first word 0x2A5 ends in the bits 01, which mark a long branch, and meets all
    // second words, so the four kinds of branch are run.
    for (uint16_t second = 0; second < wordCount; ++second) {
        expectLongBranch(address, 0x2A5, second);
    }
}

TEST(NutDisassemblerTest, AnArithmeticWordIsItsOperationsNameAndItsFieldsName) {
    for (uint16_t word = 2; word < wordCount; word += 4) {
        SCOPED_TRACE(word);
        // The enum values index the name tables, so the tables must keep the order of the enums.
        // The expected text comes from those same tables; whether a name suits what the processor
        // does is checked by the next arithmetic test.
        const auto op = static_cast<std::size_t>(NutInstruction::arithmeticOf(word));
        const auto field = static_cast<std::size_t>(NutInstruction::fieldOf(word));
        EXPECT_EQ(NutDisassembler::instruction(0, word, 0).text,
                  std::string(NutInstructionNames::arithmetic[op]) + " " +
                      std::string(NutInstructionNames::fields[field]));
    }
}

// The digits each field's name stands for with the pointer P at 3 and Q at 7.
struct FieldDigits {
    // The digits run from `from` to `to`, both included, with 0 the least significant and 13 the
    // most significant.
    std::string_view name;
    int from;
    int to;
};

// Four rows depend on the pointers: @P, WPT and PQ on P, and PQ on Q as well, so the values hold
// only while the test below sets p to 3 and q to 7. The other rows are fixed.
constexpr std::array<FieldDigits, 8> fieldDigits = {{
    {"@P", 3, 3},
    {"X", 0, 2},
    {"WPT", 0, 3},
    {"W", 0, 13},
    {"PQ", 3, 7},
    {"XS", 2, 2},
    {"M", 3, 12},
    {"S", 13, 13},
}};

TEST(NutDisassemblerTest, AnArithmeticNameTellsWhichRegistersAndDigitsTheProcessorChanges) {
    for (uint16_t word = 2; word < wordCount; word += 4) {
        const auto shown = NutDisassembler::instruction(0, word, 0);
        SCOPED_TRACE(shown.text);
        // This view and the name cut from it point into shown.text, so shown has to live until the
        // end of the round.
        const std::string_view text = shown.text;
        const auto space = text.find(' ');
        const std::string_view name = text.substr(0, space);
        const auto digits =
            std::find_if(fieldDigits.begin(), fieldDigits.end(),
                         [&](const auto& f) { return f.name == text.substr(space + 1); });
        // The iterator is dereferenced below, so a field name missing from the table has to end
        // the test here.
        ASSERT_NE(digits, fieldDigits.end());
        // The registers the name writes: the one before '=', both around "<>", the shifted one.
        std::string written;
        // A name starting with '?' is a test: it may set the carry but must leave A, B and C as
        // they are.
        if (name.starts_with('?')) {
            written = "";
        } else if (name.find("<>") != std::string_view::npos) {
            // In an exchange such as A<>B the two letters stand at positions 0 and 3, around the
            // two characters of "<>".
            written = {name[0], name[3]};
        } else {
            written = {name[0]};
        }

        Nut nut = nutWith(0, {word});
        // The values are chosen so that writes show even in a field of one digit. A, B and C hold
        // 6, 3 and 5 in digit 3, f, 4 and a in digit 2, and 1, 9 and 5 in digit 13: all different
        // and none zero, so clearing, copying or exchanging cannot leave a written register as it
        // was. Other values could make the last check fail for a correct processor.
        nut.a = reg("1a2b3c4d5e6f70");
        nut.b = reg("98765432123456");
        nut.c = reg("5f5e5d5c5b5a59");
        nut.p = 3;
        nut.q = 7;
        const Nut::Register a = nut.a, b = nut.b, c = nut.c;
        nut.executeInstruction();
        // Pairs each register's letter with its contents before and after the instruction.
        const std::array<std::pair<char, std::pair<Nut::Register, Nut::Register>>, 3> registers = {
            {{'A', {a, nut.a}}, {'B', {b, nut.b}}, {'C', {c, nut.c}}}};
        bool anyChanged = false;
        for (const auto& [letter, values] : registers) {
            for (int digit = 0; digit < Nut::wsize; ++digit) {
                const bool changed = values.first[digit] != values.second[digit];
                anyChanged = anyChanged || changed;
                // Only a digit that changed is evidence, since a write may store the value that
                // was already there. A changed digit must lie in a register the name writes and
                // within the field it gives.
                if (changed) {
                    EXPECT_NE(written.find(letter), std::string::npos) << letter << digit;
                    EXPECT_GE(digit, digits->from) << letter;
                    EXPECT_LE(digit, digits->to) << letter;
                }
            }
        }
        // Catches the opposite error, a name that promises a write where nothing happens, and a
        // test that alters a register.
        EXPECT_EQ(anyChanged, !written.empty());
    }
}

// A special instruction's operand against what the processor does with it: each case runs the
// words whose text starts with its prefix and checks the number after it.
struct OperandCase {
    // The prefix is matched at the start of the text, so "ST=1 " does not also take the words that
    // read "?ST=1 ". With the operand as its number, prepare sets the state before the instruction
    // runs and holds judges the state after it.
    std::string_view prefix;
    std::function<void(Nut&, int)> prepare;
    std::function<bool(const Nut&, int)> holds;
};

// The states are set so that the operand shows in the result: ST=1 starts from no bits and ST=0
// from all fourteen, and LC starts at pointer 5, so the constant lands in digit 5 and the pointer
// moves to 4. READ and WRITE run for register 8 too, but its contents are not compared. The order
// of the cases is also the order of the counts in the test below.
const std::vector<OperandCase>& operandCases() {
    static const std::vector<OperandCase> cases = {
        {"ST=1 ", [](Nut& nut, int) { nut.s = 0; },
         [](const Nut& nut, int n) { return nut.s == 1u << n; }},
        {"ST=0 ", [](Nut& nut, int) { nut.s = 0x3FFF; },
         [](const Nut& nut, int n) { return nut.s == (0x3FFFu & ~(1u << n)); }},
        {"?ST=1 ", [](Nut& nut, int n) { nut.s = static_cast<uint16_t>(1u << n); },
         [](const Nut& nut, int) { return nut.carry; }},
        {"PT=", [](Nut& nut, int) { nut.p = 0; }, [](const Nut& nut, int n) { return nut.p == n; }},
        {"?PT=", [](Nut& nut, int n) { nut.p = n; }, [](const Nut& nut, int) { return nut.carry; }},
        {"LC ", [](Nut& nut, int) { nut.p = 5; },
         [](const Nut& nut, int n) { return nut.c[5] == n && nut.p == 4; }},
        {"RCR ",
         [](Nut& nut, int) {
             // Each digit holds its own position, so after a rotation right by n digit 0 holds n:
             // RCR 3 brings the 3 from digit 3 down to digit 0.
             for (int i = 0; i < Nut::wsize; ++i) {
                 nut.c[i] = static_cast<uint8_t>(i);
             }
         },
         [](const Nut& nut, int n) { return nut.c[0] == n; }},
        {"WRITE ", [](Nut& nut, int) { nut.c = reg("123456789abcde"); },
         [](const Nut& nut, int n) { return n == 8 || nut.ram[n] == reg("123456789abcde"); }},
        {"READ ", [](Nut& nut, int n) { nut.ram[n] = reg("fedcba98765432"); },
         [](const Nut& nut, int n) { return n == 8 || nut.c == reg("fedcba98765432"); }},
    };
    return cases;
}

TEST(NutDisassemblerTest, ASpecialInstructionsOperandIsTheBitDigitOrRegisterItActsOn) {
    std::vector<int> seen(operandCases().size(), 0);
    for (uint16_t word = 0; word < wordCount; word += 4) {
        const auto shown = NutDisassembler::instruction(0, word, 0);
        for (std::size_t k = 0; k < operandCases().size(); ++k) {
            const auto& probe = operandCases()[k];
            if (!shown.text.starts_with(probe.prefix)) {
                continue;
            }
            const std::string operand = shown.text.substr(probe.prefix.size());
            // This operand is a word and not a number, and std::stoi would throw on it.
            if (operand == "DATA") {
                continue;
            }
            SCOPED_TRACE(shown.text);
            // The constant of LC is one hexadecimal digit, while bit, digit and register numbers
            // are decimal: "10" after WRITE means ten.
            const int number = std::stoi(operand, nullptr, probe.prefix == "LC " ? 16 : 10);
            Nut nut = nutWith(0, {word});
            probe.prepare(nut, number);
            nut.executeInstruction();
            EXPECT_TRUE(probe.holds(nut, number));
            // The counts keep the test from passing idly: a prefix that no text starts with would
            // otherwise never be checked.
            ++seen[k];
        }
    }
    // Every status bit and pointer digit (14), every constant and register (16).
    const std::vector<int> expected = {14, 14, 14, 14, 14, 16, 14, 16, 15};
    EXPECT_EQ(seen, expected);
}

TEST(NutDisassemblerTest, ListsAnImageWithItsTwoWordInstructionsAndTargets) {
    // The branches can be worked out by hand. "jnc start" stands at 3 and goes back 3; bits 3 to 9
    // of 0x3EB are 125, which is -3 in seven bits. "go far" becomes 08d 006: without their low two
    // bits these are 0x23 and 0x01, the low and high byte of 0x0123.
    const auto image = assemble(R"(
        .org 0
start:  c=0 w
        ldi 0x0a5
        jnc start
        go far
        .word 0x024
        pt=3
        .org 0x0123
far:    call start
        rtn
)");
    const std::vector<std::string> expected = {
        "0000  04e      C=0 W",
        "0001  130 0a5  LDI 0a5",
        "0003  3eb      JNC 0000",
        "0004  08d 006  ?NC GO 0123",
    };
    const auto lines = NutDisassembler::listing(image);
    // Addresses 0 to 7 take six lines, as LDI and GO use two words each. The gap from 0x008 to
    // 0x122 gives 283 lines of NOP, and the call and the return give the last two, 291 in all.
    ASSERT_EQ(lines.size(), 2 + 1 + 1 + 1 + 1 + (0x123 - 8) + 2);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), expected);
    EXPECT_EQ(lines[4], "0006  024      .word 024");
    EXPECT_EQ(lines[5], "0007  01c      PT=3");
    EXPECT_EQ(lines[6], "0008  000      NOP");
    EXPECT_EQ(lines[lines.size() - 2], "0123  001 000  ?NC XQ 0000");
    EXPECT_EQ(lines.back(), "0125  3e0      RTN");
}

TEST(NutDisassemblerTest, ALongBranchAtTheEndOfTheImageReadsItsSecondWordAsZero) {
    const std::vector<uint16_t> image = {0x130, 0x3FD};
    EXPECT_EQ(NutDisassembler::at(image, 0).text, "LDI 3fd");
    // The word that was the operand of LDI above is read as an instruction when decoding starts at
    // it. Without its low two bits 0x3FD is 0xFF, the low byte of the target; the zero second word
    // adds a high byte of 0 and the kind "?NC XQ".
    EXPECT_EQ(NutDisassembler::at(image, 1).text, "?NC XQ 00ff");
    EXPECT_EQ(NutDisassembler::listing(std::vector<uint16_t>{0x3FD}),
              std::vector<std::string>{"0000  3fd 000  ?NC XQ 00ff"});
}

} // namespace
} // namespace quillet::test
