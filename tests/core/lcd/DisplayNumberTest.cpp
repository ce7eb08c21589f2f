// The display as a text to copy: a shown number in the form other programs read, anything else
// as shown, never with annunciators.
#include "core/lcd/DisplayNumber.h"

#include "support/DisplayMasks.h"

#include <array>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string_view>

namespace quillet {
namespace {

// Bar patterns written out by hand (bit 0 top ... bit 6 middle).
constexpr uint16_t d0 = 0x3F, d1 = 0x06, d2 = 0x5B, d3 = 0x4F, d4 = 0x66, d5 = 0x6D, d6 = 0x7D,
                   d7 = 0x07, d8 = 0x7F, d9 = 0x6F;
// The letter g has the same bars as the digit 9 (0x6F), so a pattern alone can't tell them apart;
// that is why the "running" case below expects "runnin9".
constexpr uint16_t letterE = 0x79, letterr = 0x50, lettero = 0x5C, letterP = 0x73, letteru = 0x1C,
                   lettern = 0x54, letteri = 0x10, letterg = 0x6F, letterh = 0x74;
constexpr uint16_t hexA = 0x77, hexd = 0x5E, hexF = 0x71;
// A comma is the point plus a tail, so a lit comma sets both bits. The minus is the plain middle
// bar, which means its position decides whether it is a number's sign, an exponent's sign or the
// dash of a program line.
constexpr uint16_t minus = segMiddle, point = segPoint, comma = segPoint | segComma,
                   lit = segAnnunciator;

using test::lcd;

// One display and the text it should copy as. The content lists masks from the left: index 0 is
// the sign position, 1 to 10 are the characters, and positions left out at the end are blank.
struct CopyCase {
    const char* why;
    LCDContent content;
    std::string_view text;
};

// A number loses its group marks and gets a point as radix mark, whichever style is shown: both
// 1,234.5000 and 1.234,5000 become 1234.5000. An exponent sits at the right end, with its sign at
// position 8 and its digits at 9 and 10. So 1.23, four blanks, minus, 0, 5 becomes 1.23e-05, while
// a blank at position 8 means a positive exponent, as in -1.23e10. A decimal integer drops its
// trailing d, but a hexadecimal one keeps its h because it is copied as shown.
static constexpr std::array copyCases = {
    CopyCase{"blank display", LCDContent::blank, ""},
    CopyCase{"fixed number", lcd({0, d1 | point, d2, d3, d4, d5}), "1.2345"},
    CopyCase{"negative number", lcd({minus, d1 | point, d2, d3, d4, d5}), "-1.2345"},
    CopyCase{"zero keeps its shown decimals", lcd({0, d0 | point, d0, d0, d0, d0}), "0.0000"},
    CopyCase{"group commas are left out", lcd({0, d1 | comma, d2, d3, d4 | point, d5, d0, d0, d0}),
             "1234.5000"},
    CopyCase{"radix comma becomes a point, group points are left out",
             lcd({0, d1 | point, d2, d3, d4 | comma, d5, d0, d0, d0}), "1234.5000"},
    CopyCase{"radix comma of a negative fraction", lcd({minus, d0 | comma, d2, d5}), "-0.25"},
    CopyCase{"radix mark after the last digit is dropped",
             lcd({0, d1 | comma, d2, d3, d4 | comma, d5, d6, d7 | point}), "1234567"},
    CopyCase{"an entry without a typed point", lcd({0, d7 | point}), "7"},
    CopyCase{"ten digits are no exponent", lcd({0, d1, d2, d3, d4, d5, d6, d7, d8, d9, d0}),
             "1234567890"},
    CopyCase{"negative exponent", lcd({0, d1 | point, d2, d3, 0, 0, 0, 0, minus, d0, d5}),
             "1.23e-05"},
    CopyCase{"negative mantissa, positive exponent",
             lcd({minus, d1 | point, d2, d3, 0, 0, 0, 0, 0, d1, d0}), "-1.23e10"},
    CopyCase{"seven mantissa digits touch the exponent's sign",
             lcd({0, d9 | point, d9, d9, d9, d9, d9, d9, minus, d9, d9}), "9.999999e-99"},
    CopyCase{"exponent with the radix comma", lcd({0, d1 | comma, d2, 0, 0, 0, 0, 0, 0, d0, d3}),
             "1.2e03"},
    CopyCase{"mantissa without decimals before the exponent",
             lcd({0, d5 | point, 0, 0, 0, 0, 0, 0, 0, d2, d0}), "5e20"},
    CopyCase{"annunciators are left out",
             lcd({minus, d2 | point | lit, d5, lit, 0, 0, 0, lit, 0, 0, lit}), "-2.5"},
    CopyCase{"integer of the decimal base", lcd({0, 0, 0, 0, 0, 0, d2, d5, d5, 0, hexd}), "255"},
    CopyCase{"negative integer of the decimal base", lcd({minus, 0, 0, 0, 0, 0, 0, 0, d7, 0, hexd}),
             "-7"},
    CopyCase{"hexadecimal integer as shown", lcd({0, 0, 0, 0, 0, d1, hexA, d3, hexF, 0, letterh}),
             "1A3F h"},
    CopyCase{"error message, trimmed",
             lcd({0, 0, letterE, letterr, letterr, lettero, letterr, 0, d0}), "Error 0"},
    CopyCase{"message with an annunciator lit",
             lcd({0, 0, letterP, letterr | lit, 0, letterE, letterr, letterr, lettero, letterr}),
             "Pr Error"},
    CopyCase{"running as shown",
             lcd({0, 0, letterr, letteru, lettern, lettern, letteri, lettern, letterg}), "runnin9"},
    CopyCase{"program line ending in two digits is no exponent",
             lcd({0, d0, d5, minus, 0, 0, 0, 0, 0, d4, d0 | lit}), "05-     40"},
    CopyCase{"program line with an operand", lcd({0, d0, d5, minus, 0, 0, 0, d4, d4, 0, d3}),
             "05-   44 3"},
    CopyCase{"self test: every mark of one kind is no number",
             lcd({minus, d8 | comma, d8 | comma, d8 | comma, d8 | comma, d8 | comma, d8 | comma,
                  d8 | comma, d8 | comma, d8 | comma, d8 | comma}),
             "-8,8,8,8,8,8,8,8,8,8,"},
    CopyCase{"a point on a blank position", lcd({0, point}), "."},
    CopyCase{"a blank between digits", lcd({0, d1, 0, d2}), "1 2"},
    CopyCase{"minus sign alone", lcd({minus}), "-"},
};

// The near misses matter as much as the numbers. A program line such as 05- 40 also ends in two
// digits after blanks, yet has to stay text, and so does the self test, whose commas after every
// digit leave no single radix mark. Text copied as shown is trimmed at both ends, so "Error 0"
// loses the two blanks before it, but blanks between characters stay: "1 2".
TEST(DisplayNumber, CopiesTheNumberAsOtherProgramsReadItAndOtherTextAsShown) {
    for (const auto& tc : copyCases) {
        // The trace names the failing case, since the loop reports the same source position for
        // each of them.
        SCOPED_TRACE(tc.why);
        EXPECT_EQ(DisplayNumber::of(tc.content), tc.text);
    }
}

} // namespace
} // namespace quillet
