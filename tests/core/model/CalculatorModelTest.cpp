/*
 * Checks the fixed table of calculator models from several sides: position, ModelId, text id and
 * the named members must all lead to the same row. The tests read the shared rows and change only
 * a copy, so none depends on another having run. Further cases cover what differs between models,
 * such as ROM file, registers and letter keys, and what a lookup gives for an id that names no
 * model.
 */
#include "core/model/CalculatorModel.h"

#include "core/keys/Keyboard.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace quillet {
namespace {

// The rows are reached through the table, the id and the named members alike; each row's
// name, image and speed follow from its id or are shared.
TEST(CalculatorModelTest, TableHoldsTheFiveModelsInOrder) {
    const auto& all = CalculatorModel::all();
    ASSERT_EQ(all.size(), modelCount);
    // Listed in the order of ModelId, since the loop uses one index for the row, the enumerator
    // and this array. Addresses are compared below, so a copy with equal contents would not pass.
    const std::array<const CalculatorModel*, modelCount> members = {
        &CalculatorModel::hp10c(), &CalculatorModel::hp11c(), &CalculatorModel::hp12c(),
        &CalculatorModel::hp15c(), &CalculatorModel::hp16c()};
    std::set<std::string> ids;
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].id);
        const auto model = static_cast<ModelId>(i);
        EXPECT_EQ(all[i].modelId, model);
        EXPECT_EQ(&all[i], members[i]);
        EXPECT_EQ(&all[i], &CalculatorModel::of(model));
        // insert gives false in second for an id that is already in the set, so a duplicate fails
        // here.
        EXPECT_TRUE(ids.insert(all[i].id).second);
        // Asserted because the next line cuts off two characters, and substr(2) throws on an id
        // shorter than that.
        ASSERT_TRUE(all[i].id.starts_with("hp"));
        std::string name = "HP-" + all[i].id.substr(2);
        // Digits stay and letters are raised, so hp15c becomes HP-15c and then HP-15C. The
        // unsigned char parameter matters because toupper is undefined for a negative char.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        EXPECT_EQ(all[i].name, name);
        EXPECT_EQ(all[i].image, all[i].id);
        EXPECT_DOUBLE_EQ(all[i].instructionsPerSecond, 3839.285714285714);
    }
}

// A model runs on firmware exactly when it names a ROM file, and only the HP-10C has none.
TEST(CalculatorModelTest, OnlyTheHP10CRunsWithoutFirmware) {
    std::set<std::string> romFiles;
    for (const auto& model : CalculatorModel::all()) {
        SCOPED_TRACE(model.id);
        EXPECT_EQ(model.emulation == Emulation::manual, !model.romFile);
        EXPECT_EQ(model.modelId == ModelId::hp10c, !model.romFile);
        if (model.romFile) {
            EXPECT_EQ(model.romFileName(), *model.romFile + ".obj");
            EXPECT_TRUE(model.id.ends_with(*model.romFile));
            EXPECT_TRUE(romFiles.insert(*model.romFile).second);
        } else {
            EXPECT_FALSE(model.romFileName());
        }
        // The HP-15C has 80 registers, the other four have 40, the HP-10C included although it
        // names no ROM.
        EXPECT_EQ(model.ramRegisters, model.modelId == ModelId::hp15c ? 80 : 40);
    }
}

TEST(CalculatorModelTest, WithFindsTheIdOrFallsBackToTheHP11C) {
    const std::array<std::pair<const char*, const char*>, 5> cases = {{
        {"hp15c", "hp15c"},
        {"hp10c", "hp10c"},
        {"", "hp11c"},
        {"hp41c", "hp11c"},
        {"HP15C", "hp11c"},
    }};
    for (const auto& [id, expected] : cases) {
        SCOPED_TRACE(id);
        EXPECT_EQ(CalculatorModel::with(id).id, expected);
    }
    EXPECT_EQ(CalculatorModel::with("hp15c").ramRegisters, 80);
}

