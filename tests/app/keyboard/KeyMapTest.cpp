// Which calculator key a computer key plays: the four physical keys by Qt's key whatever they
// type, then the typed character (Shift applied), the model's letters last and exactly.
#include "app/keyboard/KeyMap.h"

#include "core/keys/KeyCode.h"
#include "core/keys/Keyboard.h"
#include "core/model/CalculatorModel.h"
#include "core/settings/Localization.h"

#include <QKeyEvent>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillet {
namespace {

// Checks the mapping from computer keys to calculator keys in both directions. A table of
// hand-built Qt key events states what each plays on a given model, or that it plays nothing. A
// second suite takes the bindings a model lists, sends each back through the same lookup and
// compares them with the model's own letters. The last test asks for the names of the computer
// keys behind a calculator key, which depend on the shared interface language.
struct KeyCase {
    const char* what;
    int key;
    // What the key typed, as UTF-16, kept apart from the key itself so that a case can pair any
    // two; an empty string is a key that types nothing.
    const char16_t* text;
    Qt::KeyboardModifiers modifiers;
    const CalculatorModel& (*model)();
    // Empty when the event must not play any calculator key.
    std::optional<KeyCode> code;
};

// GoogleTest finds this by its name and prints a failing case with it; without it the message
// would show the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.what;
}

class KeyMapCase : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyMapCase, PlaysTheMatchingKey) {
    const KeyCase& c = GetParam();
    // Built directly instead of sent to a window, so no keyboard layout or Caps Lock state of the
    // machine gets in between.
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QString::fromUtf16(c.text));
    // Two optionals are compared, so an empty expectation fails if any key is played, and an
    // expected key fails if none is.
    EXPECT_EQ(KeyMap::code(event, c.model()), c.code);
}

constexpr auto none = Qt::NoModifier;
constexpr auto shift = Qt::ShiftModifier;
constexpr auto keypad = Qt::KeypadModifier;
// Pointers to the accessor functions, not to the models, so a model is first asked for inside the
// test body.
const auto hp10c = &CalculatorModel::hp10c;
const auto hp11c = &CalculatorModel::hp11c;
const auto hp12c = &CalculatorModel::hp12c;
const auto hp15c = &CalculatorModel::hp15c;
const auto hp16c = &CalculatorModel::hp16c;

