/*
 * Builds the table of calculator models from constant rows and answers lookups in it. makeTable
 * turns each row into a CalculatorModel, merging its letter tables and attaching the program
 * layout from ProgramMemory::of. The table is built on the first call of all() and is then shared;
 * of() indexes it by model number, so the order of the rows is part of the contract. Text ids are
 * resolved by find against the constant rows, and with adds the fallback to the default model.
 */
#include "core/model/CalculatorModel.h"

#include <array>
#include <span>
#include <string_view>
#include <utility>

namespace quillet {

namespace {

using LetterKey = std::pair<char, KeyCode>;

// Keys shared by all four firmware models; " " is the space bar.
constexpr std::array<LetterKey, 8> commonLetters = {{
    {'f', KeyCode{42}},
    {'g', KeyCode{43}},
    {'s', KeyCode{44}},
    {'r', KeyCode{45}},
    {'o', KeyCode{41}},
    {'x', KeyCode{34}},
    {'d', KeyCode{33}},
    {' ', KeyCode{31}},
}};
// Kept out of commonLetters because the HP-16C gives "c" another key: 49 instead of 16.
constexpr std::array<LetterKey, 2> scientificAdditions = {{{'c', KeyCode{16}}, {'e', KeyCode{26}}}};
constexpr std::array<LetterKey, 1> tAddition = {{{'t', KeyCode{22}}}};
// Capitals are separate characters from the small letters in commonLetters: on this model "d"
// plays key 33 and "D" key 14, "f" key 42 and "F" key 16.
constexpr std::array<LetterKey, 8> hexAdditions = {{
    {'c', KeyCode{49}},
    {'t', KeyCode{22}},
    {'A', KeyCode{11}},
    {'B', KeyCode{12}},
    {'C', KeyCode{13}},
    {'D', KeyCode{14}},
    {'E', KeyCode{15}},
    {'F', KeyCode{16}},
}};
// The HP-10C has no g key; "p" plays the key in that place.
constexpr std::array<LetterKey, 11> hp10cLetters = {{
    {'f', KeyCode{42}},
    {'s', KeyCode{44}},
    {'r', KeyCode{45}},
    {'o', KeyCode{41}},
    {'x', KeyCode{34}},
    {'d', KeyCode{33}},
    {' ', KeyCode{31}},
    {'c', KeyCode{16}},
    {'e', KeyCode{26}},
    {'t', KeyCode{22}},
    {'p', KeyCode{43}},
}};

using Letters = std::array<std::span<const LetterKey>, 3>;

// The rows use designated initialisers, which must name the fields in the order declared here;
// moving a field means reordering the rows too.
struct Row {
    ModelId model;
    std::string_view id;
    std::string_view name;
    // Empty for the model that runs on its own engine rather than on firmware.
    std::string_view romFile = {};
    // Merged in order; a later table does not replace a character an earlier one maps.
    Letters letters = {};
    int ramRegisters = 40;
};

// About 3839.29. The operands are floating point; a division of integers would cut the result to
// 3839. CalculatorModel's default member value repeats the quotient, so change both together.
constexpr double instructionsPerSecond = 26875.0 / 7.0;

constexpr std::array<Row, modelCount> rows{{
    {.model = ModelId::hp10c, .id = "hp10c", .name = "HP-10C", .letters = Letters{hp10cLetters}},
    {.model = ModelId::hp11c,
     .id = "hp11c",
     .name = "HP-11C",
     .romFile = "11c",
     .letters = Letters{commonLetters, scientificAdditions, tAddition}},
    {.model = ModelId::hp12c,
     .id = "hp12c",
     .name = "HP-12C",
     .romFile = "12c",
     .letters = Letters{commonLetters, scientificAdditions}},
    {.model = ModelId::hp15c,
     .id = "hp15c",
     .name = "HP-15C",
     .romFile = "15c",
     .letters = Letters{commonLetters, scientificAdditions, tAddition},
     .ramRegisters = 80},
    {.model = ModelId::hp16c,
     .id = "hp16c",
     .name = "HP-16C",
     .romFile = "16c",
     .letters = Letters{commonLetters, hexAdditions}},
}};
// of() trusts a model's number to be its position in the table, and makeTable keeps the order of
// the rows, so a misplaced row must fail here rather than hand out another model's data.
static_assert(hasOneRowPerModel(rows));

std::map<char, KeyCode> merged(const Letters& letters) {
    std::map<char, KeyCode> result;
    for (const auto table : letters) {
        // Inserting a range leaves characters already in the map as they are, which is what gives
        // earlier tables precedence. Unused places in Letters are empty spans and add nothing.
        result.insert(table.begin(), table.end());
    }
    return result;
}

std::vector<CalculatorModel> makeTable() {
    std::vector<CalculatorModel> table;
    // An empty romFile decides two fields at once: the model gets no ROM name and is set to manual
    // emulation. Deriving both from the one value keeps them from disagreeing.
    for (const Row& row : rows) {
        table.push_back({
            .modelId = row.model,
            .id = std::string(row.id),
            .name = std::string(row.name),
            .romFile = row.romFile.empty() ? std::nullopt : std::optional<std::string>(row.romFile),
            .image = std::string(row.id),
            .letterKeys = merged(row.letters),
            .ramRegisters = row.ramRegisters,
            .instructionsPerSecond = instructionsPerSecond,
            .emulation = row.romFile.empty() ? Emulation::manual : Emulation::microcode,
            .programMemory = ProgramMemory::of(row.model),
        });
    }
    return table;
}

} // namespace

std::optional<std::string> CalculatorModel::romFileName() const {
    if (!romFile) {
        return std::nullopt;
    }
    return *romFile + ".obj";
}

const std::vector<CalculatorModel>& CalculatorModel::all() {
    // Building on first use also settles the order of initialisation: makeTable needs
    // ProgramMemory::of, whose own table is likewise made when first asked for. The vector is
    // constant afterwards, so references to its elements stay valid.
    static const std::vector<CalculatorModel> table = makeTable();
    return table;
}

const CalculatorModel& CalculatorModel::of(ModelId model) {
    return all()[indexOf(model)];
}

const CalculatorModel& CalculatorModel::hp10c() {
    return of(ModelId::hp10c);
}
const CalculatorModel& CalculatorModel::hp11c() {
    return of(ModelId::hp11c);
}
const CalculatorModel& CalculatorModel::hp12c() {
    return of(ModelId::hp12c);
}
const CalculatorModel& CalculatorModel::hp15c() {
    return of(ModelId::hp15c);
}
const CalculatorModel& CalculatorModel::hp16c() {
    return of(ModelId::hp16c);
}

// Reads the constant rows rather than all(), so a lookup does not build the table. The match is
// exact: "hp15c" is found, "HP-15C" is not.
std::optional<ModelId> CalculatorModel::find(std::string_view id) {
    for (const auto& row : rows) {
        if (row.id == id) {
            return row.model;
        }
    }
    return std::nullopt;
}

const CalculatorModel& CalculatorModel::with(const std::string& id) {
    return of(find(id).value_or(defaultModel));
}

} // namespace quillet
