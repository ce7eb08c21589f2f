/*
 * Holds the key legends of five models as constant tables and turns a step's key codes into
 * readable text with them. At the first call of of(), make() converts each model's row of tables
 * into four maps: unshifted names, names after f, names after g, and names used in operand
 * position. mnemonic() names the first key, or the prefix and the key after it, and then each
 * operand, trying the model's own operand names before the shared ones and the unshifted names
 * last. Codes without a name are shown as they are, so an unknown step still gives a text.
 */
#include "programs/KeyNames.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace quillet {

namespace {

// One key's names; an empty text is no entry.
struct KeyRow {
    // The code as a listing writes it: a digit or hexadecimal letter for itself, otherwise two
    // digits. The views point to string literals, so the tables can be compile-time constants.
    std::string_view key;
    std::string_view primary;
    std::string_view f;
    std::string_view g;
};

// A code and its name in operand position, where a key can mean something other than its unshifted
// legend.
struct Name {
    std::string_view key;
    std::string_view name;
};

// The tables read like the key legends, one key a line.
// clang-format off
constexpr std::array<KeyRow, 36> hp10cKeys{{
    {"0", {}, "x̄", {}},
    {"1", {}, "x̂,r", {}},
    {"2", {}, "ŷ,r", {}},
    {"3", {}, "L.R.", {}},
    {"4", {}, "DEG", {}},
    {"5", {}, "RAD", {}},
    {"6", {}, "GRD", {}},
    {"7", {}, "FIX", {}},
    {"8", {}, "SCI", {}},
    {"9", {}, "ENG", {}},
    {"10", "÷", "x≤y", {}},
    {"11", "√x", "x²", {}},
    {"12", "eˣ", "LN", {}},
    {"13", "10ˣ", "LOG", {}},
    {"14", "yˣ", "→H.MS", {}},
    {"15", "1/x", "→H", {}},
    {"16", "CHS", "π", {}},
    {"20", "×", "x=0", {}},
    {"21", "%", "→R", {}},
    {"22", "GTO", "→P", {}},
    {"23", "SIN", "SIN⁻¹", {}},
    {"24", "COS", "COS⁻¹", {}},
    {"25", "TAN", "TAN⁻¹", {}},
    {"26", "EEX", "x!", {}},
    {"30", "−", "→RAD", {}},
    {"31", "R/S", "PSE", {}},
    {"32", "SST", {}, {}},
    {"33", "R↓", {}, {}},
    {"34", "x⇄y", "CLEAR REG", {}},
    {"35", "CLx", {}, {}},
    {"36", "ENTER", "LSTx", {}},
    {"40", "+", "→DEG", {}},
    {"44", "STO", "INT", {}},
    {"45", "RCL", "FRAC", {}},
    {"48", ".", "s", {}},
    {"49", "Σ+", "Σ−", {}},
}};
// Without operand names of its own, this model uses the shared ones and then its unshifted names.
constexpr std::array<Name, 0> hp10cOperands{};
constexpr std::array<KeyRow, 36> hp11cKeys{{
    {"0", {}, "x!", "x̄"},
    {"1", {}, "Py,x", "Cy,x"},
    {"2", {}, "→H.MS", "→H"},
    {"3", {}, "→RAD", "→DEG"},
    {"4", {}, "x⇄I", "SF"},
    {"5", {}, "DSE", "CF"},
    {"6", {}, "ISG", "F?"},
    {"7", {}, "FIX", "DEG"},
    {"8", {}, "SCI", "RAD"},
    {"9", {}, "ENG", "GRD"},
    {"10", "÷", "x≤y", "x<0"},
    {"11", "√x", "A", "x²"},
    {"12", "eˣ", "B", "LN"},
    {"13", "10ˣ", "C", "LOG"},
    {"14", "yˣ", "D", "%"},
    {"15", "1/x", "E", "Δ%"},
    {"16", "CHS", "π", "ABS"},
    {"20", "×", "x>y", "x>0"},
    {"21", "SST", "LBL", "BST"},
    {"22", "GTO", "HYP", "HYP⁻¹"},
    {"23", "SIN", "x⇄(i)", "SIN⁻¹"},
    {"24", "COS", "(i)", "COS⁻¹"},
    {"25", "TAN", "I", "TAN⁻¹"},
    {"26", "EEX", "→R", "→P"},
    {"30", "−", "x≠y", "x≠0"},
    {"31", "R/S", "PSE", "P/R"},
    {"32", "GSB", "CLΣ", "RTN"},
    {"33", "R↓", "CLPRGM", "R↑"},
    {"34", "x⇄y", "CLREG", "RND"},
    {"35", "←", "CLPREFIX", "CLx"},
    {"36", "ENTER", "RAN#", "LSTx"},
    {"40", "+", "x=y", "x=0"},
    {"44", "STO", "FRAC", "INT"},
    {"45", "RCL", "USER", "MEM"},
    {"48", ".", "ŷ,r", "s"},
    {"49", "Σ+", "L.R.", "Σ−"},
}};
constexpr std::array<Name, 0> hp11cOperands{};
// The digit rows leave f empty because make() fills in "FIX 0" to "FIX 9" for this model.
constexpr std::array<KeyRow, 36> hp12cKeys{{
    {"0", {}, {}, "x̄"},
    {"1", {}, {}, "x̂,r"},
    {"2", {}, {}, "ŷ,r"},
    {"3", {}, {}, "n!"},
    {"4", {}, {}, "D.MY"},
    {"5", {}, {}, "M.DY"},
    {"6", {}, {}, "x̄w"},
    {"7", {}, {}, "BEG"},
    {"8", {}, {}, "END"},
    {"9", {}, {}, "MEM"},
    {"10", "÷", {}, {}},
    {"11", "n", "AMORT", "12×"},
    {"12", "i", "INT", "12÷"},
    {"13", "PV", "NPV", "CFo"},
    {"14", "PMT", "RND", "CFj"},
    {"15", "FV", "IRR", "Nj"},
    {"16", "CHS", {}, "DATE"},
    {"20", "×", {}, {}},
    {"21", "yˣ", "PRICE", "√x"},
    {"22", "1/x", "YTM", "eˣ"},
    {"23", "%T", "SL", "LN"},
    {"24", "Δ%", "SOYD", "FRAC"},
    {"25", "%", "DB", "INTG"},
    {"26", "EEX", {}, "ΔDYS"},
    {"30", "−", {}, {}},
    {"31", "R/S", "P/R", "PSE"},
    {"32", "SST", "CLEAR Σ", "BST"},
    {"33", "R↓", "CLEAR PRGM", "GTO"},
    {"34", "x⇄y", "CLEAR FIN", "x≤y"},
    {"35", "CLx", "CLEAR REG", "x=0"},
    {"36", "ENTER", "CLEAR PREFIX", "LSTx"},
    {"40", "+", {}, {}},
    {"44", "STO", {}, {}},
    {"45", "RCL", {}, {}},
    {"48", ".", "SCI", "s"},
    {"49", "Σ+", {}, "Σ−"},
}};
// These win over the shared names: as an operand, code 11 reads "n" on this model and not "A".
constexpr std::array<Name, 6> hp12cOperands{{
    {"11", "n"},
    {"12", "i"},
    {"13", "PV"},
    {"14", "PMT"},
    {"15", "FV"},
    {"43", "g"},
}};
constexpr std::array<KeyRow, 36> hp15cKeys{{
    {"0", {}, "x!", "x̄"},
    {"1", {}, "→R", "→P"},
    {"2", {}, "→H.MS", "→H"},
    {"3", {}, "→RAD", "→DEG"},
    {"4", {}, "x⇄", "SF"},
    {"5", {}, "DSE", "CF"},
    {"6", {}, "ISG", "F?"},
    {"7", {}, "FIX", "DEG"},
    {"8", {}, "SCI", "RAD"},
    {"9", {}, "ENG", "GRD"},
    {"10", "÷", "SOLVE", "x≤y"},
    {"11", "√x", "A", "x²"},
    {"12", "eˣ", "B", "LN"},
    {"13", "10ˣ", "C", "LOG"},
    {"14", "yˣ", "D", "%"},
    {"15", "1/x", "E", "Δ%"},
    {"16", "CHS", "MATRIX", "ABS"},
    {"20", "×", "∫xy", "x=0"},
    {"21", "SST", "LBL", "BST"},
    {"22", "GTO", "HYP", "HYP⁻¹"},
    {"23", "SIN", "DIM", "SIN⁻¹"},
    {"24", "COS", "(i)", "COS⁻¹"},
    {"25", "TAN", "I", "TAN⁻¹"},
    {"26", "EEX", "RESULT", "π"},
    {"30", "−", "Re⇄Im", "TEST"},
    {"31", "R/S", "PSE", "P/R"},
    {"32", "GSB", "CLEAR Σ", "RTN"},
    {"33", "R↓", "CLEAR PRGM", "R↑"},
    {"34", "x⇄y", "CLEAR REG", "RND"},
    {"35", "←", "CLEAR PREFIX", "CLx"},
    {"36", "ENTER", "RAN#", "LSTx"},
    {"40", "+", "Py,x", "Cy,x"},
    {"44", "STO", "FRAC", "INT"},
    {"45", "RCL", "USER", "MEM"},
    {"48", ".", "ŷ,r", "s"},
    {"49", "Σ+", "L.R.", "Σ−"},
}};
// Here 43 can also follow another key: the codes 45 43 24 read "RCL g (i)", with "g" from this
// table and "(i)" from the shared one.
constexpr std::array<Name, 4> hp15cOperands{{
    {"16", "MATRIX"},
    {"23", "DIM"},
    {"26", "RESULT"},
    {"43", "g"},
}};
// The only table with rows for the letters A to F, which replace the codes 11 to 16. Their
// unshifted names come from selfNamed.
constexpr std::array<KeyRow, 36> hp16cKeys{{
    {"0", {}, "MEM", "x≠y"},
    {"1", {}, "1's", "x≤y"},
    {"2", {}, "2's", "x<0"},
    {"3", {}, "UNSGN", "x>y"},
    {"4", {}, "SB", "SF"},
    {"5", {}, "CB", "CF"},
    {"6", {}, "B?", "F?"},
    {"7", {}, "MASKL", "#B"},
    {"8", {}, "MASKR", "ABS"},
    {"9", {}, "RMD", "DBLR"},
    {"A", {}, "SL", "LJ"},
    {"B", {}, "SR", "ASR"},
    {"C", {}, "RL", "RLC"},
    {"D", {}, "RR", "RRC"},
    {"E", {}, "RLn", "RLCn"},
    {"F", {}, "RRn", "RRCn"},
    {"10", "÷", "XOR", "DBL÷"},
    {"20", "×", "AND", "DBL×"},
    {"21", "GSB", "x⇄(i)", "RTN"},
    {"22", "GTO", "x⇄I", "LBL"},
    {"23", "HEX", "SHOW HEX", "DSZ"},
    {"24", "DEC", "SHOW DEC", "ISZ"},
    {"25", "OCT", "SHOW OCT", "√x"},
    {"26", "BIN", "SHOW BIN", "1/x"},
    {"30", "−", "NOT", "x>0"},
    {"31", "R/S", "(i)", "P/R"},
    {"32", "SST", "I", "BST"},
    {"33", "R↓", "CLEAR PRGM", "R↑"},
    {"34", "x⇄y", "CLEAR REG", "PSE"},
    {"35", "BSP", "CLEAR PREFIX", "CLx"},
    {"36", "ENTER", "WINDOW", "LSTx"},
    {"40", "+", "OR", "x=0"},
    {"44", "STO", "WSIZE", "<"},
    {"45", "RCL", "FLOAT", ">"},
    {"48", ".", "STATUS", "x≠0"},
    {"49", "CHS", "EEX", "x=y"},
}};
// Without these entries, 31 and 32 would read "R/S" and "SST" after another key.
constexpr std::array<Name, 2> hp16cOperands{{
    {"31", "(i)"},
    {"32", "I"},
}};
// clang-format on

// Operand names shared by all models, after the model's own operands.
constexpr std::array<Name, 12> operandNames{{
    {"11", "A"},
    {"12", "B"},
    {"13", "C"},
    {"14", "D"},
    {"15", "E"},
    {"24", "(i)"},
    {"25", "I"},
    {"40", "+"},
    {"30", "−"},
    {"20", "×"},
    {"10", "÷"},
    {"36", "RAN#"},
}};

constexpr std::string_view decimalDigits = "0123456789";
constexpr std::string_view hexLetters = "ABCDEF";

// Gives each character itself as its name. emplace() leaves an existing entry alone, so a name
// from the tables would win.
void addSelfNamed(KeyNames::Names& names, std::string_view keys) {
    for (const char key : keys) {
        names.emplace(std::string(1, key), std::string(1, key));
    }
}

// Empty cells get no map entry. That matters to mnemonic(), which takes a missing entry, not an
// empty name, as the sign to write the prefix and the code.
KeyNames makeNames(std::span<const KeyRow> rows, std::span<const Name> operands) {
    KeyNames names;
    for (const auto& row : rows) {
        const std::string key(row.key);
        // Pairs each of the row's three texts with the map it belongs to, so one loop body fills
        // all three.
        for (auto [text, table] : {std::pair{row.primary, &names.primary},
                                   std::pair{row.f, &names.f}, std::pair{row.g, &names.g}}) {
            if (!text.empty()) {
                table->emplace(key, text);
            }
        }
    }
    for (const auto& operand : operands) {
        names.operands.emplace(operand.key, operand.name);
    }
    // The tables leave the unshifted name of the digit keys empty, so it is added here for every
    // model.
    addSelfNamed(names.primary, decimalDigits);
    return names;
}

// Falls back to the code itself, for places where some text must be shown.
std::string lookup(const KeyNames::Names& names, std::string_view key) {
    const auto found = names.find(key);
    return found == names.end() ? std::string(key) : found->second;
}

// Null means no name, which lets the caller try another source. The pointer leads into the map and
// stays valid as long as the entry does.
const std::string* find(const KeyNames::Names& names, std::string_view key) {
    const auto found = names.find(key);
    return found == names.end() ? nullptr : &found->second;
}

std::optional<std::string_view> sharedOperandName(std::string_view key) {
    for (const auto& entry : operandNames) {
        if (entry.key == key) {
            return entry.name;
        }
    }
    return std::nullopt;
}

// What make() needs to build one model's names; the defaults suit a model without special rules.
struct Row {
    ModelId model;
    std::span<const KeyRow> keys;
    std::span<const Name> operands;
    // Keys besides the digits that name themselves.
    std::string_view selfNamed = {};
    // The f prefix before a digit sets that many decimals.
    bool fSetsDecimals = false;
};

// of() picks a row by indexOf(), so the rows must stand in that order.
constexpr std::array<Row, modelCount> rows{{
    {.model = ModelId::hp10c, .keys = hp10cKeys, .operands = hp10cOperands},
    {.model = ModelId::hp11c, .keys = hp11cKeys, .operands = hp11cOperands},
    {.model = ModelId::hp12c, .keys = hp12cKeys, .operands = hp12cOperands, .fSetsDecimals = true},
    {.model = ModelId::hp15c, .keys = hp15cKeys, .operands = hp15cOperands},
    {.model = ModelId::hp16c,
     .keys = hp16cKeys,
     .operands = hp16cOperands,
     .selfNamed = hexLetters},
}};
static_assert(hasOneRowPerModel(rows));

KeyNames make(const Row& row) {
    auto names = makeNames(row.keys, row.operands);
    addSelfNamed(names.primary, row.selfNamed);
    // On such a model the codes 42 2 read "FIX 2" instead of "f 2".
    if (row.fSetsDecimals) {
        for (const char digit : decimalDigits) {
            names.f.emplace(std::string(1, digit), "FIX " + std::string(1, digit));
        }
    }
    return names;
}

// 42 is the f key and 43 the g key. Neither has an unshifted name in the tables, so a prefix
// standing alone is shown as its number.
bool isPrefix(std::string_view code) {
    return code == "42" || code == "43";
}

} // namespace

