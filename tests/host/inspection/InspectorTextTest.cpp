// The inspector's forms of values: a processor register read as a decimal number, and the
// HP-10C's numbers in the same form.
#include "host/inspection/InspectorText.h"

#include <gtest/gtest.h>
#include <string_view>

namespace quillet {
namespace {

// Digits 13 first, as the rows show them.
Nut::Register digits(std::string_view hex) {
    Nut::Register reg{};
    for (std::size_t i = 0; i < reg.size(); ++i) {
        const char c = hex[reg.size() - 1 - i];
        reg[i] = static_cast<uint8_t>(c <= '9' ? c - '0' : c - 'A' + 10);
    }
    return reg;
}

struct DecimalCase {
    std::string_view hex;
    // Empty: no decimal reading.
    std::string_view decimal;
};

constexpr DecimalCase decimalCases[] = {
    {"91234567890988", "-1.234567890 E-12"},
    {"01500000000000", "1.500000000 E0"},
    {"09999999999099", "9.999999999 E99"},
    {"01000000000900", "1.000000000 E-100"},
    {"00000000000000", "0.000000000 E0"},
    {"01500000000999", "1.500000000 E-1"},
    // A sign digit that is neither 0 nor 9, a hexadecimal digit in the mantissa or exponent,
    // an exponent sign that is neither.
    {"11500000000000", ""},
    {"015000000A0000", ""},
    {"0150000000000A", ""},
    {"01500000000500", ""},
    {"FFFFFFFFFFFFFF", ""},
};

TEST(InspectorTextTest, RegistersReadAsDecimalNumbers) {
    for (const auto& entry : decimalCases) {
        SCOPED_TRACE(entry.hex);
        const auto reg = digits(entry.hex);
        EXPECT_EQ(InspectorText::hex(reg), entry.hex);
        EXPECT_EQ(InspectorText::decimal(reg).value_or(""), entry.decimal);
    }
}

TEST(InspectorTextTest, EngineNumbersTakeTheSameForm) {
    struct NumberCase {
        Num number;
        std::string_view text;
    };
    static constexpr NumberCase cases[] = {
        {Num{false, 1234500000, 3}, "1.234500000 E3"},
        {Num{true, 1234567890, -12}, "-1.234567890 E-12"},
        {Num::zero, "0.000000000 E0"},
        {Num{true, 0, 5}, "0.000000000 E0"},
        {Num::max, "9.999999999 E99"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        EXPECT_EQ(InspectorText::number(entry.number), entry.text);
    }
}

TEST(InspectorTextTest, HexKeepsTheLowDigits) {
    EXPECT_EQ(InspectorText::hex(0x1A3Fu, 4), "1A3F");
    EXPECT_EQ(InspectorText::hex(0x12345u, 4), "2345");
    EXPECT_EQ(InspectorText::hex(0x7u, 2), "07");
    EXPECT_EQ(InspectorText::hex(0x7u, 0), "");
    EXPECT_EQ(InspectorText::hex(0x7u, -1), "") << "no digits rather than a huge text";
}

} // namespace
} // namespace quillet
