// A number from the clipboard as the keys that type it: read, rounded to ten digits, typed as
// it reads within the ten places and with EEX beyond, or refused.
#include "core/calculator/NumberEntry.h"

#include "core/model/CalculatorModel.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillet {
namespace {

// Key codes written out by hand.
constexpr KeyCode k0{47}, k1{37}, k2{38}, k3{39}, k4{27}, k5{28}, k6{29}, k7{17}, k8{18}, k9{19},
    point{48}, chs{16}, eex{26}, hexCHS{49};

// The keys spelled with one character each: digits, '.', 'c' for CHS and 'e' for EEX of the
// scientific models.
std::vector<KeyCode> spelled(std::string_view keys) {
    // The position in the array is the digit's value, so '7' finds k7.
    static constexpr std::array digits = {k0, k1, k2, k3, k4, k5, k6, k7, k8, k9};
    std::vector<KeyCode> codes;
    for (const char key : keys) {
        switch (key) {
        case '.':
            codes.push_back(point);
            break;
        case 'c':
            codes.push_back(chs);
            break;
        case 'e':
            codes.push_back(eex);
            break;
        default:
            // Any other character lands here too. A space gives 32 - 48 = -16, which turns into a
            // huge index, and at() throws instead of reading past the array, so a slip in a table
            // makes the test fail.
            codes.push_back(digits.at(static_cast<std::size_t>(key - '0')));
        }
    }
    return codes;
}

TEST(NumberEntry, TheKeysAreTheModelsDigitPointCHSAndEEXKeys) {
    // CHS follows the digits it applies to: 1 . 5 CHS sets the sign of the mantissa, and the last
    // CHS that of the exponent 20. Typing it first would not match.
    EXPECT_EQ(NumberEntry::keys("-1.5e-20", CalculatorModel::hp11c()),
              (std::vector<KeyCode>{k1, point, k5, chs, eex, k2, k0, chs}));
    // The HP-16C has CHS under another code than the scientific models, so this expectation cannot
    // be built with spelled(), whose 'c' means code 16.
    EXPECT_EQ(NumberEntry::keys("-908.6", CalculatorModel::hp16c()),
              (std::vector<KeyCode>{k9, k0, k8, point, k6, hexCHS}));
}

// One text and the keys expected for it in the notation of spelled(), where a space may set the
// exponent apart.
struct EntryCase {
    std::string_view text;
    // Absent where the text is refused.
    std::optional<std::string_view> keys;
};

// Rounding comes before the choice of notation. 12345678901 has eleven digits, becomes
// 1.234567890e10 and loses its last zero; 9999999999.5 rounds up to 1e10, which no longer fits ten
// places and so needs EEX. Small numbers are typed plainly down to nine decimals, without the
// leading zero: 0.000000001 is .000000001, but 0.0000000001 becomes 1e10c.
static constexpr std::array entryCases = {
    EntryCase{"3.14159265358979", "3.141592654"},
    EntryCase{"-2.5e-3", ".0025c"},
    EntryCase{"1,5", "1.5"},
    EntryCase{"  42 ", "42"},
    EntryCase{"\t7\r\n", "7"},
    EntryCase{"+8", "8"},
    EntryCase{".5", ".5"},
    EntryCase{"5.", "5"},
    EntryCase{"-12.5e-1", "1.25c"},
    EntryCase{"1.5E3", "1500"},
    EntryCase{"1e+0005", "100000"},
    EntryCase{"1e9", "1000000000"},
    EntryCase{"1234567890", "1234567890"},
    EntryCase{"0001234567890.000", "1234567890"},
    EntryCase{"12345678901", "1.23456789e10"},
    EntryCase{"123456789062", "1.234567891e11"},
    EntryCase{"9999999999.5", "1e10"},
    EntryCase{"0.0001234", ".0001234"},
    EntryCase{"0.000000001", ".000000001"},
    EntryCase{"0.0000000001", "1e10c"},
    EntryCase{"0.000000000001", "1e12c"},
    EntryCase{"-1.23456789012e-5", "1.23456789c e5c"},
    EntryCase{"1e-99", "1e99c"},
    EntryCase{"0.5e100", "5e99"},
    EntryCase{"0", "0"},
    EntryCase{"-0", "0"},
    EntryCase{"000.000", "0"},
    EntryCase{"0e999999999999999999999", "0"},
    EntryCase{"1e100", std::nullopt},
    EntryCase{"10e99", std::nullopt},
    EntryCase{"9.99999999995e99", std::nullopt},
    EntryCase{"1e-100", std::nullopt},
    EntryCase{"0.1e-99", std::nullopt},
    EntryCase{"1e99999999999999999999999", std::nullopt},
    EntryCase{"abc", std::nullopt},
    EntryCase{"", std::nullopt},
    EntryCase{"   ", std::nullopt},
    EntryCase{"1.2.3", std::nullopt},
    EntryCase{"1,2,3", std::nullopt},
    EntryCase{"--1", std::nullopt},
    EntryCase{"+-1", std::nullopt},
    EntryCase{"-", std::nullopt},
    EntryCase{".", std::nullopt},
    EntryCase{"1e", std::nullopt},
    EntryCase{"1e+", std::nullopt},
    EntryCase{"e5", std::nullopt},
    EntryCase{"1e5.5", std::nullopt},
    EntryCase{"1 2", std::nullopt},
    EntryCase{"12abc", std::nullopt},
    EntryCase{"0x10", std::nullopt},
};

TEST(NumberEntry, TextToKeysOfTheHP11C) {
    for (const auto& tc : entryCases) {
        SCOPED_TRACE(tc.text);
        const auto keys = NumberEntry::keys(tc.text, CalculatorModel::hp11c());
        if (!tc.keys) {
            EXPECT_EQ(keys, std::nullopt);
            // Leaves before the expected keys are dereferenced, which would be undefined for a
            // refused text.
            continue;
        }
        std::string spelling(*tc.keys);
        // spelled() has no key for a space and would throw, so "1.23456789c e5c" is joined first.
        std::erase(spelling, ' ');
        // An empty optional is unequal to any vector, so a wrongly refused text fails here without
        // a check of its own.
        EXPECT_EQ(keys, spelled(spelling));
    }
}

// Numbers as other programs copy them; thousands and decimal give the keys for either reading of
// a lone comma, absent where the text is refused.
struct CopiedCase {
    std::string_view text;
    // The decimal reading comes first in each row. The two columns differ just where a lone comma
    // could be either mark: "1,234" is 1.234 or 1234.
    std::optional<std::string_view> decimal;
    std::optional<std::string_view> thousands;
};

// When point and comma both occur, the later one is the decimal mark, so "1,234.5" and "1.234,5"
// give the same keys. A mark that occurs twice can only separate groups, as in "1.234.567", and
// the groups after the first must have three digits. The special spaces, quotes and minus signs
// are written as escapes because they look like plain ones in an editor. The literal with \xFF is
// split in two, as the digit 2 would otherwise become part of the escape; that byte cannot occur
// in UTF-8.
static constexpr std::array copiedCases = {
    CopiedCase{"1,234.5", "1234.5", "1234.5"},
    CopiedCase{"1.234,5", "1234.5", "1234.5"},
    CopiedCase{"1 234,5", "1234.5", "1234.5"},
    CopiedCase{"1 234.5", "1234.5", "1234.5"},
    CopiedCase{"1\u00A0234,5", "1234.5", "1234.5"},
    CopiedCase{"1\u202F234,5", "1234.5", "1234.5"},
    CopiedCase{"1\u2009234.5", "1234.5", "1234.5"},
    CopiedCase{"1'234.5", "1234.5", "1234.5"},
    CopiedCase{"1\u2019234.5", "1234.5", "1234.5"},
    CopiedCase{"1,234,567", "1234567", "1234567"},
    CopiedCase{"1.234.567", "1234567", "1234567"},
    CopiedCase{"12 345 678,9", "12345678.9", "12345678.9"},
    CopiedCase{"-1,234.5", "1234.5c", "1234.5c"},
    CopiedCase{"1,234,567.891e-2", "12345.67891", "12345.67891"},
    CopiedCase{"\u22125", "5c", "5c"},
    CopiedCase{"\u22121,5e\u22123", ".0015c", ".0015c"},
    CopiedCase{"+42", "42", "42"},
    CopiedCase{"= 42", "42", "42"},
    CopiedCase{"x = -3.5", "3.5c", "3.5c"},
    CopiedCase{"1,5 kg", "1.5", "1.5"},
    CopiedCase{"1.23e-05 RAD", ".0000123", ".0000123"},
    CopiedCase{"$1,234.50", "1234.5", "1234.5"},
    CopiedCase{"1.234,50 \u20AC", "1234.5", "1234.5"},
    CopiedCase{"(42)", "42", "42"},
    CopiedCase{"\u201C42\u201D", "42", "42"},
    CopiedCase{"Total: 42.", "42", "42"},
    CopiedCase{"5.e3", "5000", "5000"},
    // A lone point is the decimal point, as Quillet's own copy writes it.
    CopiedCase{"1.234", "1.234", "1.234"},
    CopiedCase{"-12.500", "12.5c", "12.5c"},
    // A lone comma is the decimal comma unless thousands are read: then only between one to
    // three digits (not starting with 0) and exactly three, and without an exponent.
    CopiedCase{"1,234", "1.234", "1234"},
    CopiedCase{"-12,500", "12.5c", "12500c"},
    CopiedCase{"999,999", "999.999", "999999"},
    CopiedCase{"0,125", ".125", ".125"},
    CopiedCase{",125", ".125", ".125"},
    CopiedCase{"1234,567", "1234.567", "1234.567"},
    CopiedCase{"1,23", "1.23", "1.23"},
    CopiedCase{"1,2345", "1.2345", "1.2345"},
    CopiedCase{"1,234e2", "123.4", "123.4"},
    CopiedCase{"1 234,567", "1234.567", "1234.567"},
    // Groups that are no thousands, and marks in the wrong place.
    CopiedCase{"1,23,456", std::nullopt, std::nullopt},
    CopiedCase{"1,234,56", std::nullopt, std::nullopt},
    CopiedCase{"1234,567,890", std::nullopt, std::nullopt},
    CopiedCase{"0,123,456", std::nullopt, std::nullopt},
    CopiedCase{"1 234 56", std::nullopt, std::nullopt},
    CopiedCase{"1,234.567,8", std::nullopt, std::nullopt},
    CopiedCase{"1.234,567.8", std::nullopt, std::nullopt},
    CopiedCase{"1 234,567 8", std::nullopt, std::nullopt},
    CopiedCase{"1 234'567", std::nullopt, std::nullopt},
    CopiedCase{"1 234,567.5", std::nullopt, std::nullopt},
    CopiedCase{"1, 234", std::nullopt, std::nullopt},
    CopiedCase{".5,5", std::nullopt, std::nullopt},
    CopiedCase{",123,456", std::nullopt, std::nullopt},
    // Text around that could change the number, or a second number.
    CopiedCase{"- 5", std::nullopt, std::nullopt},
    CopiedCase{"5-", std::nullopt, std::nullopt},
    CopiedCase{"42 and 7", std::nullopt, std::nullopt},
    CopiedCase{"2024-01-05", std::nullopt, std::nullopt},
    CopiedCase{"1.5 \u00D7 10^3", std::nullopt, std::nullopt},
    CopiedCase{"10\u00B3", std::nullopt, std::nullopt},
    CopiedCase{"50%", std::nullopt, std::nullopt},
    CopiedCase{"x42", std::nullopt, std::nullopt},
    CopiedCase{"42x", std::nullopt, std::nullopt},
    CopiedCase{"4\xFF"
               "2",
               std::nullopt, std::nullopt},
};

TEST(NumberEntry, NumbersAsOtherProgramsCopyThem) {
    for (const auto& tc : copiedCases) {
        SCOPED_TRACE(tc.text);
        // Reads each text both ways, so a row whose columns agree also proves that the setting has
        // no effect on it.
        for (const auto& [loneComma, expected] :
             {std::pair{NumberEntry::LoneComma::decimal, tc.decimal},
              std::pair{NumberEntry::LoneComma::thousands, tc.thousands}}) {
            // Added to the trace of the text, so a failure names the reading as well.
            SCOPED_TRACE(loneComma == NumberEntry::LoneComma::decimal ? "decimal" : "thousands");
            const auto keys = NumberEntry::keys(tc.text, CalculatorModel::hp11c(), loneComma);
            if (expected) {
                // No spaces are removed here, unlike in the test of entryCases, so the keys in
                // this table must be written without them.
                EXPECT_EQ(keys, spelled(*expected));
            } else {
                EXPECT_EQ(keys, std::nullopt);
            }
        }
    }
}

// A reader that stopped after a fixed number of characters would fail these cases: the nines would
// pass for a smaller number within range, and the zeros, before or after the point, for a plain 0.
// Read whole, the first is far above the largest exponent, the second is 1e-5001 and the third is
// 25.
TEST(NumberEntry, ALongTextIsReadWhole) {
    EXPECT_EQ(NumberEntry::keys(std::string(5000, '9'), CalculatorModel::hp11c()), std::nullopt);
    EXPECT_EQ(NumberEntry::keys("0." + std::string(5000, '0') + "1", CalculatorModel::hp11c()),
              std::nullopt);
    EXPECT_EQ(NumberEntry::keys(std::string(5000, '0') + "25", CalculatorModel::hp11c()),
              spelled("25"));
}

// One model and the keys it needs for -1.5e-20, a number too small to be typed without an
// exponent.
struct ModelCase {
    const CalculatorModel& model;
    // Absent for a model without an EEX key.
    std::optional<std::string_view> withExponent;
};

TEST(NumberEntry, EveryModelTakesPlainNumbersAndOnlyThoseWithEEXTakeAnExponent) {
    const std::array cases = {
        ModelCase{CalculatorModel::hp10c(), "1.5ce20c"},
        ModelCase{CalculatorModel::hp11c(), "1.5ce20c"},
        ModelCase{CalculatorModel::hp12c(), "1.5ce20c"},
        ModelCase{CalculatorModel::hp15c(), "1.5ce20c"},
        ModelCase{CalculatorModel::hp16c(), std::nullopt},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.model.name);
        // 1234.5 fits ten places and needs neither CHS nor EEX. Comparing it with the fixed codes
        // of spelled() also shows that the digit and point keys lie in the same place on all five
        // models.
        EXPECT_EQ(NumberEntry::keys("1234.5", tc.model), spelled("1234.5"));
        const auto keys = NumberEntry::keys("-1.5e-20", tc.model);
        if (tc.withExponent) {
            EXPECT_EQ(keys, spelled(*tc.withExponent));
        } else {
            // Without EEX the number must be refused, not shortened to 0 or typed without its
            // exponent.
            EXPECT_EQ(keys, std::nullopt);
        }
    }
}

} // namespace
} // namespace quillet
