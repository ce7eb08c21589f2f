/*
 * Checks the test assembler against words and messages written out by hand, so that firmware tests
 * built on it start from known encodings. Two tables drive most of it: one pairs source text with
 * the words expected at an address, the other pairs bad source with the line and the message it
 * must be rejected with. The remaining tests cover the shape of the result, namely how gaps in the
 * image are filled and how an image is written as text. The assembler is called afresh for each
 * source, so labels and addresses do not carry over between rows.
 */
#include "support/NutAssembler.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillet::test {
namespace {

// One source text and the words it must give. A row with several words also fixes their order, as
// for ldi, whose operand follows in the second word.
struct EncodingCase {
    std::string source;
    size_t at; // address of the first expected word
    std::vector<uint16_t> words;
};

// A short jump is offset * 8 + 3, or + 7 for jc, with the offset in seven bits: 63 gives 63 * 8 +
// 3 = 0x1FB, and -64 is stored as 64, giving 0x203. A long branch to 0x1234 puts the low byte in
// the first word, 0x34 * 4 + 1 = 0x0D1, and the high byte in the second, 0x12 * 4 plus 2 for go, 3
// for goc, 0 for call and 1 for callc.
const std::vector<EncodingCase> encodingCases = {
    // Arithmetic class: op * 32 + field * 4 + 2, every field and ops from both ends.
    {"a=0 p", 0, {0x002}},
    {"a=a+b w", 0, {0x12E}},
    {"b<>c x", 0, {0x0E6}},
    {"A=A+1 WP", 0, {0x16A}},
    {"?a#c pq", 0, {0x372}},
    {"c=-c-1 xs", 0, {0x2B6}},
    {"c=c+c m", 0, {0x1FA}},
    {"asl s", 0, {0x3FE}},
    // Specials without operand, one or more of every group.
    {"nop", 0, {0x000}},
    {"clrst", 0, {0x3C4}},
    {"kbreset", 0, {0x3C8}},
    {"?key", 0, {0x3CC}},
    {"pt-", 0, {0x3D4}},
    {"pt+", 0, {0x3DC}},
    {"g=c", 0, {0x058}},
    {"c=g", 0, {0x098}},
    {"c<>g", 0, {0x0D8}},
    {"m=c", 0, {0x158}},
    {"c=m", 0, {0x198}},
    {"c<>m", 0, {0x1D8}},
    {"f=s", 0, {0x258}},
    {"s=f", 0, {0x298}},
    {"f<>s", 0, {0x2D8}},
    {"s=c", 0, {0x358}},
    {"c=s", 0, {0x398}},
    {"c<>s", 0, {0x3D8}},
    {"pop", 0, {0x020}},
    {"off", 0, {0x060}},
    {"selp", 0, {0x0A0}},
    {"selq", 0, {0x0E0}},
    {"?p=q", 0, {0x120}},
    {"?lowbat", 0, {0x160}},
    {"clrabc", 0, {0x1A0}},
    {"gotoc", 0, {0x1E0}},
    {"c=key", 0, {0x220}},
    {"hex", 0, {0x260}},
    {"dec", 0, {0x2A0}},
    {"dispoff", 0, {0x2E0}},
    {"disptog", 0, {0x320}},
    {"rtnc", 0, {0x360}},
    {"rtnnc", 0, {0x3A0}},
    {"RTN", 0, {0x3E0}},
    {"dispblink", 0, {0x030}},
    {"n=c", 0, {0x070}},
    {"c=n", 0, {0x0B0}},
    {"c<>n", 0, {0x0F0}},
    {"pushc", 0, {0x170}},
    {"popc", 0, {0x1B0}},
    {"gokeys", 0, {0x230}},
    {"ramsel", 0, {0x270}},
    {"wrram", 0, {0x2F0}},
    {"cxisa", 0, {0x330}},
    {"c=c|a", 0, {0x370}},
    {"c=c&a", 0, {0x3B0}},
    {"rdram", 0, {0x038}},
    // Bit and digit operands go through the inverse of tmap.
    {"clrs 3", 0, {0x004}},
    {"clrs 0", 0, {0x384}},
    {"clrs 13", 0, {0x2C4}},
    {"sets 0", 0, {0x388}},
    {"sets 7", 0, {0x288}},
    {"?s 12", 0, {0x34C}},
    {"?pt 1", 0, {0x314}},
    {"pt=3", 0, {0x01C}},
    {"pt= 13", 0, {0x2DC}},
    {"?ext 5", 0, {0x0AC}},
    {"rcr 6", 0, {0x17C}},
    {"rcr 0", 0, {0x3BC}},
    // Nibble operands are the variant itself.
    {"ldc 0", 0, {0x010}},
    {"ldc 9", 0, {0x250}},
    {"ldc 0xF", 0, {0x3D0}},
    {"wrreg 0", 0, {0x028}},
    {"wrreg 10", 0, {0x2A8}},
    {"wrreg 15", 0, {0x3E8}},
    {"rdreg 0", 0, {0x038}},
    {"rdreg 9", 0, {0x278}},
    // Load immediate: two words.
    {"ldi 12", 0, {0x130, 0x00C}},
    {"ldi 0x3FF", 0, {0x130, 0x3FF}},
    // Short jumps at both ends of the range and to labels either way.
    {"here: jnc here", 0, {0x003}},
    {".org 0x100\njnc 0x13F", 0x100, {0x1FB}},
    {".org 0x100\njc 0x13F", 0x100, {0x1FF}},
    {".org 0x100\njnc 0xC0", 0x100, {0x203}},
    {".org 0x100\njc 0xC0", 0x100, {0x207}},
    {"back: nop\njc back", 0, {0x000, 0x3FF}},
    {"jnc fwd\nnop\nfwd: nop", 0, {0x013, 0x000, 0x000}},
    // Long jumps and calls: both condition and kind bits, both directions, high targets.
    {"go 0x1234", 0, {0x0D1, 0x04A}},
    {"gonc 0x1234", 0, {0x0D1, 0x04A}},
    {"goc 0x1234", 0, {0x0D1, 0x04B}},
    {"call 0x1234", 0, {0x0D1, 0x048}},
    {"callnc 0x1234", 0, {0x0D1, 0x048}},
    {"callc 0x1234", 0, {0x0D1, 0x049}},
    {".org 0x2FF\nloop: nop\n.org 0x800\ngo loop", 0x800, {0x3FD, 0x00A}},
    {"call sub\n.org 0xFFFF\nsub: rtn", 0, {0x3FD, 0x3FC}},
    // Directives, labels and comments.
    {".org 5\n.word 0x3FF", 5, {0x3FF}},
    {".word 0", 0, {0x000}},
    {"start: ; a label alone\n  A=0 W ; clear A\n\tgo start", 0, {0x00E, 0x001, 0x002}},
    {"a: b: go b", 0, {0x001, 0x002}},
};

TEST(NutAssemblerTest, EncodesEachInstructionClass) {
    for (const auto& testCase : encodingCases) {
        SCOPED_TRACE(testCase.source);
        const auto image = assemble(testCase.source);
        // Has to come before the slice below, because iterators past the end of a short image
        // would be undefined behaviour.
        ASSERT_GE(image.size(), testCase.at + testCase.words.size());
        // Looks only at the words from the expected address on. What fills the addresses before it
        // is checked by the next test.
        const std::vector<uint16_t> words(
            image.begin() + static_cast<long>(testCase.at),
            image.begin() + static_cast<long>(testCase.at + testCase.words.size()));
        EXPECT_EQ(words, testCase.words);
    }
}

TEST(NutAssemblerTest, ImageSpansUpToTheHighestWordWithZeroGaps) {
    EXPECT_TRUE(assemble("").empty());
    EXPECT_TRUE(assemble("; only a comment\n\nlabel:\n").empty());
    // The sections come in falling order, yet each word lands at its own address: 7 at 1 and rtn
    // at 3, with zeros at 0 and 2, which nothing wrote.
    EXPECT_EQ(assemble(".org 3\nrtn\n.org 1\n.word 7"),
              (std::vector<uint16_t>{0x000, 0x007, 0x000, 0x3E0}));
    // Carriage returns before the line ends must not become part of a mnemonic.
    EXPECT_EQ(assemble("nop\r\nrtn\r\n"), (std::vector<uint16_t>{0x000, 0x3E0}));
}

struct ErrorCase {
    std::string source;
    // Counted from 1, and naming the line where the problem shows. An undefined label is reported
    // at the jump that uses it, and an overlap at the word that collides, not at the .org before
    // it.
    int line;
    std::string fragment; // part of the message naming the problem
};

// The range rows sit just past the limits: a jump from 0x100 to 0x140 has offset 64 where 63 is
// the highest, and one to 0xBF has -65 where -64 is the lowest. At 0xFFFF a nop still fits but ldi
// does not, since its second word would need 0x10000. Labels keep their case, so Loop does not
// define loop.
const std::vector<ErrorCase> errorCases = {
    {"foo", 1, "unknown mnemonic 'foo'"},
    {"nop\npt*", 2, "unknown mnemonic"},
    {"a=0", 1, "takes 1 operand"},
    {"a=0 q", 1, "bad field 'q'"},
    {"a=0 w w", 1, "takes 1 operand"},
    {"nop 3", 1, "takes 0 operands"},
    {"pt=", 1, "takes 1 operand"},
    {"nop\njnc nowhere", 2, "undefined label 'nowhere'"},
    {"Loop: nop\njnc loop", 2, "undefined label 'loop'"},
    {"x: nop\nnop\nx: nop", 3, "duplicate label 'x'"},
    {"1abc: nop", 1, "bad label"},
    {".org 0x100\njnc 0x140", 2, "out of range (offset 64)"},
    {".org 0x100\njc 0xBF", 2, "out of range (offset -65)"},
    {"jnc far\n.org 0x40\nfar: nop", 1, "out of range"},
    {"ldc 16", 1, "out of range"},
    {"wrreg 0x10", 1, "out of range"},
    {"clrs 14", 1, "out of range"},
    {"rcr x", 1, "bad number 'x'"},
    {"?s -1", 1, "bad number"},
    {".word 0x400", 1, "out of range"},
    {"ldi 1024", 1, "out of range"},
    {"ldi", 1, "takes 1 operand"},
    {".org 0x10000", 1, "out of range"},
    {".org 0xFFFF\nldi 1", 2, "beyond 0xFFFF"},
    {".org 0xFFFF\nnop\nend: nop", 3, "beyond 0xFFFF"},
    {"go 0x10000", 1, "out of range"},
    {"nop\nnop\n.org 1\nrtn", 4, "already holds a word"},
    {".org 0x12G", 1, "bad number"},
};

TEST(NutAssemblerTest, RejectsBadSourceNamingTheLine) {
    for (const auto& testCase : errorCases) {
        SCOPED_TRACE(testCase.source);
        try {
            assemble(testCase.source);
            // Reached only when the assembler accepts the source. It records a failure without
            // throwing, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.rfind("line " + std::to_string(testCase.line) + ": ", 0), 0u)
                << message;
            EXPECT_NE(message.find(testCase.fragment), std::string::npos) << message;
        }
    }
}

TEST(NutAssemblerTest, ObjectTextHasOneFixedWidthLinePerWord) {
    EXPECT_EQ(toObjectText({}), "");
    EXPECT_EQ(toObjectText({0x1A3, 0x000, 0x3FF}), "0000:1A3\n0001:000\n0002:3FF\n");
    // The parentheses matter: they ask for 0x1235 copies of one word, where braces would make a
    // list of two words.
    const std::vector<uint16_t> image(0x1235, 0x2E0);
    const std::string text = toObjectText(image);
    // Nine characters a line: four for the address, a colon, three for the word and the line end.
    // With 0x1235 words the last address is 0x1234, which needs all four address digits.
    EXPECT_EQ(text.size(), image.size() * 9);
    EXPECT_EQ(text.substr(text.size() - 9), "1234:2E0\n");
}

} // namespace
} // namespace quillet::test
