/*
 * Decodes stored program bytes with a model's code table and compares the name its key table gives
 * the resulting step with the expected text. The byte tests go through one helper, which insists
 * that the bytes make a single step. The fallback test skips decoding and hands key codes straight
 * to the naming, so that combinations without a name can be tried. The last test reads the tables
 * themselves, and also checks that each model's id leads to its own table.
 */
#include "programs/KeyNames.h"

#include "programs/ProgramCodes.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace quillet {
namespace {

// Holds functions rather than tables, so the constants below can be constexpr and a table is
// fetched when a test calls for it.
struct Model {
    const ProgramCodes& (*codes)();
    const KeyNames& (*names)();
};
constexpr Model hp10c{ProgramCodes::hp10c, KeyNames::hp10c};
constexpr Model hp11c{ProgramCodes::hp11c, KeyNames::hp11c};
constexpr Model hp12c{ProgramCodes::hp12c, KeyNames::hp12c};
constexpr Model hp15c{ProgramCodes::hp15c, KeyNames::hp15c};
constexpr Model hp16c{ProgramCodes::hp16c, KeyNames::hp16c};

// Decodes the bytes into exactly one step and names it.
std::string mnemonicOf(const Model& model, std::vector<int> bytes) {
    // A model may need more than one byte for a step: 0xBF 0x3A on the 15C is the one step "u RCL
    // A". An ASSERT cannot stand here, as it returns no value, so the empty case is caught below
    // instead.
    const auto steps = model.codes().decode(bytes);
    EXPECT_EQ(steps.size(), 1u);
    return steps.empty() ? "" : model.names().mnemonic(steps[0]);
}

TEST(KeyNamesTest, NamesProgramStepsOfEveryModel) {
    struct Case {
        const char* name;
        Model model;
        std::vector<int> bytes;
        const char* mnemonic;
    };
    // A byte has no meaning without its model: 0x0A is "LBL A" on the 11C and 16C but "STO .0" on
    // the 12C.
    const std::array<Case, 20> cases{{
        {"11C label", hp11c, {0x0A}, "LBL A"},
        {"11C unknown byte", hp11c, {0x0F}, "?0F"},
        {"11C hyperbolic", hp11c, {0xA0}, "HYP SIN"},
        {"11C store into (i)", hp11c, {0x4F}, "STO + (i)"},
        {"11C recall register with point", hp11c, {0x63}, "RCL .3"},
        {"12C go to line", hp12c, {0x05}, "GTO 05"},
        {"12C fix", hp12c, {0x3E}, "FIX 3"},
        {"12C store with point", hp12c, {0x0A}, "STO .0"},
        {"12C recall with point", hp12c, {0x9B}, "RCL .9"},
        {"12C own operand names", hp12c, {0xD9}, "RCL g i"},
        {"12C store financial register", hp12c, {0xE7}, "STO n"},
        {"15C recall in user mode", hp15c, {0xBF, 0x3A}, "u RCL A"},
        {"15C recall via g", hp15c, {0x5A}, "RCL g A"},
        {"15C operand after f GTO is a key", hp15c, {0xD5}, "HYP COS"},
        {"15C own operand names", hp15c, {0x7A}, "RCL MATRIX A"},
        {"15C two-byte store arithmetic", hp15c, {0xDF, 0x93}, "STO + .3"},
        {"16C label", hp16c, {0x0A}, "LBL A"},
        {"16C hexadecimal digit", hp16c, {0xFA}, "A"},
        {"16C own operand names", hp16c, {0xB5}, "RCL (i)"},
        {"10C store arithmetic", hp10c, {0xA2}, "STO + 0"},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mnemonicOf(c.model, c.bytes), c.mnemonic);
    }
}

TEST(KeyNamesTest, FallsBackToTheCodesThemselves) {
    struct Case {
        const char* name;
        std::vector<std::string> codes;
        const char* mnemonic;
    };
    // A point joins a digit after it, as in "RCL .3" above. The code 12 is no digit, so its name B
    // stands apart from the point.
    const std::array<Case, 6> cases{{
        {"no codes", {}, ""},
        {"f without a name", {"42", "99"}, "f 99"},
        {"g without a name", {"43", "77"}, "g 77"},
        {"unknown head", {"98", "5"}, "98 5"},
        {"prefix alone", {"42"}, "42"},
        {"point before a long code", {"44", "48", "12"}, "STO . B"},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyNames::hp11c().mnemonic(ProgramStep{c.codes}), c.mnemonic);
    }
}

// The names carry the calculators' own characters, never ASCII stand-ins.
TEST(KeyNamesTest, NamesUseTheKeyboardsCharacters) {
    struct Case {
        Model model;
        std::vector<int> bytes;
        const char* mnemonic;
    };
    const std::array<Case, 10> cases{{
        {hp11c, {0xFB}, "\u2212"},
        {hp11c, {0xC2}, "x\u21C4y"},
        {hp11c, {0xBF}, "\u2192P"},
        {hp11c, {0xB7}, "SIN\u207B\u00B9"},
        {hp15c, {0xE0}, "x\u0304"},
        {hp10c, {0xE2}, "x\u0302,r"},
        {hp12c, {0xC6}, "12\u00D7"},
        {hp12c, {0xD6}, "x\u0304w"},
        {hp16c, {0xA3}, "\u221Ax"},
        {hp16c, {0xD1}, "x\u2264y"},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mnemonic);
        EXPECT_EQ(mnemonicOf(c.model, c.bytes), c.mnemonic);
    }
}

TEST(KeyNamesTest, DigitKeysNameThemselves) {
    // The order must be that of the ModelId values, since the loop below casts the index to a
    // ModelId.
    const std::array<const KeyNames*, modelCount> members = {&KeyNames::hp10c(), &KeyNames::hp11c(),
                                                             &KeyNames::hp12c(), &KeyNames::hp15c(),
                                                             &KeyNames::hp16c()};
    for (std::size_t i = 0; i < modelCount; ++i) {
        SCOPED_TRACE(i);
        const KeyNames* names = members[i];
        // Compares addresses: both ways to a model's table must give the same object, not an equal
        // copy.
        EXPECT_EQ(names, &KeyNames::of(static_cast<ModelId>(i)));
        for (char digit = '0'; digit <= '9'; ++digit) {
            EXPECT_EQ(names->primary.at(std::string(1, digit)), std::string(1, digit));
        }
    }
    EXPECT_EQ(KeyNames::hp16c().primary.at("F"), "F");
    EXPECT_FALSE(KeyNames::hp11c().primary.contains("F"));
    // The same key sequence, f 0, has a different name on each of these two models.
    EXPECT_EQ(KeyNames::hp12c().f.at("0"), "FIX 0");
    EXPECT_EQ(KeyNames::hp11c().f.at("0"), "x!");
}

} // namespace
} // namespace quillet
