// The three ON combinations reach the model's calculator; clearing only after the prompt agrees,
// and on the model the item was built for.
#include "app/menus/CalculatorActions.h"

#include "PrivateUserFolders.h"
#include "RecordingCalculator.h"
#include "app/dialogs/ClearMemoryPrompt.h"
#include "core/model/CalculatorModel.h"
#include "core/settings/Localization.h"

#include <QAction>
#include <QMenu>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quillet::test {
namespace {

// Gives a preset answer instead of showing a dialog, and notes the model before answering, so a
// refused question is on record as well.
class AnsweringPrompt : public ClearMemoryPrompt {
public:
    bool confirm(const CalculatorModel& model) override {
        asked.push_back(model.name);
        return answer;
    }

    bool answer = false;
    std::vector<std::string> asked;
};

class CalculatorActionsTest : public testing::Test {
protected:
    CalculatorActionsTest() {
        for (const auto& model : CalculatorModel::all()) {
            calculators.emplace(model.id, std::make_unique<RecordingCalculator>(model));
        }
    }

    RecordingCalculator& calculator(const CalculatorModel& model) {
        return *calculators.at(model.id);
    }

    PrivateUserFolders folders;
    std::map<std::string, std::unique_ptr<RecordingCalculator>> calculators;
    AnsweringPrompt prompt;
    // Built from the prompt declared above it. Tests set prompt.answer afterwards and still get
    // that answer, so the prompt is shared and not copied.
    CalculatorActions actions{
        [this](const CalculatorModel& model) -> Calculator& { return calculator(model); }, prompt};
};

// index counts the three items from 0, leaving out the separator in front of them. calls and asked
// are the full records expected after choosing the item once.
struct ItemCase {
    std::size_t index;
    bool answer;
    std::vector<std::string> calls;
    std::vector<std::string> asked;
};

class CalculatorActionsItem : public CalculatorActionsTest,
                              public testing::WithParamInterface<ItemCase> {};

// The menu holds four actions, a separator and three items, hence the + 1: index 2 triggers
// actions()[3]. The last check makes sure that the choice reached the calculator the menu was
// built for and not the HP-11C.
TEST_P(CalculatorActionsItem, SendsItsCombinationToTheModelsCalculator) {
    const ItemCase& c = GetParam();
    prompt.answer = c.answer;
    QMenu menu;
    actions.addItems(menu, CalculatorModel::hp15c());
    ASSERT_EQ(menu.actions().size(), 4);
    EXPECT_TRUE(menu.actions()[0]->isSeparator());
    menu.actions()[static_cast<int>(c.index) + 1]->trigger();
    EXPECT_EQ(calculator(CalculatorModel::hp15c()).calls, c.calls);
    EXPECT_EQ(prompt.asked, c.asked);
    EXPECT_TRUE(calculator(CalculatorModel::hp11c()).calls.empty());
}

// The first two items act although the answer is no, as they never ask. The last two cases choose
// the same item with opposite answers: the question is put both times, but "ON 30" is sent only
// after a yes.
INSTANTIATE_TEST_SUITE_P(Items, CalculatorActionsItem,
                         testing::Values(ItemCase{0, false, {"ON 48"}, {}},
                                         ItemCase{1, false, {"ON 20"}, {}},
                                         ItemCase{2, true, {"ON 30"}, {"HP-15C"}},
                                         ItemCase{2, false, {}, {"HP-15C"}}));

// The context menu starts with a separator, while the menu bar has its separator just before the
// last item, so both come to 4 actions. A hint makes that 5 and stands at index 1 in the context
// menu but at index 0 in the bar.
TEST_F(CalculatorActionsTest, ItemsAreEnabledExactlyForAnAvailableCalculator) {
    calculator(CalculatorModel::hp12c()).available = false;
    for (const auto& [model, available] : {std::pair{&CalculatorModel::hp12c(), false},
                                           std::pair{&CalculatorModel::hp16c(), true}}) {
        EXPECT_EQ(actions.isAvailable(*model), available);
        QMenu context;
        actions.addItems(context, *model);
        QMenu bar;
        actions.addMenuBarItems(bar, *model);
        // Only the menu bar divides clearing from the others.
        EXPECT_TRUE(bar.actions()[bar.actions().size() - 2]->isSeparator());
        // An unavailable model's menus open with the hint for its ROM file.
        const qsizetype hints = available ? 0 : 1;
        ASSERT_EQ(context.actions().size(), 4 + hints);
        ASSERT_EQ(bar.actions().size(), 4 + hints);
        if (!available) {
            EXPECT_EQ(bar.actions()[0]->text(), context.actions()[1]->text());
            EXPECT_TRUE(bar.actions()[0]->text().startsWith(QStringLiteral("ROM")));
        }
        for (const QMenu* menu : {&context, &bar}) {
            for (const QAction* action : menu->actions()) {
                // The hint can always be chosen: it opens the folder.
                const bool hint = action->text().startsWith(QStringLiteral("ROM"));
                // Separators are left out, since only entries that can be chosen matter here.
                if (!action->isSeparator()) {
                    EXPECT_EQ(action->isEnabled(), available || hint) << model->name;
                }
            }
        }
    }
}

// The menu entry names just the file; the full path appears only in the message sent when the
// entry is chosen.
TEST_F(CalculatorActionsTest, TheROMHintIsShortAndTellsTheFolderItCreatesWhereTheFileBelongs) {
    // A long folder would make the menu as wide.
    const std::filesystem::path romFolder = folders.data() / std::string(120, 'x') / "Quillet";
    std::vector<std::pair<std::string, std::filesystem::path>> told;
    // Unlike the fixture's object, this one gets a ROM folder and a callback that notes the
    // message and folder instead of showing them.
    const CalculatorActions opening(
        [this](const CalculatorModel& model) -> Calculator& { return calculator(model); }, prompt,
        romFolder,
        [&told](const std::string& message, const std::filesystem::path& folder) {
            told.emplace_back(message, folder);
        });
    calculator(CalculatorModel::hp11c()).available = false;
    QMenu menu;
    opening.addItems(menu, CalculatorModel::hp11c());
    // Index 0 is the separator of the context menu.
    QAction* hint = menu.actions()[1];
    EXPECT_EQ(hint->text(), QStringLiteral("ROM file 11c.obj missing\u2026"));
    // Checked after the menu is built, so it is choosing the hint that creates the folder. Its
    // parent is missing as well, so the whole chain has to be made.
    ASSERT_FALSE(std::filesystem::exists(romFolder));
    hint->trigger();
    EXPECT_EQ(told, (std::vector<std::pair<std::string, std::filesystem::path>>{
                        {"ROM file 11c.obj missing: put it in " + romFolder.string(), romFolder}}));
    EXPECT_TRUE(std::filesystem::is_directory(romFolder));
    // Nothing else happened to the calculator.
    EXPECT_TRUE(calculator(CalculatorModel::hp11c()).calls.empty());
}

} // namespace
} // namespace quillet::test