TEST(CalculatorModelTest, EachIdNamesItsOwnRowAndLayout) {
    const std::array<std::pair<ModelId, const char*>, 5> ids = {{
        {ModelId::hp10c, "hp10c"},
        {ModelId::hp11c, "hp11c"},
        {ModelId::hp12c, "hp12c"},
        {ModelId::hp15c, "hp15c"},
        {ModelId::hp16c, "hp16c"},
    }};
    for (const auto& [model, id] : ids) {
        SCOPED_TRACE(id);
        EXPECT_EQ(CalculatorModel::find(id), model);
        EXPECT_EQ(CalculatorModel::of(model).id, id);
        EXPECT_EQ(CalculatorModel::of(model).modelId, model);
        // Asserted because the next line dereferences it.
        ASSERT_TRUE(CalculatorModel::of(model).programMemory);
        EXPECT_EQ(CalculatorModel::of(model).programMemory->model, model);
        EXPECT_EQ(CalculatorModel::of(model).programMemory, ProgramMemory::of(model));
    }
    // find reports a miss instead of falling back as with does, and a different case or one
    // trailing space is enough to miss.
    for (const char* unknown : {"", "hp41c", "HP15C", "hp15c "}) {
        SCOPED_TRACE(unknown);
        EXPECT_FALSE(CalculatorModel::find(unknown));
    }
}

TEST(CalculatorModelTest, ModelsAreEqualByIdAlone) {
    // A copy, so that the changes below leave the shared row alone.
    CalculatorModel renamed = CalculatorModel::hp12c();
    renamed.name = "Another name";
    renamed.ramRegisters = 80;
    EXPECT_EQ(renamed, CalculatorModel::hp12c());
    EXPECT_NE(CalculatorModel::hp12c(), CalculatorModel::hp15c());
}

struct LetterCase {
    const char* model;
    char letter;
    int keyCode; // 0: the letter plays no key
};

TEST(CalculatorModelTest, LetterKeys) {
    // Case matters and so does the model: on the HP-16C 'A' plays key 11 while 'a' plays none, and
    // 'c' is key 49 there but 16 on the HP-11C.
    static constexpr std::array<LetterCase, 22> cases = {{
        {"hp11c", 'f', 42}, {"hp11c", ' ', 31}, {"hp11c", 'c', 16}, {"hp11c", 't', 22},
        {"hp11c", 'p', 0},  {"hp12c", 'c', 16}, {"hp12c", 'e', 26}, {"hp12c", 't', 0},
        {"hp12c", 'p', 0},  {"hp15c", 't', 22}, {"hp15c", 'A', 0},  {"hp16c", 'c', 49},
        {"hp16c", 'A', 11}, {"hp16c", 'F', 16}, {"hp16c", 'a', 0},  {"hp16c", 'e', 0},
        {"hp16c", 'o', 41}, {"hp10c", 'p', 43}, {"hp10c", 'g', 0},  {"hp10c", 'c', 16},
        {"hp10c", 't', 22}, {"hp10c", 'x', 34},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " '" + c.letter + "'");
        const auto& keys = CalculatorModel::with(c.model).letterKeys;
        const auto found = keys.find(c.letter);
        if (c.keyCode == 0) {
            EXPECT_EQ(found, keys.end());
        } else {
            // Asserted because end() must not be dereferenced on the next line.
            ASSERT_NE(found, keys.end());
            EXPECT_EQ(keyNumber(found->second), c.keyCode);
        }
    }
    // Every letter of every model plays a key the keyboard has.
    for (const auto& model : CalculatorModel::all()) {
        for (const auto& [letter, keyCode] : model.letterKeys) {
            SCOPED_TRACE(model.id + " '" + letter + "'");
            EXPECT_TRUE(Keyboard::nutCode(keyCode));
        }
    }
}

} // namespace
} // namespace quillet
