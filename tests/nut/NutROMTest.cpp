#include "nut/NutROM.h"

#include "support/TemporaryFolder.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <string>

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
    EXPECT_EQ(NutROM::parse("# header\n0:1\ngarbage\n0001:2:3\n2:3\n"), (Image{1, 0, 3}));
}

TEST(NutROMTest, HighestAddressSetsTheLength) {
    const auto image = NutROM::parse("1FFF:3FF\n");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->size(), 8192u);
    EXPECT_EQ(image->back(), 0x3FF);
    EXPECT_EQ(std::count(image->begin(), image->end(), 0), 8191);

    const auto largest = NutROM::parse("FFFF:1\n");
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->size(), NutROM::maxWords);
}

TEST(NutROMTest, TextThatIsNotUtf8YieldsNothing) {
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
    EXPECT_EQ(NutROM::parse("\xEF\xBB\xBF"
                            "0:5\n"),
              (Image{5}));
}

TEST(NutROMTest, OverlongLinesAreSkippedWithoutBeingKept) {
    std::string text = "0:1\n";
    text += std::string(1'000'000, '0');
    text += ":2\n1:3\n";
    EXPECT_EQ(NutROM::parse(text), (Image{1, 3}));
}

TEST(NutROMTest, LoadReadsFilesWithWindowsLineEnds) {
    test::TemporaryFolder folder;
    const auto unix = folder.write("unix.obj", "0:1\n1:2\n3:3FF\n");
    const auto windows = folder.write("windows.obj", "0:1\r\n1:2\r\n3:3FF\r\n");
    const auto image = NutROM::load(unix);
    ASSERT_TRUE(image);
    EXPECT_EQ(*image, (Image{1, 2, 0, 0x3FF}));
    EXPECT_EQ(NutROM::load(windows), image);
}

TEST(NutROMTest, LoadOfWhatIsNotAReadableFileYieldsNothing) {
    test::TemporaryFolder folder;
    EXPECT_FALSE(NutROM::load(folder.path() / "missing.obj"));
    EXPECT_FALSE(NutROM::load(folder.path()));
}

TEST(NutROMTest, LargeBinaryFileYieldsNothing) {
    test::TemporaryFolder folder;
    std::string bytes;
    for (int i = 0; i < 3'000'000; ++i) {
        bytes.push_back(static_cast<char>((i * 7919) & 0xFF));
    }
    EXPECT_FALSE(NutROM::load(folder.write("binary.obj", bytes)));
}

TEST(NutROMTest, LargeTextFileStaysWithinTheAddressRange) {
    // Many valid lines for few addresses: the image never grows past the highest address.
    test::TemporaryFolder folder;
    std::string text;
    for (int i = 0; i < 400'000; ++i) {
        text += (i % 2 == 0) ? "0010:2A\n" : "FFFF:1\n";
    }
    const auto image = NutROM::load(folder.write("big.obj", text));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), NutROM::maxWords);
    EXPECT_EQ((*image)[0x10], 0x2A);
}

} // namespace
} // namespace quillet
