/*
 * Checks how opcode tables written as text become lookups from opcode to key codes, and how a run
 * of program bytes is cut into steps with them. The first tests hold the models' real tables
 * against fixed counts and sampled entries, with the HP-10C apart because its bytes are tied to a
 * list of operations. The later ones build tiny tables inline, so the rules of reading and
 * decoding show without any model's data. The real tables come from shared accessors, and no test
 * changes them.
 */
#include "programs/ProgramCodes.h"

#include "hp10c/HP10CCodes.h"
#include "programs/CodeTables.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {
namespace {

using Codes = std::vector<std::string>;

// Pairs a model's raw table text with the accessor for its parsed form, so that one loop can hold
// both to the same count.
struct ModelTable {
    ModelId model;
    std::string_view text;
    const ProgramCodes& (*codes)();
    std::size_t entries;
};

const std::array<ModelTable, 4>& modelTables() {
    static const std::array<ModelTable, 4> tables{{
        {ModelId::hp11c, CodeTables::of(ModelId::hp11c), ProgramCodes::hp11c, 255},
        {ModelId::hp12c, CodeTables::of(ModelId::hp12c), ProgramCodes::hp12c, 256},
        {ModelId::hp15c, CodeTables::of(ModelId::hp15c), ProgramCodes::hp15c, 700},
        {ModelId::hp16c, CodeTables::of(ModelId::hp16c), ProgramCodes::hp16c, 243},
    }};
    return tables;
}

// Every line in the listing form: lower-case opcode, two spaces, codes one space apart, and
// no opcode twice (which would make the entries fewer than the lines).
TEST(ProgramCodesTest, ModelTablesAreWrittenOneCanonicalLinePerOpcode) {
    // At least one code must follow the opcode, and since regex_match covers the whole line, a
    // trailing blank or a third space fails too.
    const std::regex line("([0-9a-f]{2}|[0-9a-f]{4})  [^ ]+( [^ ]+)*");
    for (const auto& table : modelTables()) {
        SCOPED_TRACE(indexOf(table.model));
        // Addresses are compared, not contents: both ways to a table must lead to the same object.
        EXPECT_EQ(&table.codes(), &ProgramCodes::of(table.model));
        std::size_t lines = 0;
        std::string_view rest = table.text;
        while (!rest.empty()) {
            // Without a further line break find returns npos, which min turns into the length of
            // the rest.
            const auto end = std::min(rest.find('\n'), rest.size());
            const std::string text(rest.substr(0, end));
            EXPECT_TRUE(std::regex_match(text, line)) << text;
            // Steps over the line break as well. The last line may have none, and remove_prefix
            // past the end of a view is undefined, hence the bound.
            rest.remove_prefix(std::min(end + 1, rest.size()));
            ++lines;
        }
        // Both counts are needed: a repeated opcode keeps the line count but shrinks the parsed
        // table, and a line the parser skips does the same.
        EXPECT_EQ(lines, table.entries);
        EXPECT_EQ(table.codes().size(), table.entries);
    }
}

// An absent opcode gives nullopt, not an empty list. On the HP-15C, AF alone is absent while AF5D
// has codes, so a first byte must not be mistaken for an entry.
TEST(ProgramCodesTest, ModelTablesHoldTheCalculatorsCodes) {
    struct Case {
        const ProgramCodes& (*codes)();
        int opcode;
        std::optional<Codes> expected;
    };
    const std::array<Case, 27> cases{{
        {ProgramCodes::hp11c, 0x00, Codes{"42", "21", "0"}},
        {ProgramCodes::hp11c, 0x0E, Codes{"42", "21", "15"}},
        {ProgramCodes::hp11c, 0x0F, std::nullopt},
        {ProgramCodes::hp11c, 0x1F, Codes{"22", "25"}},
        {ProgramCodes::hp11c, 0xC4, Codes{"16"}},
        {ProgramCodes::hp11c, 0xFF, Codes{"48"}},
        {ProgramCodes::hp12c, 0x00, Codes{"43", "33", "00"}},
        {ProgramCodes::hp12c, 0x57, Codes{"43", "33", "57"}},
        {ProgramCodes::hp12c, 0x0A, Codes{"44", "48", "0"}},
        {ProgramCodes::hp12c, 0x3B, Codes{"45", "48", "3"}},
        {ProgramCodes::hp12c, 0x9E, Codes{"42", "9"}},
        {ProgramCodes::hp12c, 0x9F, Codes{"9"}},
        {ProgramCodes::hp12c, 0xA0, Codes{"48"}},
        {ProgramCodes::hp12c, 0xFF, Codes{"44", "10", "4"}},
        {ProgramCodes::hp15c, 0xAF5D, Codes{"45", "43", "24"}},
        {ProgramCodes::hp15c, 0xBF3A, Codes{"u", "45", "11"}},
        {ProgramCodes::hp15c, 0xCF9E, Codes{"45", "40", "25"}},
        {ProgramCodes::hp15c, 0xFFAE, Codes{"44", "16", "15"}},
        {ProgramCodes::hp15c, 0xAF, std::nullopt},
        {ProgramCodes::hp15c, 0xFF, std::nullopt},
        {ProgramCodes::hp16c, 0x00, Codes{"43", "22", "0"}},
        {ProgramCodes::hp16c, 0x7F, Codes{"45", ".F"}},
        {ProgramCodes::hp16c, 0x1E, std::nullopt},
        {ProgramCodes::hp16c, 0xA0, std::nullopt},
        {ProgramCodes::hp16c, 0xB0, std::nullopt},
        {ProgramCodes::hp10c, 0x00, Codes{"22", "00"}},
        {ProgramCodes::hp10c, 0xE8, std::nullopt},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opcode);
        EXPECT_EQ(c.codes().codes(c.opcode), c.expected);
    }
}

// These eleven gaps with A0 and B0 from the test above make 13, and 13 + 243 entries account for
// all 256 byte values.
TEST(ProgramCodesTest, HP16CLeavesGapsInItsTable) {
    for (const int opcode : {0x1E, 0x1F, 0x2C, 0x2D, 0x2E, 0x2F, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F}) {
        SCOPED_TRACE(opcode);
        EXPECT_FALSE(ProgramCodes::hp16c().codes(opcode));
    }
}

// The first bytes of the HP-15C's two-byte opcodes stand for nothing alone.
TEST(ProgramCodesTest, HP15CHas240OneByteOpcodes) {
    int oneByte = 0;
    for (int byte = 0; byte <= 0xFF; ++byte) {
        oneByte += ProgramCodes::hp15c().codes(byte) ? 1 : 0;
    }
    // Leaves 16 byte values without an entry; of the table's 700 entries the other 460 have
    // opcodes above FF.
    EXPECT_EQ(oneByte, 240);
}

TEST(ProgramCodesTest, HP10CByteIsThePositionOfItsOp) {
    const auto& ops = hp10c::allOps();
    // Stops the test on a mismatch because the loop below indexes this list. 232 is E8 in
    // hexadecimal, so E7 is the last valid byte.
    ASSERT_EQ(ops.size(), 232u);
    struct Case {
        int byte;
        Op op;
        Codes codes;
    };
    // GTO 79 sits at 4F, which is 79, and the digits follow at 50; the last row is the end of the
    // list.
    const std::array<Case, 9> cases{{
        {0x4F, {Op::Code::gto, 79}, {"22", "79"}},
        {0x50, {Op::Code::digit, 0}, {"0"}},
        {0x5A, {Op::Code::point, 0}, {"48"}},
        {0x81, {Op::Code::grads, 0}, {"42", "6"}},
        {0x83, {Op::Code::sci, 0}, {"42", "8", "0"}},
        {0x85, {Op::Code::fix, 1}, {"42", "7", "1"}},
        {0xA6, {Op::Code::sto, 1}, {"44", "1"}},
        {0xDB, {Op::Code::stoDivide, 9}, {"44", "10", "9"}},
        {0xE7, {Op::Code::xEqualZero, 0}, {"42", "20"}},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(ops[static_cast<std::size_t>(c.byte)], c.op);
        EXPECT_EQ(ProgramCodes::hp10c().codes(c.byte), c.codes);
    }
    // Equal sizes rule out opcodes beyond the list of operations.
    EXPECT_EQ(ProgramCodes::hp10c().size(), ops.size());
}

TEST(ProgramCodesTest, HP10CTableIsWrittenInTheListingForm) {
    const auto& table = hp10c::codeTable();
    EXPECT_EQ(table.substr(0, 9), "00  22 00");
    // The line breaks on both sides make this match a whole line and not part of another. The last
    // line, checked next, ends the text without one.
    EXPECT_NE(table.find("\n5a  48\n"), std::string::npos);
    EXPECT_EQ(table.substr(table.size() - 10), "\ne7  42 20");
}

TEST(ProgramCodesTest, ReadsLooselySpacedTextAndSkipsBadLines) {
    // Only 0a and 0b count: the empty line and the one whose opcode is not hexadecimal are passed
    // over without spoiling their neighbours.
    const ProgramCodes codes("0a  42 21 11\n\n  0b   22 5 \nzz 1 2");
    EXPECT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes.codes(0x0A), (Codes{"42", "21", "11"}));
    EXPECT_EQ(codes.codes(0x0B), (Codes{"22", "5"}));
}

TEST(ProgramCodesTest, LaterLineReplacesEarlierAndCaseDoesNotMatter) {
    const ProgramCodes codes("AB  1\nab  2\nCd1E  3");
    EXPECT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes.codes(0xAB), Codes{"2"});
    EXPECT_EQ(codes.codes(0xCD1E), Codes{"3"});
}