// Collects the parts first and joins them at the end, because a digit after a decimal point is
// added to the part before it. Example on the 15C: 42 21 11 takes "LBL" from the f names and "A"
// from the shared operands, giving "LBL A".
std::string KeyNames::mnemonic(const ProgramStep& step) const {
    std::span<const std::string> codes = step.codes;
    std::string result;
    // Each leading "u" is copied to the result and taken off, so that the key after it is read as
    // the first one.
    while (!codes.empty() && codes.front() == "u") {
        result += "u ";
        codes = codes.subspan(1);
    }
    // Reached with an empty step or one made only of "u"; the code below needs at least one key.
    if (codes.empty()) {
        return result;
    }
    std::vector<std::string> parts;
    // Index of the first operand: 1 after a plain key, 2 when a prefix and its key form the first
    // part.
    std::size_t first = 1;
    if (isPrefix(codes[0]) && codes.size() >= 2) {
        const auto& shifted = codes[0] == "42" ? f : g;
        const auto* name = find(shifted, codes[1]);
        // A shifted key without a name keeps its prefix readable: 42 32 on the 10C becomes "f 32".
        parts.push_back(name ? *name : (codes[0] == "42" ? "f " : "g ") + codes[1]);
        first = 2;
    } else {
        parts.push_back(lookup(primary, codes[0]));
    }
    // HYP SIN and LBL A: the operand after f or g GTO is itself a key.
    const bool keyOperand = codes.size() == 3 && isPrefix(codes[0]) && codes[1] == "22";
    bool afterPoint = false;
    for (std::size_t i = first; i < codes.size(); ++i) {
        const auto& code = codes[i];
        // Joins a point and the digit after it into one operand: 44 48 3 on the 11C reads "STO
        // .3", not "STO . 3". Only one single-character code is joined, then the flag is cleared.
        if (afterPoint && code.size() == 1) {
            parts.back() += code;
            afterPoint = false;
            continue;
        }
        afterPoint = code == "48";
        if (keyOperand) {
            parts.push_back(lookup(primary, code));
        } else if (const auto* own = find(operands, code)) {
            parts.push_back(*own);
        } else if (const auto shared = sharedOperandName(code)) {
            parts.emplace_back(*shared);
        } else {
            parts.push_back(lookup(primary, code));
        }
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        result += (i == 0 ? "" : " ") + parts[i];
    }
    return result;
}

const KeyNames& KeyNames::of(ModelId model) {
    // Built once for all models at the first call; the language makes this initialization
    // thread-safe. The returned references stay valid until the static objects are destroyed at
    // program exit.
    static const auto names = perModel([](ModelId each) { return make(rows[indexOf(each)]); });
    return names[indexOf(model)];
}

const KeyNames& KeyNames::hp10c() {
    return of(ModelId::hp10c);
}
const KeyNames& KeyNames::hp11c() {
    return of(ModelId::hp11c);
}
const KeyNames& KeyNames::hp12c() {
    return of(ModelId::hp12c);
}
const KeyNames& KeyNames::hp15c() {
    return of(ModelId::hp15c);
}
const KeyNames& KeyNames::hp16c() {
    return of(ModelId::hp16c);
}

} // namespace quillet
