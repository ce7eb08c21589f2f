/*
 * Pins the key tables of Keyboard: the codes in row order, the conversion between digits and
 * codes, and the scan codes. The code list drives the scan code check, and a lookup without an
 * answer must give an empty optional.
 */
#include "core/Keyboard.h"

#include "core/KeyCode.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace quillet {
namespace {

TEST(KeyboardTest, AllCodesAreTheRowsInOrderWithoutGaps) {
    EXPECT_EQ(Keyboard::allCodes.size(), 39u);
    EXPECT_EQ(std::count(Keyboard::allCodes.begin(), Keyboard::allCodes.end(), 46), 0);
    EXPECT_EQ(Keyboard::allCodes.front(), 11);
    // Ten codes to a row put 10 last in the first row and index 30 at the start of the fourth,
    // which has nine codes because 46 is left out.
    EXPECT_EQ(Keyboard::allCodes[9], 10);
    EXPECT_EQ(Keyboard::allCodes[30], KeyCode::on);
    EXPECT_EQ(Keyboard::allCodes.back(), KeyCode::plus);
    EXPECT_EQ(std::set<int>(Keyboard::allCodes.begin(), Keyboard::allCodes.end()).size(), 39u);
}

TEST(KeyboardTest, DigitsAndTheirValues) {
    for (int value = 0; value <= 9; ++value) {
        SCOPED_TRACE(value);
        EXPECT_EQ(Keyboard::digitValue(Keyboard::digit(value)), value);
    }
    // The round trip above would also pass with two digits swapped in both directions, so fixed
    // codes anchor the mapping.
    EXPECT_EQ(Keyboard::digitValue(47), 0);
    EXPECT_EQ(Keyboard::digitValue(17), 7);
    EXPECT_EQ(Keyboard::digitValue(10), std::nullopt);
    EXPECT_EQ(Keyboard::digitValue(46), std::nullopt);
}

TEST(KeyboardTest, EveryKeyHasItsOwnScanCode) {
    std::set<uint8_t> scanCodes;
    for (const int key : Keyboard::allCodes) {
        SCOPED_TRACE(key);
        const auto scanCode = Keyboard::nutCode(key);
        // Ends the test before an empty optional is dereferenced.
        ASSERT_TRUE(scanCode);
        scanCodes.insert(*scanCode);
    }
    // The set drops duplicates, so 39 entries mean that no two keys share a scan code.
    EXPECT_EQ(scanCodes.size(), 39u);
    EXPECT_EQ(Keyboard::nutCode(KeyCode::on), 0x18);
    EXPECT_EQ(Keyboard::nutCode(KeyCode::times), 0x17);
    EXPECT_EQ(Keyboard::nutCode(KeyCode::point), 0x75);
    EXPECT_EQ(Keyboard::nutCode(46), std::nullopt);
    EXPECT_EQ(Keyboard::nutCode(0), std::nullopt);
}

} // namespace
} // namespace quillet
