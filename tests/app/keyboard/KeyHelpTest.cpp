// A key's tooltip: its cap, its f and g functions as the face prints them, and the computer keys
// that play it, in the interface language.
#include "app/keyboard/KeyHelp.h"

#include "core/keys/KeyCode.h"
#include "core/model/CalculatorModel.h"
#include "core/settings/Localization.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillet {
namespace {

struct HelpCase {
    const CalculatorModel& (*model)();
    KeyCode code;
    Language language;
    const char* tooltip;
};

TEST(KeyHelpTest, NamesTheCapTheShiftedFunctionsAndTheComputerKeys) {
    const Language before = Localization::shared().language();
    const std::vector<HelpCase> cases{
        {&CalculatorModel::hp15c, KeyCode::enter, Language::english,
         "ENTER\nf: RAN#\ng: LSTx\nKeyboard: Return, Enter (keypad)"},
        {&CalculatorModel::hp15c, KeyCode::enter, Language::german,
         "ENTER\nf: RAN#\ng: LSTx\nTastatur: Eingabetaste, Enter (Ziffernblock)"},
        {&CalculatorModel::hp11c, KeyCode{17}, Language::english, "7\nf: FIX\ng: DEG\nKeyboard: 7"},
        // The HP-12C's digits carry no gold label; an empty layer has no line.
        {&CalculatorModel::hp12c, KeyCode{17}, Language::english, "7\ng: BEG\nKeyboard: 7"},
        {&CalculatorModel::hp16c, KeyCode{16}, Language::german,
         "F\nf: RRn\ng: RRCn\nTastatur: Umschalt+F"},
        // The HP-10C's blue key is its program key, played by p.
        {&CalculatorModel::hp10c, KeyCode::g, Language::english, "P/R\nf: MEM\nKeyboard: p"},
        {&CalculatorModel::hp15c, KeyCode::on, Language::english, "ON\nKeyboard: o"},
        // A key no computer key plays has no keyboard line.
        {&CalculatorModel::hp12c, KeyCode{23}, Language::english, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model().name + " " + std::to_string(keyNumber(c.code)));
        Localization::shared().setLanguage(c.language);
        const std::string tooltip = KeyHelp::tooltip(c.code, c.model());
        if (c.tooltip) {
            EXPECT_EQ(tooltip, c.tooltip);
        } else {
            EXPECT_FALSE(tooltip.empty());
            EXPECT_EQ(tooltip.find("Keyboard"), std::string::npos);
        }
    }
    Localization::shared().setLanguage(before);
}

TEST(KeyHelpTest, ACodeThatIsNoKeyHasNoTooltip) {
    EXPECT_EQ(KeyHelp::tooltip(KeyCode{46}, CalculatorModel::hp11c()), "");
    EXPECT_EQ(KeyHelp::tooltip(KeyCode{0}, CalculatorModel::hp11c()), "");
}

} // namespace
} // namespace quillet