// For letters Shift decides the case, not the capital in the text, so Caps Lock makes no
// difference. On the HP-16C the text "F" without Shift is the prefix f, while "f" with Shift is
// the digit F, key 16. On the HP-11C, which has no capital letters, Shift with F plays nothing
// under either text. Symbols go by the typed character, so the Shift that makes a plus or an
// asterisk does no harm.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMapCase,
    testing::Values(
        KeyCase{"Return", Qt::Key_Return, u"\r", none, hp11c, KeyCode::enter},
        KeyCase{"keypad Enter", Qt::Key_Enter, u"\r", keypad, hp11c, KeyCode::enter},
        KeyCase{"Backspace", Qt::Key_Backspace, u"\b", none, hp11c, KeyCode::back},
        KeyCase{"Delete", Qt::Key_Delete, u"\x7f", none, hp11c, KeyCode::back},
        KeyCase{"Return typing a digit is still ENTER", Qt::Key_Return, u"5", none, hp11c,
                KeyCode::enter},
        KeyCase{"Delete without text", Qt::Key_Delete, u"", none, hp16c, KeyCode::back},
        KeyCase{"0", Qt::Key_0, u"0", none, hp11c, Keyboard::digit(0)},
        KeyCase{"5", Qt::Key_5, u"5", none, hp12c, Keyboard::digit(5)},
        KeyCase{"9", Qt::Key_9, u"9", none, hp15c, Keyboard::digit(9)},
        KeyCase{"keypad 7", Qt::Key_7, u"7", keypad, hp10c, Keyboard::digit(7)},
        KeyCase{"point", Qt::Key_Period, u".", none, hp11c, KeyCode::point},
        KeyCase{"comma on the HP-10C", Qt::Key_Comma, u",", none, hp10c, KeyCode::point},
        KeyCase{"comma on the HP-16C", Qt::Key_Comma, u",", none, hp16c, KeyCode::point},
        KeyCase{"Shift with = types plus", Qt::Key_Plus, u"+", shift, hp11c, KeyCode::plus},
        KeyCase{"keypad minus", Qt::Key_Minus, u"-", keypad, hp11c, KeyCode::minus},
        KeyCase{"Shift with 8 types times", Qt::Key_Asterisk, u"*", shift, hp11c, KeyCode::times},
        KeyCase{"slash", Qt::Key_Slash, u"/", none, hp15c, KeyCode::divide},
        KeyCase{"f on the HP-11C", Qt::Key_F, u"f", none, hp11c, KeyCode::f},
        KeyCase{"g on the HP-15C", Qt::Key_G, u"g", none, hp15c, KeyCode::g},
        KeyCase{"the HP-10C has no g", Qt::Key_G, u"g", none, hp10c, std::nullopt},
        KeyCase{"p on the HP-10C", Qt::Key_P, u"p", none, hp10c, KeyCode{43}},
        KeyCase{"space runs on the HP-12C", Qt::Key_Space, u" ", none, hp12c, KeyCode::runStop},
        KeyCase{"t on the HP-11C", Qt::Key_T, u"t", none, hp11c, KeyCode{22}},
        KeyCase{"t is not an HP-12C key", Qt::Key_T, u"t", none, hp12c, std::nullopt},
        KeyCase{"q on the HP-12C", Qt::Key_Q, u"q", none, hp12c, std::nullopt},
        KeyCase{"c on the HP-15C", Qt::Key_C, u"c", none, hp15c, KeyCode{16}},
        KeyCase{"c on the HP-16C", Qt::Key_C, u"c", none, hp16c, KeyCode{49}},
        KeyCase{"Shift+A on the HP-16C", Qt::Key_A, u"A", shift, hp16c, KeyCode{11}},
        KeyCase{"Shift+F on the HP-16C", Qt::Key_F, u"F", shift, hp16c, KeyCode{16}},
        KeyCase{"Shift+F elsewhere", Qt::Key_F, u"F", shift, hp11c, std::nullopt},
        // With Caps Lock on the text is a capital without Shift, and a small letter with it.
        KeyCase{"Caps Lock with f on the HP-11C", Qt::Key_F, u"F", none, hp11c, KeyCode::f},
        KeyCase{"Caps Lock with g on the HP-12C", Qt::Key_G, u"G", none, hp12c, KeyCode::g},
        KeyCase{"Caps Lock with s on the HP-15C", Qt::Key_S, u"S", none, hp15c, KeyCode::sto},
        KeyCase{"Caps Lock with p on the HP-10C", Qt::Key_P, u"P", none, hp10c, KeyCode{43}},
        KeyCase{"Caps Lock with f on the HP-16C is the prefix", Qt::Key_F, u"F", none, hp16c,
                KeyCode::f},
        KeyCase{"Caps Lock with c on the HP-16C", Qt::Key_C, u"C", none, hp16c, KeyCode{49}},
        KeyCase{"Caps Lock with Shift+F on the HP-16C", Qt::Key_F, u"f", shift, hp16c, KeyCode{16}},
        KeyCase{"Caps Lock with Shift+A on the HP-16C", Qt::Key_A, u"a", shift, hp16c, KeyCode{11}},
        KeyCase{"Caps Lock with Shift+F elsewhere", Qt::Key_F, u"f", shift, hp11c, std::nullopt},
        KeyCase{"Caps Lock leaves digits alone", Qt::Key_4, u"4", none, hp16c, Keyboard::digit(4)},
        KeyCase{"Tab", Qt::Key_Tab, u"\t", none, hp11c, std::nullopt},
        KeyCase{"Escape", Qt::Key_Escape, u"\x1b", none, hp11c, std::nullopt},
        KeyCase{"an arrow", Qt::Key_Left, u"", none, hp11c, std::nullopt},
        KeyCase{"a non-ASCII digit", Qt::Key_unknown, u"\u0665", none, hp11c, std::nullopt},
        KeyCase{"only the first character counts", Qt::Key_unknown, u"3x", none, hp11c,
                Keyboard::digit(3)}));

// The parameter is a pointer, so each test works on the model itself and not on a copy.
class KeyMapModels : public testing::TestWithParam<const CalculatorModel*> {};

