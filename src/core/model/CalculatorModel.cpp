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
constexpr std::array<LetterKey, 2> scientificAdditions = {{{'c', KeyCode{16}}, {'e', KeyCode{26}}}};
constexpr std::array<LetterKey, 1> tAddition = {{{'t', KeyCode{22}}}};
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

struct Row {
    ModelId model;
    std::string_view id;
    std::string_view name;
    std::string_view romFile;
    // Merged in order; a later table does not replace a character an earlier one maps.
    Letters letters;
    int ramRegisters;
    Emulation emulation;
    const ProgramMemory& (*programMemory)();
};

constexpr double instructionsPerSecond = 26875.0 / 7.0;

constexpr std::array<Row, modelCount> rows{{
    {ModelId::hp10c,
     "hp10c",
     "HP-10C",
     {},
     Letters{hp10cLetters},
     40,
     Emulation::manual,
     ProgramMemory::hp10c},
    {ModelId::hp11c, "hp11c", "HP-11C", "11c",
     Letters{commonLetters, scientificAdditions, tAddition}, 40, Emulation::microcode,
     ProgramMemory::hp11c},
    {ModelId::hp12c, "hp12c", "HP-12C", "12c", Letters{commonLetters, scientificAdditions}, 40,
     Emulation::microcode, ProgramMemory::hp12c},
    {ModelId::hp15c, "hp15c", "HP-15C", "15c",
     Letters{commonLetters, scientificAdditions, tAddition}, 80, Emulation::microcode,
     ProgramMemory::hp15c},
    {ModelId::hp16c, "hp16c", "HP-16C", "16c", Letters{commonLetters, hexAdditions}, 40,
     Emulation::microcode, ProgramMemory::hp16c},
}};
static_assert(hasOneRowPerModel(rows));

std::map<char, KeyCode> merged(const Letters& letters) {
    std::map<char, KeyCode> result;
    for (const auto table : letters) {
        result.insert(table.begin(), table.end());
    }
    return result;
}

std::vector<CalculatorModel> makeTable() {
    std::vector<CalculatorModel> table;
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
            .emulation = row.emulation,
            .programMemory = row.programMemory(),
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

std::optional<ModelId> CalculatorModel::find(std::string_view id) {
    for (const auto& row : rows) {
        if (row.id == id) {
            return row.model;
        }
    }
    return std::nullopt;
}

const CalculatorModel& CalculatorModel::with(const std::string& id) {
    return of(find(id).value_or(ModelId::hp11c));
}

} // namespace quillet