TEST(ProgramCodesTest, OpcodeAloneGivesAnEntryWithoutCodes) {
    const ProgramCodes codes("07");
    // An entry with no codes differs from a missing one: decoding byte 7 gives a blank step here,
    // not the unknown form ?07.
    EXPECT_EQ(codes.codes(0x07), Codes{});
    EXPECT_EQ(codes.decode(std::vector<int>{7}), std::vector<ProgramStep>{ProgramStep{}});
}

TEST(ProgramCodesTest, OverlongOpcodeIsSkipped) {
    // Twenty hexadecimal digits are 80 bits, more than a 64-bit integer holds; the line must be
    // dropped, not cut down to some other opcode.
    const ProgramCodes codes("ffffffffffffffffffff  1");
    EXPECT_EQ(codes.size(), 0u);
}

TEST(ProgramCodesTest, DecodesOneByteFirstThenTwoBytesThenUnknown) {
    struct Case {
        const char* name;
        std::vector<int> bytes;
        std::vector<Codes> steps;
    };
    const std::array<Case, 6> cases{{
        {"empty", {}, {}},
        {"two-byte opcode", {0xAF, 0x5D}, {{"45", "43", "24"}}},
        {"prefix before a one-byte opcode", {0xAF, 0x00}, {{"?AF"}, {"42", "21", "0"}}},
        {"prefix alone", {0xAF}, {{"?AF"}}},
        {"mixed",
         {0xBF, 0x3A, 0x30, 0xCF, 0x80},
         {{"u", "45", "11"}, {"45", "0"}, {"45", "40", "0"}}},
        {"values that are no bytes", {-1, 0x100}, {{"??"}, {"??"}}},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Codes> steps;
        for (const auto& step : ProgramCodes::hp15c().decode(c.bytes)) {
            steps.push_back(step.codes);
        }
        EXPECT_EQ(steps, c.steps);
    }
}

TEST(ProgramCodesTest, OneByteOpcodeNeverStartsAPair) {
    // 0a0b is in the table but out of reach, since 0A matches alone first. 0B has no entry of its
    // own, so it joins 0C and gives 3.
    const ProgramCodes codes("0a  1\n0a0b  2\n0b0c  3");
    const auto steps = codes.decode(std::vector<int>{0x0A, 0x0B, 0x0C});
    EXPECT_EQ(steps, (std::vector<ProgramStep>{{{"1"}}, {{"3"}}}));
}

TEST(ProgramCodesTest, UnknownByteIsTwoUpperCaseHexDigits) {
    const auto steps = ProgramCodes::hp11c().decode(std::vector<int>{0x0F});
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].text(), "?0F");
}

TEST(ProgramCodesTest, StepTextJoinsCodesWithOneSpace) {
    EXPECT_EQ((ProgramStep{{"42", "21", "11"}}).text(), "42 21 11");
    EXPECT_EQ(ProgramStep{}.text(), "");
}

} // namespace
} // namespace quillet
