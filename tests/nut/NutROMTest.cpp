/*
 * Checks how ROM text made of hexadecimal address:word lines becomes an image of ten-bit words,
 * through NutROM::parse for text and NutROM::load for files. Both yield nothing when no line is
 * valid, and a bad line is skipped while text that is not UTF-8 is rejected whole. Tables of
 * hand-written lines cover the rules one by one. A plain splitting routine then serves as a second
 * implementation, and parse must agree with it on exhaustive short lines and random longer ones.
 * The file tests write into temporary folders and also bound memory use, refuse pipes, sockets and
 * devices, and try large inputs.
 */
#include "nut/NutROM.h"

#include "support/SpecialFiles.h"
#include "support/TemporaryFolder.h"
#include "support/UnicodeSpaces.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <vector>

namespace quillet {
namespace {

using Image = std::vector<uint16_t>;

struct LineCase {
    const char* name;
    std::string_view text;
    // The image expected, or nothing.
    std::optional<Image> image;
};

TEST(NutROMTest, LinesAreReadOrSkipped) {
    // In the row with unicode spaces the literal is split before the 2, because a hex escape would
    // otherwise take that digit as part of itself. The colon row gives just two pieces, 1 and 7,
    // since empty ones are dropped.
    const std::vector<LineCase> cases = {
        {"plain line", "0000:1A3\n", Image{0x1A3}},
        {"spaces around both fields", "0001 : 2e0\n", Image{0, 0x2E0}},
        {"tabs and unicode spaces",
         "\t0001\xC2\xA0:\xE3\x80\x80"
         "2\n",
         Image{0, 2}},
        {"no final newline", "0:3", Image{3}},
        {"word masked to ten bits", "0000:FFFF", Image{0x3FF}},
        {"later line wins", "0:1\n0:2\n", Image{2}},
        {"gaps hold zero", "2:5\n", Image{0, 0, 5}},
        {"leading zeros of any length", "000000000001:0000000005", Image{0, 5}},
        {"leading and doubled colons", "::1::7:", Image{0, 7}},
        {"no colon", "0000 1A3\n", std::nullopt},
        {"three pieces", "0000:1A3:5\n", std::nullopt},
        {"comment", "#0000:1A3\n", std::nullopt},
        {"hex prefix", "0x10:3\n", std::nullopt},
        {"one piece", "0010:\n", std::nullopt},
        {"blank field", "0010: \t\n", std::nullopt},
        {"embedded space", "00 10:3\n", std::nullopt},
        {"trailing comment", "0010:3 ; note\n", std::nullopt},
        {"signed word", "0010:+3\n", std::nullopt},
        {"word above sixteen bits", "0010:10000\n", std::nullopt},
        {"address above FFFF", "10000:1\n", std::nullopt},
        {"empty text", "", std::nullopt},
        {"only comments and blank lines", "# firmware\n\n\n# end\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NutROM::parse(c.text), c.image);
    }
}

// An unrecognised break would join the text into one line with three pieces, which is skipped, so
// the result would be empty and not merely different.
TEST(NutROMTest, EveryLineBreakCharacterSeparatesLines) {
    const std::array<std::string_view, 8> breaks = {
        "\n", "\r\n", "\r", "\v", "\f", "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9",
    };
    for (const auto lineBreak : breaks) {
        SCOPED_TRACE(testing::PrintToString(std::string(lineBreak)));
        std::string text = "0:1";
        text += lineBreak;
        text += "1:2";
        text += lineBreak;
        EXPECT_EQ(NutROM::parse(text), (Image{1, 2}));
    }
}

TEST(NutROMTest, MalformedLinesDoNotStopTheRest) {
    // Address 1 holds zero because its line has three pieces; the lines before and after it still
    // count.
    EXPECT_EQ(NutROM::parse("# header\n0:1\ngarbage\n0001:2:3\n2:3\n"), (Image{1, 0, 3}));
}

TEST(NutROMTest, HighestAddressSetsTheLength) {
    const auto image = NutROM::parse("1FFF:3FF\n");
    ASSERT_TRUE(image);
    // The length is the highest address plus one: 0x1FFF is 8191, giving 8192 words, of which all
    // but the last are filler zeros.
    ASSERT_EQ(image->size(), 8192u);
    EXPECT_EQ(image->back(), 0x3FF);
    EXPECT_EQ(std::count(image->begin(), image->end(), 0), 8191);

    const auto largest = NutROM::parse("FFFF:1\n");
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->size(), NutROM::maxWords);
}

TEST(NutROMTest, TextThatIsNotUtf8YieldsNothing) {
    // Each text begins with a valid line, so an empty result shows that bad encoding rejects
    // everything, unlike a malformed line, which costs only itself.
    const std::array<std::string_view, 6> broken = {
        "0:1\n\xFF\n",           // a byte that never occurs in UTF-8
        "0:1\n\xC3",             // a sequence cut off at the end
        "0:1\n\xC0\xAF\n",       // overlong encoding
        "0:1\n\xED\xA0\x80\n",   // surrogate
        "0:1\n\xF4\x90\x80\x80", // beyond U+10FFFF
        "0:1\n\x80\n",           // continuation byte without a start
    };
    for (const auto text : broken) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        EXPECT_FALSE(NutROM::parse(text));
    }
}

TEST(NutROMTest, ByteOrderMarkIsIgnored) {
    // If the mark were kept as a character it would become part of the address field and spoil the
    // first line. The literal is split so that the 0 does not extend the hex escape.
    EXPECT_EQ(NutROM::parse("\xEF\xBB\xBF"
                            "0:5\n"),
              (Image{5}));
}

// A line made of a head, one piece repeated many times and a tail, followed by a short line
// that must still be read.
struct LongLineCase {
    const char* name;
    std::string_view head;
    std::string_view repeated;
    std::size_t count;
    std::string_view tail;
    // When false, the long line must add nothing, and address and word are not looked at.
    bool valid;
    uint32_t address;
    uint16_t word;
};

TEST(NutROMTest, LinesOfAnyLengthAreReadOrSkipped) {
    // Long enough that a fixed line buffer, or recursion per character, would be likely to show
    // itself.
    static constexpr std::size_t many = 200'000;
    static constexpr std::array cases = {
        LongLineCase{"a few thousand blanks first", "", " ", 5000, "0:1", true, 0, 1},
        LongLineCase{"many blanks first", "", " ", many, "2:3", true, 2, 3},
        LongLineCase{"unicode blanks first", "", "\xE3\x80\x80", many, "2:3", true, 2, 3},
        LongLineCase{"blanks before the colon", "2", "\t", many, ":3", true, 2, 3},
        LongLineCase{"blanks after the colon", "2:", " ", many, "3", true, 2, 3},
        LongLineCase{"blanks at the end", "2:3", " ", many, "", true, 2, 3},
        LongLineCase{"leading zeros of the address", "", "0", many, "2:3", true, 2, 3},
        LongLineCase{"leading zeros of the word", "2:", "0", many, "3FF", true, 2, 0x3FF},
        LongLineCase{"largest values after zeros", "", "0", many, "FFFF:FFFF", true, 0xFFFF, 0x3FF},
        LongLineCase{"colons between", "2", ":", many, "3", true, 2, 3},
        LongLineCase{"colons first", "", ":", many, "2:3", true, 2, 3},
        LongLineCase{"colons last", "2:3", ":", many, "", true, 2, 3},
        LongLineCase{"long comment", "#", "0", many, ":1", false, 0, 0},
        LongLineCase{"address too large", "1", "0", many, ":1", false, 0, 0},
        LongLineCase{"word too large", "2:1", "0", many, "", false, 0, 0},
        LongLineCase{"blank inside the address", "", "0", many, " 2:3", false, 0, 0},
        LongLineCase{"third piece far out", "2:3", " ", many, ":4", false, 0, 0},
        LongLineCase{"piece of blanks only", "2:", " ", many, ":3", false, 0, 0},
        LongLineCase{"text after the blanks", "2:3", " ", many, ";", false, 0, 0},
        LongLineCase{"one long piece", "2", "0", many, "", false, 0, 0},
        LongLineCase{"only blanks", "", " ", many, "", false, 0, 0},
        LongLineCase{"only colons", "", ":", many, "", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text(c.head);
        for (std::size_t i = 0; i < c.count; ++i) {
            text += c.repeated;
        }
        text += c.tail;
        // The break ends the long line, and the short line after it proves that reading resumes in
        // the right place whether the long one was taken or skipped.
        text += "\n1:7\n";
        Image expected{0, 7};
        if (c.valid) {
            // The size never drops below the two words that 1:7 needs. A long line for address 0
            // with word 1 gives {1, 7}, and one for address 2 with word 3 gives {0, 7, 3}.
            expected.resize(std::max<std::size_t>(c.address + 1, 2), 0);
            expected[c.address] = c.word;
        }
        EXPECT_EQ(NutROM::parse(text), expected);
    }
}

// The line rule done the plain way, on the whole line at once: split at every colon, drop the
// empty pieces, want exactly two, trim blanks and read each as hexadecimal up to FFFF.
std::optional<Image> splitAtColons(std::u32string_view line) {
    if (line.empty() || line.front() == U'#') {
        return std::nullopt;
    }
    std::vector<std::u32string_view> pieces;
    // Running up to and including the size lets the last piece end at the end of the line, where
    // find returns npos and min clamps it. For "2::3" the pieces are "2", an empty one that is
    // dropped, and "3".
    for (std::size_t begin = 0; begin <= line.size();) {
        const std::size_t end = std::min(line.find(U':', begin), line.size());
        if (end > begin) {
            pieces.push_back(line.substr(begin, end - begin));
        }
        begin = end + 1;
    }
    if (pieces.size() != 2) {
        return std::nullopt;
    }
    std::array<uint32_t, 2> values{};
    for (std::size_t i = 0; i < 2; ++i) {
        auto piece = pieces[i];
        // These three blanks are the ones in the symbols table. They suffice for the lines
        // compared here, but a new blank added to that table must be added here too.
        const auto isBlank = [](char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; };
        while (!piece.empty() && isBlank(piece.front())) {
            piece.remove_prefix(1);
        }
        while (!piece.empty() && isBlank(piece.back())) {
            piece.remove_suffix(1);
        }
        // A field of nothing but blanks counts as one of the two pieces, yet has no value, so the
        // line fails here and not at the count above.
        if (piece.empty()) {
            return std::nullopt;
        }
        std::string narrow;
        for (const char32_t c : piece) {
            // Must come before the cast, which would drop the high bits and could turn a foreign
            // character into a valid digit.
            if (c > 0x7F) {
                return std::nullopt;
            }
            narrow += static_cast<char>(c);
        }
        uint64_t value = 0;
        const auto end = narrow.data() + narrow.size();
        const auto [stop, error] = std::from_chars(narrow.data(), end, value, 16);
        // from_chars stops at the first character that is no digit, so "1G" gives 1 with stop
        // short of the end. Checking the error as well catches numbers too long for 64 bits;
        // leading zeros do not overflow.
        if (error != std::errc{} || stop != end || value > 0xFFFF) {
            return std::nullopt;
        }
        values[i] = static_cast<uint32_t>(value);
    }
    // The image ends at the one address given. For "2:fff" it has three words, and the last is
    // 0xFFF & 0x3FF, which is 0x3FF.
    Image image(values[0] + 1, 0);
    image[values[0]] = static_cast<uint16_t>(values[1] & 0x3FF);
    return image;
}

// Every blank may stand around the fields; a character that only looks like one spoils the line.
TEST(NutROMTest, EveryUnicodeSpaceSeparatorIsABlank) {
    for (const auto& blank : test::blanks) {
        SCOPED_TRACE(blank.name);
        // The blank goes on both sides of both fields, so trimming has to work at the start and
        // the end of each.
        const std::string line = std::string(blank.utf8) + "0001" + std::string(blank.utf8) + ":" +
                                 std::string(blank.utf8) + "2" + std::string(blank.utf8) + "\n";
        EXPECT_EQ(NutROM::parse(line), (Image{0, 2}));
    }
    for (const auto& other : test::nonBlanks) {
        SCOPED_TRACE(other.name);
        // The lookalike stands where a blank would be accepted, so only its being no blank can
        // make the line fail.
        EXPECT_EQ(NutROM::parse("0001" + std::string(other.utf8) + ":2\n"), std::nullopt);
    }
}

// Holds one character in the two forms needed: code points for the splitting routine and bytes for
// parse. The two must describe the same character, or the comparison is meaningless.
struct Symbol {
    char32_t codePoint;
    std::string_view utf8;
};

// Digits of both cases, a letter that is no digit, three kinds of blank, the colon and the
// comment mark: every kind of character the line rule tells apart.
constexpr std::array symbols = {
    Symbol{U'0', "0"},
    Symbol{U'1', "1"},
    Symbol{U'f', "f"},
    Symbol{U'G', "G"},
    Symbol{U' ', " "},
    Symbol{U'\t', "\t"},
    Symbol{0x3000, "\xE3\x80\x80"},
    Symbol{U':', ":"},
    Symbol{U'#', "#"},
};

// The picks are indices into symbols. No symbol is a line break, so the text is a single line and
// the one-line rule can be compared with a parse of the whole text.
void expectSameAsSplitting(const std::vector<std::size_t>& picks) {
    std::u32string line;
    std::string text;
    for (const auto pick : picks) {
        line += symbols[pick].codePoint;
        text += symbols[pick].utf8;
    }
    SCOPED_TRACE(testing::PrintToString(text));
    // A failed assertion leaves only this function, which is why callers test HasFatalFailure
    // after each call.
    ASSERT_EQ(NutROM::parse(text), splitAtColons(line));
}

TEST(NutROMTest, ShortLinesReadAsIfSplitAtColons) {
    // Every line of up to five symbols ...
    std::vector<std::size_t> picks;
    // Nine symbols give 9 + 81 + 729 + 6561 + 59049 = 66429 lines.
    for (std::size_t length = 1; length <= 5; ++length) {
        picks.assign(length, 0);
        for (;;) {
            expectSameAsSplitting(picks);
            if (HasFatalFailure()) {
                return;
            }
            std::size_t i = 0;
            // Counts like an odometer with the first pick turning fastest: at length 2, {8, 0}
            // becomes {0, 1}. After {8, 8} both wheels return to 0 and i reaches the length, which
            // ends the loop.
            while (i < length && ++picks[i] == symbols.size()) {
                picks[i++] = 0;
            }
            if (i == length) {
                break;
            }
        }
    }
    // ... and longer ones drawn at random, mostly digits so that large numbers come up too.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::size_t> lengths(6, 40);
    std::uniform_int_distribution<std::size_t> anySymbol(0, symbols.size() - 1);
    // Relies on the digits 0, 1 and f being the first three entries of symbols; reordering that
    // table would change what is preferred.
    std::uniform_int_distribution<std::size_t> digit(0, 2);
    std::bernoulli_distribution preferDigit(0.6);
    for (int n = 0; n < 50'000; ++n) {
        picks.resize(lengths(random));
        for (auto& pick : picks) {
            // A digit comes up in about 73 percent of places: 0.6 directly, plus a third of the
            // remaining 0.4 by chance.
            pick = preferDigit(random) ? digit(random) : anySymbol(random);
        }
        expectSameAsSplitting(picks);
        if (HasFatalFailure()) {
            return;
        }
    }
}

// Peak resident memory of this process in bytes.
std::size_t peakMemory() {
    rusage usage{};
    // This is a high-water mark that does not fall when memory is freed, so a temporary peak
    // inside a call is still visible afterwards.
    getrusage(RUSAGE_SELF, &usage);
#ifdef __APPLE__
    return static_cast<std::size_t>(usage.ru_maxrss);
#else
    // Linux reports this value in kilobytes, while macOS reports bytes.
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
#endif
}

TEST(NutROMTest, HugeLineIsReadWithoutKeepingIt) {
    // A line of 64 MiB would take four times that if it were held as code points.
    static constexpr std::size_t chunks = 64;
    test::TemporaryFolder folder;
    const auto file = folder.path() / "huge.obj";
    {
        // The inner block closes the stream, so the whole file is written out before it is loaded.
        std::ofstream out(file, std::ios::binary);
        const std::string blanks(1 << 20, ' ');
        out << "0:1\n";
        for (std::size_t i = 0; i < chunks; ++i) {
            out << blanks;
        }
        // The 64 MiB of blanks belong to the same line as 2:3, so that line is valid and must be
        // read, not skipped for its length.
        out << "2:3\n1:2\n";
        ASSERT_TRUE(out);
    }
    // Taken after the file has been written, so that the buffers used for writing do not count
    // against load.
    const std::size_t before = peakMemory();
    EXPECT_EQ(NutROM::load(file), (Image{1, 2, 3}));
    // The limit of 8 MiB is far below even the 64 MiB of raw bytes, so holding the line in any
    // form would exceed it.
    EXPECT_LT(peakMemory() - before, std::size_t{8} << 20);
}

TEST(NutROMTest, LoadReadsFilesWithWindowsLineEnds) {
    test::TemporaryFolder folder;
    const auto unix = folder.write("unix.obj", "0:1\n1:2\n3:3FF\n");
    const auto windows = folder.write("windows.obj", "0:1\r\n1:2\r\n3:3FF\r\n");
    const auto image = NutROM::load(unix);
    ASSERT_TRUE(image);
    // Address 2 has no line and reads as zero.
    EXPECT_EQ(*image, (Image{1, 2, 0, 0x3FF}));
    EXPECT_EQ(NutROM::load(windows), image);
}

TEST(NutROMTest, LoadOfWhatIsNotAReadableFileYieldsNothing) {
    test::TemporaryFolder folder;
    EXPECT_FALSE(NutROM::load(folder.path() / "missing.obj"));
    // A folder exists and may even open, but it has no content to read as a file.
    EXPECT_FALSE(NutROM::load(folder.path()));
}

TEST(NutROMTest, LoadNeverWaitsOnWhatIsNotARegularFile) {
    test::TemporaryFolder folder;
    // Opening a pipe for reading normally blocks until a writer appears, so an error here could
    // show as a hang and not as a failed check.
    for (const auto thing : {test::NotAFile::pipe, test::NotAFile::socket,
                             test::NotAFile::linkToPipe, test::NotAFile::linkToNothing}) {
        SCOPED_TRACE(static_cast<int>(thing));
        const auto file = folder.path() / ("11c-" + std::to_string(static_cast<int>(thing)));
        test::put(thing, file);
        EXPECT_FALSE(NutROM::load(file));
    }
    // A device that never ends, under a ROM's name.
    std::filesystem::create_symlink("/dev/zero", folder.path() / "zero.obj");
    EXPECT_FALSE(NutROM::load(folder.path() / "zero.obj"));
    // A link to a real file is followed.
    const auto real = folder.write("firmware/11c.obj", "0:1\n1:2\n");
    // Being a link is no reason for refusal; what it leads to decides.
    std::filesystem::create_symlink(real, folder.path() / "11c.obj");
    EXPECT_EQ(NutROM::load(folder.path() / "11c.obj"), (Image{1, 2}));
}

TEST(NutROMTest, LargeBinaryFileYieldsNothing) {
    test::TemporaryFolder folder;
    std::string bytes;
    for (uint32_t i = 0; i < 3'000'000; ++i) {
        // 7919 is odd, so the low byte runs through all 256 values, among them 0xFF, which UTF-8
        // never contains. The product wraps for large i, which leaves its low byte unchanged.
        bytes.push_back(static_cast<char>((i * 7919u) & 0xFF));
    }
    EXPECT_FALSE(NutROM::load(folder.write("binary.obj", bytes)));
}

TEST(NutROMTest, LargeTextFileStaysWithinTheAddressRange) {
    // Many valid lines for few addresses: the image never grows past the highest address.
    test::TemporaryFolder folder;
    std::string text;
    for (int i = 0; i < 400'000; ++i) {
        // Half of the lines rewrite address 0x10 and half the highest address, so 400,000 lines
        // touch just two words and the size must come from the addresses, not from the number of
        // lines.
        text += (i % 2 == 0) ? "0010:2A\n" : "FFFF:1\n";
    }
    const auto image = NutROM::load(folder.write("big.obj", text));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), NutROM::maxWords);
    EXPECT_EQ((*image)[0x10], 0x2A);
}

} // namespace
} // namespace quillet
