// The names and payload ranges of the HP-10C operations, in the order of Op::Code.
#include "hp10c/Op.h"

#include <cstddef>

namespace quillet {

namespace {

struct CaseInfo {
    std::string_view name;
    int maxPayload; // 0: no payload
};

// Indexed by the value of Op::Code, so a new case needs its row at the same position here and a
// higher codeCount.
constexpr std::array<CaseInfo, Op::codeCount> cases{{
    {"digit", 9},     {"point", 0},       {"chs", 0},         {"eex", 0},         {"enter", 0},
    {"clx", 0},       {"rollDown", 0},    {"swap", 0},        {"lastX", 0},       {"add", 0},
    {"subtract", 0},  {"multiply", 0},    {"divide", 0},      {"power", 0},       {"percent", 0},
    {"sqrt", 0},      {"square", 0},      {"exp", 0},         {"ln", 0},          {"tenX", 0},
    {"log", 0},       {"reciprocal", 0},  {"factorial", 0},   {"pi", 0},          {"toHMS", 0},
    {"toH", 0},       {"toRad", 0},       {"toDeg", 0},       {"integer", 0},     {"fraction", 0},
    {"sin", 0},       {"cos", 0},         {"tan", 0},         {"asin", 0},        {"acos", 0},
    {"atan", 0},      {"toRect", 0},      {"toPolar", 0},     {"degrees", 0},     {"radians", 0},
    {"grads", 0},     {"fix", 9},         {"sci", 9},         {"eng", 9},         {"sto", 9},
    {"rcl", 9},       {"stoAdd", 9},      {"stoSubtract", 9}, {"stoMultiply", 9}, {"stoDivide", 9},
    {"sigmaPlus", 0}, {"sigmaMinus", 0},  {"mean", 0},        {"stdDev", 0},      {"linReg", 0},
    {"yHat", 0},      {"xHat", 0},        {"clearReg", 0},    {"runStop", 0},     {"pause", 0},
    {"gto", 79},      {"xLessEqualY", 0}, {"xEqualZero", 0},
}};

// These checks catch a codeCount that no longer matches the last case, and a row added or lost
// before stoAdd or gto. The order of the other rows has to be kept by hand.
static_assert(static_cast<int>(Op::Code::xEqualZero) + 1 == Op::codeCount);
static_assert(cases[static_cast<std::size_t>(Op::Code::stoAdd)].name == "stoAdd");
static_assert(cases[static_cast<std::size_t>(Op::Code::gto)].name == "gto");

// Codes outside the enumeration (only reachable by a cast) read as a case without a payload
// and without a name rather than indexing past the table.
constexpr const CaseInfo* info(Op::Code code) {
    // A negative code turns into a huge index, so the single upper bound check covers both ends.
    const auto index = static_cast<std::size_t>(code);
    return index < cases.size() ? &cases[index] : nullptr;
}

} // namespace

// Derived from the range, so a case whose only valid payload were 0 would count as having none.
bool Op::hasPayload(Code code) {
    return maxPayload(code) > 0;
}

int Op::maxPayload(Code code) {
    const auto* entry = info(code);
    return entry ? entry->maxPayload : 0;
}

// The view refers to a string literal in the table and stays valid for the whole run.
std::string_view Op::name(Code code) {
    const auto* entry = info(code);
    return entry ? entry->name : std::string_view{};
}

// The inverse of name, by linear search. The match is exact and case-sensitive, so "stoadd" gives
// nullopt, as does an empty name, since each row has a text.
std::optional<Op::Code> Op::codeNamed(std::string_view name) {
    for (std::size_t index = 0; index < cases.size(); ++index) {
        if (cases[index].name == name) {
            return static_cast<Code>(index);
        }
    }
    return std::nullopt;
}

} // namespace quillet