// The list the help shows is the map: each entry, typed as the event it names, plays its key,
// and every letter of the model is in it exactly once.
TEST_P(KeyMapModels, EveryListedKeyPlaysItsCalculatorKeyAndEveryLetterIsListed) {
    const CalculatorModel& model = *GetParam();
    const auto bindings = KeyMap::bindings(model);
    std::map<std::string, KeyCode> names;
    for (const auto& binding : bindings) {
        SCOPED_TRACE(binding.name);
        // The binding's own key, modifiers and text make the event, so an entry that the lookup
        // would not accept shows up here.
        const QKeyEvent event(QEvent::KeyPress, binding.key, binding.modifiers, binding.text);
        EXPECT_EQ(KeyMap::code(event, model), binding.code);
        // emplace leaves an existing entry alone and returns false in second, so a name listed
        // twice fails even if both entries play the same key.
        EXPECT_TRUE(names.emplace(binding.name, binding.code).second) << "named twice";
    }
    // Four physical keys, ten digits, six operators and the model's letters.
    EXPECT_EQ(bindings.size(), 4 + 10 + 6 + model.letterKeys.size());
    for (const auto& [character, code] : model.letterKeys) {
        // A capital among the model's letters stands for the letter typed with Shift: 'F' on the
        // HP-16C is listed as "Shift+F", while 'f' is listed as "f". The space gets a word, since
        // its own character would not be readable in a list.
        const bool capital = character >= 'A' && character <= 'Z';
        const std::string name = character == ' ' ? "Space"
                                 : capital        ? "Shift+" + std::string(1, character)
                                                  : std::string(1, character);
        // A name missing from the bindings is added here with code 0, which is no key, so the
        // comparison fails. Together with the count above, this leaves no room for entries beyond
        // the expected ones.
        EXPECT_EQ(names[name], code) << name;
    }
}

// The model's id becomes the end of the test's name, so it has to be unique and made of letters,
// digits or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Models, KeyMapModels,
                         testing::Values(&CalculatorModel::hp10c(), &CalculatorModel::hp11c(),
                                         &CalculatorModel::hp12c(), &CalculatorModel::hp15c(),
                                         &CalculatorModel::hp16c()),
                         [](const auto& info) { return info.param->id; });

struct NamesCase {
    const CalculatorModel& (*model)();
    KeyCode code;
    Language language;
    // Compared as a whole vector, so the order counts: Return comes before the keypad's Enter. An
    // empty list means no computer key plays the code.
    std::vector<std::string> names;
};

TEST(KeyMapNames, NameEveryComputerKeyOfACalculatorKeyInTheInterfaceLanguage) {
    // No fixture looks after the language in this test, so it is saved here and put back at the
    // end for the tests that follow.
    const Language before = Localization::shared().language();
    const std::vector<NamesCase> cases{
        {hp15c, KeyCode::enter, Language::english, {"Return", "Enter (keypad)"}},
        {hp15c, KeyCode::enter, Language::german, {"Eingabetaste", "Enter (Ziffernblock)"}},
        {hp11c, KeyCode::back, Language::english, {"Backspace", "Delete"}},
        {hp11c, KeyCode::back, Language::german, {"Rücktaste", "Entf"}},
        {hp12c, KeyCode::point, Language::english, {".", ","}},
        {hp12c, KeyCode::runStop, Language::german, {"Leertaste"}},
        {hp16c, KeyCode{16}, Language::english, {"Shift+F"}},
        {hp16c, KeyCode{16}, Language::german, {"Umschalt+F"}},
        {hp16c, KeyCode::f, Language::english, {"f"}},
        {hp15c, KeyCode{16}, Language::english, {"c"}},
        {hp10c, KeyCode::g, Language::english, {"p"}},
        {hp11c, Keyboard::digit(7), Language::english, {"7"}},
        // No computer key plays it.
        {hp12c, KeyCode{22}, Language::english, {}},
    };
    for (const auto& c : cases) {
        // Many rows share a model or a key, so a failure is labelled with the model's name and the
        // key number.
        SCOPED_TRACE(c.model().name + " " + std::to_string(keyNumber(c.code)));
        // Set before the lookup, because the names are made in the language current at the call:
        // the same key 16 of the HP-16C reads "Shift+F" in one row and "Umschalt+F" in the next.
        Localization::shared().setLanguage(c.language);
        EXPECT_EQ(KeyMap::namesFor(c.code, c.model()), c.names);
    }
    // The checks in the loop are EXPECTs, which do not leave the function, so a failed row still
    // gets here.
    Localization::shared().setLanguage(before);
}

} // namespace
} // namespace quillet
