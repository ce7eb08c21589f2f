/*
 * Checks the ways a key is named outside the calculator: by a typed character, by the code in a
 * program listing and by the label on the key. Characters and labels are looked up for a given
 * model, because the same one can sit on different keys. Listing codes are written for a model but
 * read without one, so a code has to lead to its key whichever model wrote it. What names no key
 * gives an empty optional.
 */
#include "programs/KeyNaming.h"

#include "core/keys/Keyboard.h"
#include "core/model/CalculatorModel.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace quillet {
namespace {

TEST(KeyNamingTest, TypedCharacters) {
    struct Case {
        ModelId model;
        char character;
        std::optional<KeyCode> key;
    };
    // The letter c finds key 16 on the 11C but key 49 on the 16C, where 16 is a digit key. A
    // letter without a key on the model gives nothing, as g does on the 10C, although p reaches
    // the g key there.
    static constexpr std::array<Case, 16> cases{{
        {ModelId::hp11c, '0', KeyCode{47}},
        {ModelId::hp11c, '9', KeyCode{19}},
        {ModelId::hp10c, '.', KeyCode::point},
        {ModelId::hp16c, ',', KeyCode::point},
        {ModelId::hp12c, '+', KeyCode::plus},
        {ModelId::hp12c, '-', KeyCode::minus},
        {ModelId::hp15c, '*', KeyCode::times},
        {ModelId::hp15c, '/', KeyCode::divide},
        // The model's own letters.
        {ModelId::hp11c, 'c', KeyCode{16}},
        {ModelId::hp16c, 'c', KeyCode{49}},
        {ModelId::hp16c, 'A', KeyCode{11}},
        {ModelId::hp10c, 'p', KeyCode::g},
        {ModelId::hp10c, 'g', std::nullopt},
        {ModelId::hp12c, 't', std::nullopt},
        {ModelId::hp11c, '=', std::nullopt},
        {ModelId::hp11c, '\0', std::nullopt},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(CalculatorModel::of(c.model).id + " '" + c.character + "'");
        EXPECT_EQ(KeyNaming::ofCharacter(c.character, CalculatorModel::of(c.model)), c.key);
    }
}

// The lookup is given no model, so it may answer just for characters that mean the same key
// everywhere; digits and letters must come back empty.
TEST(KeyNamingTest, OnlyTheOperatorCharactersPlayOnEveryModel) {
    for (const char character : {'.', ',', '+', '-', '*', '/'}) {
        SCOPED_TRACE(character);
        EXPECT_TRUE(KeyNaming::ofOperator(character));
    }
    for (const char character : {'5', 'f', 'c', ' ', '='}) {
        SCOPED_TRACE(character);
        EXPECT_FALSE(KeyNaming::ofOperator(character));
    }
}

TEST(KeyNamingTest, ListingCodes) {
    struct Case {
        const char* code;
        std::optional<KeyCode> key;
    };
    // Digit keys have a one-character code: "7" is key 17, and the padded "07" is refused. Letters
    // count in upper case from A to F, and a code with anything after it, such as "361", names no
    // key.
    static constexpr std::array<Case, 14> cases{{
        {"36", KeyCode::enter},
        {"10", KeyCode::divide},
        {"49", KeyCode::sigmaPlus},
        {"7", KeyCode{17}},
        {"0", KeyCode{47}},
        {"A", KeyCode{11}},
        {"F", KeyCode{16}},
        {"46", std::nullopt},
        {"50", std::nullopt},
        {"07", std::nullopt},
        {"G", std::nullopt},
        {"a", std::nullopt},
        {"361", std::nullopt},
        {"", std::nullopt},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(KeyNaming::ofListingCode(c.code), c.key);
    }
}

// Each model writes every key so that reading the code back gives the key, and only the
// HP-16C writes its hexadecimal digit keys as letters.
TEST(KeyNamingTest, ListingCodesReadBackAsTheirKey) {
    for (const auto& model : CalculatorModel::all()) {
        // Every key is tried on every model, since a code that two keys shared on one model would
        // read back as the wrong key for one of them.
        for (const KeyCode key : Keyboard::allCodes) {
            const std::string code = KeyNaming::listingCode(key, model.modelId);
            SCOPED_TRACE(model.id + " " + code);
            EXPECT_EQ(KeyNaming::ofListingCode(code), key);
        }
    }
    // Key 11 is written "A" here and "11" on the 15C. Both read back as key 11, which is why
    // reading needs no model.
    EXPECT_EQ(KeyNaming::listingCode(KeyCode{11}, ModelId::hp16c), "A");
    EXPECT_EQ(KeyNaming::listingCode(KeyCode{16}, ModelId::hp16c), "F");
    EXPECT_EQ(KeyNaming::listingCode(KeyCode{11}, ModelId::hp15c), "11");
    EXPECT_EQ(KeyNaming::listingCode(KeyCode{17}, ModelId::hp12c), "7");
    EXPECT_EQ(KeyNaming::listingCode(KeyCode::enter, ModelId::hp10c), "36");
}

TEST(KeyNamingTest, Labels) {
    struct Case {
        ModelId model;
        const char* label;
        std::optional<KeyCode> key;
    };
    // Labels must match in full and in upper case: "chs" finds nothing where "CHS" would. The same
    // label may move between models, as CHS does from key 16 to key 49.
    static constexpr std::array<Case, 8> cases{{
        {ModelId::hp10c, "CHS", KeyCode{16}},
        {ModelId::hp16c, "CHS", KeyCode{49}},
        {ModelId::hp12c, "PMT", KeyCode{14}},
        {ModelId::hp16c, "A", KeyCode{11}},
        {ModelId::hp11c, "ENTER", KeyCode::enter},
        {ModelId::hp12c, "SIN", std::nullopt},
        {ModelId::hp11c, "chs", std::nullopt},
        {ModelId::hp11c, "", std::nullopt},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(CalculatorModel::of(c.model).id + " " + c.label);
        EXPECT_EQ(KeyNaming::ofLabel(c.label, c.model), c.key);
    }
}

} // namespace
} // namespace quillet
