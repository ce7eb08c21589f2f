// The legends of the drawn faces: the listing names of each key's three layers, the texts only a
// key shows (ON, f, g, the HP-10C's own), and no gold label where the key carries none.
#include "display/KeyLegend.h"

#include "core/keys/Keyboard.h"
#include "core/model/CalculatorModel.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace quillet {
namespace {

// Searches the legends of one model for a key code. A code that is not in the list records a
// failure and yields a default KeyLegend, so the end iterator is not dereferenced and the caller's
// comparisons still run.
KeyLegend legendOf(const CalculatorModel& model, KeyCode code) {
    const auto legends = KeyLegend::of(model);
    const auto found =
        std::find_if(legends.begin(), legends.end(),
                     [code](const KeyLegend& legend) { return legend.code == code; });
    // EXPECT rather than ASSERT, because the fatal form can be used only in functions that return
    // void.
    EXPECT_NE(found, legends.end()) << code;
    return found == legends.end() ? KeyLegend{} : *found;
}

// The model is held as a pointer to its accessor, which the test body calls; building the
// parameter list therefore needs no model yet.
struct LegendCase {
    const char* what;
    const CalculatorModel& (*model)();
    KeyLegend legend;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const LegendCase& c, std::ostream* out) {
    *out << c.what;
}

class KeyLegendCases : public testing::TestWithParam<LegendCase> {};

// The code in the expected legend picks the key; the three texts are then compared separately, so
// one wrong layer does not hide another. An empty expected string demands that the layer has no
// text.
TEST_P(KeyLegendCases, NamesTheKeyAsItsListingsAndItsCapDo) {
    const auto& expected = GetParam().legend;
    const KeyLegend found = legendOf(GetParam().model(), expected.code);
    EXPECT_EQ(found.primary, expected.primary);
    EXPECT_EQ(found.f, expected.f);
    EXPECT_EQ(found.g, expected.g);
}

// The same code can carry different keys: 43 is "g" on the HP-11C but "P/R" on the HP-10C, so a
// case needs both model and code. The final lambda makes the case name part of the test name, so
// names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyLegendCases,
    testing::Values(
        LegendCase{"Hp15cSine", &CalculatorModel::hp15c, {KeyCode{23}, "SIN", "DIM", "SIN⁻¹"}},
        LegendCase{"Hp15cZero", &CalculatorModel::hp15c, {KeyCode{47}, "0", "x!", "x̄"}},
        LegendCase{"Hp15cEnter", &CalculatorModel::hp15c, {KeyCode{36}, "ENTER", "RAN#", "LSTx"}},
        LegendCase{"Hp15cOn", &CalculatorModel::hp15c, {KeyCode{41}, "ON", "", ""}},
        LegendCase{"Hp11cPrefixF", &CalculatorModel::hp11c, {KeyCode{42}, "f", "", ""}},
        LegendCase{"Hp11cPrefixG", &CalculatorModel::hp11c, {KeyCode{43}, "g", "", ""}},
        LegendCase{"Hp11cSeven", &CalculatorModel::hp11c, {KeyCode{17}, "7", "FIX", "DEG"}},
        LegendCase{"Hp10cProgramKey", &CalculatorModel::hp10c, {KeyCode{43}, "P/R", "MEM", ""}},
        LegendCase{"Hp10cStep", &CalculatorModel::hp10c, {KeyCode{32}, "SST", "BST", ""}},
        LegendCase{
            "Hp10cClearPrefix", &CalculatorModel::hp10c, {KeyCode{35}, "CLx", "CLEAR PREFIX", ""}},
        LegendCase{"Hp10cMean", &CalculatorModel::hp10c, {KeyCode{47}, "0", "x̄", ""}},
        LegendCase{"Hp12cDigitHasNoGold", &CalculatorModel::hp12c, {KeyCode{17}, "7", "", "BEG"}},
        LegendCase{"Hp12cPeriods", &CalculatorModel::hp12c, {KeyCode{11}, "n", "AMORT", "12×"}},
        LegendCase{
            "Hp12cEnter", &CalculatorModel::hp12c, {KeyCode{36}, "ENTER", "CLEAR PREFIX", "LSTx"}},
        LegendCase{"Hp16cHexA", &CalculatorModel::hp16c, {KeyCode{11}, "A", "SL", "LJ"}},
        LegendCase{"Hp16cHexF", &CalculatorModel::hp16c, {KeyCode{16}, "F", "RRn", "RRCn"}},
        LegendCase{
            "Hp16cShowHex", &CalculatorModel::hp16c, {KeyCode{23}, "HEX", "SHOW HEX", "DSZ"}},
        LegendCase{"Hp16cNine", &CalculatorModel::hp16c, {KeyCode{19}, "9", "RMD", "DBLR"}}),
    [](const auto& info) { return std::string(info.param.what); });

class KeyLegendModels : public testing::TestWithParam<const CalculatorModel*> {};

TEST_P(KeyLegendModels, EveryKeyInGridOrderHasACapLabel) {
    const auto legends = KeyLegend::of(*GetParam());
    // The loop uses one index for both lists, so a different length has to end the test here.
    ASSERT_EQ(legends.size(), Keyboard::allCodes.size());
    for (std::size_t i = 0; i < legends.size(); ++i) {
        EXPECT_EQ(legends[i].code, Keyboard::allCodes[i]);
        EXPECT_FALSE(legends[i].primary.empty()) << legends[i].code;
    }
}

// The model ids become test names, so they must differ from each other and hold only characters
// that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Models, KeyLegendModels,
                         testing::Values(&CalculatorModel::hp10c(), &CalculatorModel::hp11c(),
                                         &CalculatorModel::hp12c(), &CalculatorModel::hp15c(),
                                         &CalculatorModel::hp16c()),
                         [](const auto& info) { return info.param->id; });

} // namespace
} // namespace quillet
