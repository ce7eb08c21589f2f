#include "core/keys/Keyboard.h"

#include "core/keys/KeyCode.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <set>

namespace quillet {
namespace {

TEST(KeyboardTest, AllCodesAreTheRowsInOrderWithoutGaps) {
    EXPECT_EQ(Keyboard::allCodes.size(), 39u);
    EXPECT_EQ(std::count(Keyboard::allCodes.begin(), Keyboard::allCodes.end(), KeyCode{46}), 0);
    EXPECT_EQ(Keyboard::allCodes.front(), KeyCode{11});
    EXPECT_EQ(Keyboard::allCodes[9], KeyCode{10});
    EXPECT_EQ(Keyboard::allCodes[30], KeyCode::on);
    EXPECT_EQ(Keyboard::allCodes.back(), KeyCode::plus);
    EXPECT_EQ(std::set<KeyCode>(Keyboard::allCodes.begin(), Keyboard::allCodes.end()).size(), 39u);
}

TEST(KeyboardTest, DigitsAndTheirValues) {
    for (int value = 0; value <= 9; ++value) {
        SCOPED_TRACE(value);
        EXPECT_EQ(Keyboard::digitValue(Keyboard::digit(value)), value);
    }
    EXPECT_EQ(Keyboard::digitValue(KeyCode{47}), 0);
    EXPECT_EQ(Keyboard::digitValue(KeyCode{17}), 7);
    EXPECT_EQ(Keyboard::digitValue(KeyCode{10}), std::nullopt);
    EXPECT_EQ(Keyboard::digitValue(KeyCode{46}), std::nullopt);
}

TEST(KeyboardTest, EveryKeyHasItsOwnScanCode) {
    std::set<uint8_t> scanCodes;
    for (const KeyCode key : Keyboard::allCodes) {
        SCOPED_TRACE(key);
        const auto scanCode = Keyboard::nutCode(key);
        ASSERT_TRUE(scanCode);
        scanCodes.insert(*scanCode);
    }
    EXPECT_EQ(scanCodes.size(), 39u);
    EXPECT_EQ(Keyboard::nutCode(KeyCode::on), 0x18);
    EXPECT_EQ(Keyboard::nutCode(KeyCode::times), 0x17);
    EXPECT_EQ(Keyboard::nutCode(KeyCode::point), 0x75);
    EXPECT_EQ(Keyboard::nutCode(KeyCode{46}), std::nullopt);
    EXPECT_EQ(Keyboard::nutCode(KeyCode{0}), std::nullopt);
}

// The scan code is the pair of matrix lines the key joins: the high digit is its column's line,
// shared by the columns at the same distance from either edge (1 and 10, 2 and 9, ...); the low
// digit is its row's line, which differs between the left and the right half of the keyboard.
TEST(KeyboardTest, ScanCodesFollowTheKeyMatrix) {
    // By distance from the nearer edge.
    static constexpr std::array<uint8_t, 5> columnLines = {0x1, 0x3, 0x7, 0xC, 0x8};
    struct RowLines {
        uint8_t left;
        uint8_t right;
    };
    static constexpr std::array<RowLines, 4> rowLines = {
        {{0x3, 0x2}, {0x0, 0x7}, {0x1, 0x4}, {0x8, 0x5}}};
    for (const KeyCode key : Keyboard::allCodes) {
        SCOPED_TRACE(key);
        const int row = keyNumber(key) / 10;
        const int column = keyNumber(key) % 10 == 0 ? 10 : keyNumber(key) % 10;
        const bool right = column > 5;
        const auto fromEdge = static_cast<std::size_t>(right ? 10 - column : column - 1);
        const RowLines& lines = rowLines[static_cast<std::size_t>(row - 1)];
        const uint8_t expected =
            static_cast<uint8_t>(columnLines[fromEdge] << 4 | (right ? lines.right : lines.left));
        EXPECT_EQ(Keyboard::nutCode(key), expected);
    }
}

} // namespace
} // namespace quillet
