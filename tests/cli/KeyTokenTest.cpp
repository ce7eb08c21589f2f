// How command-line tokens name keys: digits, key codes, the prefixes, each model's own key
// names, the computer keyboard's operator characters, ON combinations and waits.
#include "cli/KeyToken.h"

#include "core/keys/KeyCode.h"
#include "core/keys/Keyboard.h"
#include "programs/ProgramReader.h"

#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quillet {
namespace {

using Kind = KeyToken::Kind;

KeyToken press(KeyCode code) {
    return {Kind::press, code, 0};
}

TEST(KeyTokenTest, ReadsEveryKindOfToken) {
    struct Case {
        const CalculatorModel& model;
        std::string text;
        std::optional<KeyToken> expected;
    };
    const auto& hp10c = CalculatorModel::hp10c();
    const auto& hp12c = CalculatorModel::hp12c();
    const auto& hp16c = CalculatorModel::hp16c();
    const std::vector<Case> cases = {
        {hp10c, "0", press(Keyboard::digit(0))},
        {hp10c, "7", press(Keyboard::digit(7))},
        {hp10c, "10", press(KeyCode::divide)},
        {hp10c, "49", press(KeyCode::sigmaPlus)},
        {hp10c, "41", press(KeyCode::on)},
        // ENTER covers the place of 46; nothing outside the grid is a key.
        {hp10c, "46", std::nullopt},
        {hp10c, "50", std::nullopt},
        {hp10c, "09", std::nullopt},
        {hp10c, "100", std::nullopt},
        {hp10c, "f", press(KeyCode::f)},
        {hp16c, "g", press(KeyCode::g)},
        {hp10c, "ENTER", press(KeyCode::enter)},
        {hp10c, "÷", press(KeyCode::divide)},
        {hp10c, "×", press(KeyCode::times)},
        // The names are the model's own: CHS sits elsewhere on the HP-16C.
        {hp10c, "CHS", press(KeyCode{16})},
        {hp16c, "CHS", press(KeyCode{49})},
        {hp12c, "PMT", press(KeyCode{14})},
        {hp10c, "PMT", std::nullopt},
        // The HP-16C's hexadecimal digit keys are named by their digits, elsewhere A is no key.
        {hp16c, "A", press(KeyCode{11})},
        {hp16c, "F", press(KeyCode{16})},
        {CalculatorModel::hp15c(), "A", std::nullopt},
        {hp10c, "enter", std::nullopt},
        {hp10c, "ENTER ", std::nullopt},
        {hp10c, "", std::nullopt},
        // The computer keyboard's characters, the same on every model.
        {hp10c, ".", press(KeyCode::point)},
        {hp12c, ",", press(KeyCode::point)},
        {hp16c, "+", press(KeyCode::plus)},
        {hp10c, "-", press(KeyCode::minus)},
        {hp10c, "*", press(KeyCode::times)},
        {hp16c, "/", press(KeyCode::divide)},
        {hp10c, "on+5", KeyToken{Kind::pressWithON, Keyboard::digit(5), 0}},
        {hp10c, "on+ENTER", KeyToken{Kind::pressWithON, KeyCode::enter, 0}},
        {hp10c, "on+-", KeyToken{Kind::pressWithON, KeyCode::minus, 0}},
        {hp10c, "on+", std::nullopt},
        {hp10c, "on+on+5", std::nullopt},
        {hp10c, "on+wait=1", std::nullopt},
        {hp10c, "wait=2", KeyToken{Kind::wait, {}, 2.0}},
        {hp10c, "wait=0.25", KeyToken{Kind::wait, {}, 0.25}},
        {hp10c, "wait=.5", KeyToken{Kind::wait, {}, 0.5}},
        {hp10c, "wait=3.", KeyToken{Kind::wait, {}, 3.0}},
        {hp10c, "wait=0", KeyToken{Kind::wait, {}, 0.0}},
        {hp10c, "wait=86400", KeyToken{Kind::wait, {}, KeyToken::maxWaitSeconds}},
        {hp10c, "wait=86400.5", std::nullopt},
        {hp10c, "wait=", std::nullopt},
        {hp10c, "wait=.", std::nullopt},
        {hp10c, "wait=-1", std::nullopt},
        {hp10c, "wait=+1", std::nullopt},
        {hp10c, "wait=1e3", std::nullopt},
        {hp10c, "wait=inf", std::nullopt},
        {hp10c, "wait=nan", std::nullopt},
        {hp10c, "wait=1.2.3", std::nullopt},
        {hp10c, "wait=1 ", std::nullopt},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.model.id + " \"" + tc.text + "\"");
        EXPECT_EQ(KeyToken::parse(tc.text, tc.model), tc.expected);
    }
}

// A name that another rule took first, or that two keys share, would press the wrong key.
TEST(KeyTokenTest, EveryPrimaryKeyNamePressesItsOwnKey) {
    for (const auto& model : CalculatorModel::all()) {
        ASSERT_TRUE(model.programMemory);
        const auto& names = ProgramReader::names(*model.programMemory);
        ASSERT_FALSE(names.primary.empty()) << model.id;
        std::set<KeyCode> pressed;
        for (const auto& [code, name] : names.primary) {
            SCOPED_TRACE(model.id + " " + code + " " + name);
            const auto key = KeyToken::codeOf(name, model);
            ASSERT_TRUE(key);
            EXPECT_TRUE(pressed.insert(*key).second) << "a second name for key " << *key;
            if (code.size() == 2) {
                EXPECT_EQ(*key, KeyCode{std::stoi(code)});
            } else if (code[0] >= '0' && code[0] <= '9') {
                EXPECT_EQ(*key, Keyboard::digit(code[0] - '0'));
            }
        }
    }
}

} // namespace
} // namespace quillet
