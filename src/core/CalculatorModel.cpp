/*
 * Builds the table of the five models once and hands out references into it. The letter map of
 * each firmware model is merged from a shared part and additions; the HP-10C brings a whole map.
 * Lookup by name goes by position in the table, lookup by id searches it.
 */
#include "core/CalculatorModel.h"

#include <array>
#include <utility>

namespace quillet {

namespace {

using LetterKey = std::pair<char, int>;

// Keys shared by all four firmware models; " " is the space bar.
constexpr std::array<LetterKey, 8> commonLetters = {{
    {'f', 42},
    {'g', 43},
    {'s', 44},
    {'r', 45},
    {'o', 41},
    {'x', 34},
    {'d', 33},
    {' ', 31},
}};
constexpr std::array<LetterKey, 2> scientificAdditions = {{{'c', 16}, {'e', 26}}};
constexpr std::array<LetterKey, 1> tAddition = {{{'t', 22}}};
// Upper case keeps the hex digits apart from the other letters: 'd' is key 33, 'D' is key 14. Key
// 16 is F here, so 'c' is 49, and without an 'e' NumberEntry refuses numbers that need an
// exponent.
constexpr std::array<LetterKey, 8> hexAdditions = {{
    {'c', 49},
    {'t', 22},
    {'A', 11},
    {'B', 12},
    {'C', 13},
    {'D', 14},
    {'E', 15},
    {'F', 16},
}};
// The HP-10C has no g key; "p" plays the key in that place.
constexpr std::array<LetterKey, 11> hp10cLetters = {{
    {'f', 42},
    {'s', 44},
    {'r', 45},
    {'o', 41},
    {'x', 34},
    {'d', 33},
    {' ', 31},
    {'c', 16},
    {'e', 26},
    {'t', 22},
    {'p', 43},
}};

template <typename... Tables>
std::map<char, int> merged(const Tables&... tables) {
    // insert() keeps an entry already there, so for a letter in two tables the earlier table would
    // win.
    std::map<char, int> result;
    (result.insert(tables.begin(), tables.end()), ...);
    return result;
}

std::vector<CalculatorModel> makeTable() {
    const auto scientific = merged(commonLetters, scientificAdditions);
    const auto withT = merged(scientific, tAddition);
    // The order is fixed: hp10c() to hp16c() pick their rows by index.
    return {
        {"hp10c", "HP-10C", std::nullopt, "hp10c", merged(hp10cLetters), 40, 26875.0 / 7.0,
         Emulation::manual, ProgramMemory::hp10c()},
        {"hp11c", "HP-11C", "11c", "hp11c", withT, 40, 26875.0 / 7.0, Emulation::microcode,
         ProgramMemory::hp11c()},
        {"hp12c", "HP-12C", "12c", "hp12c", scientific, 40, 26875.0 / 7.0, Emulation::microcode,
         ProgramMemory::hp12c()},
        {"hp15c", "HP-15C", "15c", "hp15c", withT, 80, 26875.0 / 7.0, Emulation::microcode,
         ProgramMemory::hp15c()},
        {"hp16c", "HP-16C", "16c", "hp16c", merged(commonLetters, hexAdditions), 40, 26875.0 / 7.0,
         Emulation::microcode, ProgramMemory::hp16c()},
    };
}

} // namespace

const std::vector<CalculatorModel>& CalculatorModel::all() {
    static const std::vector<CalculatorModel> table = makeTable();
    return table;
}

const CalculatorModel& CalculatorModel::hp10c() {
    return all()[0];
}
const CalculatorModel& CalculatorModel::hp11c() {
    return all()[1];
}
const CalculatorModel& CalculatorModel::hp12c() {
    return all()[2];
}
const CalculatorModel& CalculatorModel::hp15c() {
    return all()[3];
}
const CalculatorModel& CalculatorModel::hp16c() {
    return all()[4];
}

// Ids are compared exactly, so "HP15C" finds no model and yields the HP-11C.
const CalculatorModel& CalculatorModel::with(const std::string& id) {
    for (const auto& model : all()) {
        if (model.id == id) {
            return model;
        }
    }
    return hp11c();
}

} // namespace quillet
