#include "core/model/CalculatorModel.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(CalculatorModelTest, TableHoldsTheFiveModelsInOrder) {
    const auto& all = CalculatorModel::all();
    ASSERT_EQ(all.size(), 5u);
    const std::array<const CalculatorModel*, 5> members = {
        &CalculatorModel::hp10c(), &CalculatorModel::hp11c(), &CalculatorModel::hp12c(),
        &CalculatorModel::hp15c(), &CalculatorModel::hp16c()};
    const std::array<const char*, 5> names = {"HP-10C", "HP-11C", "HP-12C", "HP-15C", "HP-16C"};
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(&all[i], members[i]);
        EXPECT_EQ(all[i].name, names[i]);
        EXPECT_EQ(all[i].image, all[i].id);
        EXPECT_DOUBLE_EQ(all[i].instructionsPerSecond, 3839.285714285714);
    }
}

TEST(CalculatorModelTest, OnlyTheHP10CRunsWithoutFirmware) {
    EXPECT_EQ(CalculatorModel::hp10c().emulation, Emulation::manual);
    EXPECT_FALSE(CalculatorModel::hp10c().romFile);
    const std::array<std::pair<const CalculatorModel*, const char*>, 4> firmware = {{
        {&CalculatorModel::hp11c(), "11c"},
        {&CalculatorModel::hp12c(), "12c"},
        {&CalculatorModel::hp15c(), "15c"},
        {&CalculatorModel::hp16c(), "16c"},
    }};
    for (const auto& [model, romFile] : firmware) {
        SCOPED_TRACE(model->id);
        EXPECT_EQ(model->emulation, Emulation::microcode);
        EXPECT_EQ(model->romFile, romFile);
        EXPECT_EQ(model->ramRegisters, model->id == "hp15c" ? 80 : 40);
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
        ASSERT_TRUE(CalculatorModel::of(model).programMemory);
        EXPECT_EQ(CalculatorModel::of(model).programMemory->model, model);
    }
    for (const char* unknown : {"", "hp41c", "HP15C", "hp15c "}) {
        SCOPED_TRACE(unknown);
        EXPECT_FALSE(CalculatorModel::find(unknown));
    }
}

TEST(CalculatorModelTest, ModelsAreEqualByIdAlone) {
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
            ASSERT_NE(found, keys.end());
            EXPECT_EQ(keyNumber(found->second), c.keyCode);
        }
    }
}

TEST(CalculatorModelTest, LetterMapSizes) {
    EXPECT_EQ(CalculatorModel::hp10c().letterKeys.size(), 11u);
    EXPECT_EQ(CalculatorModel::hp11c().letterKeys.size(), 11u);
    EXPECT_EQ(CalculatorModel::hp12c().letterKeys.size(), 10u);
    EXPECT_EQ(CalculatorModel::hp15c().letterKeys.size(), 11u);
    EXPECT_EQ(CalculatorModel::hp16c().letterKeys.size(), 16u);
}

} // namespace
} // namespace quillet
